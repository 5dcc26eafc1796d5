// AudioFileHandler: the reader and writer of one file format for one AudioFile, with the plain
// PCM behaviour (frames at a data offset) that uncompressed formats inherit.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"

class AudioAttribute;
class AudioFile;
class CmCString;
class FStream;

// Owned by its AudioFile (which releases it); called under the file's access bracket; keeps no
// lock of its own. Byte positions are 64-bit.
class AudioFileHandler : public FShared {
    OX_ABSTRACT_CLASS(AudioFileHandler, FShared)
public:
    explicit AudioFileHandler(AudioFile* file) : file_(file) {}
    AudioFileHandler(const AudioFileHandler&) = delete;
    AudioFileHandler& operator=(const AudioFileHandler&) = delete;
    ~AudioFileHandler() override;

    // Opens the file's path with FFileStream access flags; an empty file is refused (null).
    FStream* openByteStream(int32_t flags);
    void closeByteStream(FStream* stream);
    int64_t getDataOffset() const;
    FStream* getByteStream() const { return byteStream_; }
    AudioFile* getFile() const { return file_; }
    // True after open failed because the header is not of this format: the file gives the handler up.
    bool refusedHeader() const { return refusedHeader_; }

    virtual bool open(int32_t flags);
    virtual bool create();
    virtual bool close();
    virtual bool updateLength();
    virtual bool readHeader() = 0;
    virtual bool writeNewHeader() = 0;
    virtual bool updateHeader() = 0;
    virtual void takeAttributes(const std::vector<AudioAttribute*>& attributes);
    virtual void checkAttributes() {}
    virtual bool getChannelName(int32_t index, CmCString& text);
    virtual int64_t readFrames(int64_t frames, void* buffer);
    virtual int64_t writeFrames(int64_t frames, const void* buffer);
    virtual int64_t seek(int64_t frame);
    virtual int64_t getPosition();
    virtual double getBitRate();
    virtual bool isVariableBitRate() { return false; }

protected:
    template <class Bytes, class Move>
    int64_t transferFrames(int64_t frames, Bytes* bytes, Move move);
    // The size of the open byte stream's file; -1 when unknown.
    int64_t getStreamSize() const;

    AudioFile* file_;
    FStream* byteStream_ = nullptr;
    bool refusedHeader_ = false;
};

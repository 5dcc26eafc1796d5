// AudioStream: the abstract, reference-counted source and sink of audio frames (format, length,
// position, nested opens) on which files, accessors and every audio reader and writer are built.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class AudioFile;
class FFileType;

// Shared by retaining; the creator holds the first reference. The flags word is not locked:
// subclasses serialise access through beginAccess and endAccess. Frames, positions and lengths are
// signed 64-bit counts.
class AudioStream : public FShared {
    OX_ABSTRACT_CLASS(AudioStream, FShared)
public:
    // Stream flags.
    static constexpr uint32_t kRecording = 1;
    static constexpr uint32_t kUnarchived = 2;
    static constexpr uint32_t kReadOnly = 4;

    // Open modes of open.
    static constexpr int32_t kOpenRead = 0;          // read, others may read
    static constexpr int32_t kOpenReadExclusive = 1; // read, not shared
    static constexpr int32_t kOpenReadShared = 2;    // read, others may read and write
    static constexpr int32_t kOpenWrite = 3;         // read and write

    // Sample format codes.
    static constexpr int32_t kUnsigned = 0;
    static constexpr int32_t kSigned = 1;
    static constexpr int32_t kFloat = 2;

    // The file-open flags (FFileStream access bits) of an open mode; 0 for an unknown mode.
    static int32_t openFlagsOf(int32_t mode);

    AudioStream();
    // Retains the path.
    explicit AudioStream(FNPath* path);
    // The path is cloned, not shared.
    AudioStream(const AudioStream& other);
    AudioStream& operator=(const AudioStream& other);
    ~AudioStream() override;

    // Equal when the other is a stream and both have equal paths.
    bool isEqual(const CmObject* other) const override;
    // The path as one object of class "FPath"; both clear kUnarchived.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    // Writes "FPath"; reads "FPath" or the older sub-set "Path".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    bool isValid() const override { return true; }

    // The file type of the path; null without a path.
    const FFileType* getFileType() const;
    uint32_t getStreamFlags() const { return streamFlags_; }
    bool isUnarchived() const { return (streamFlags_ & kUnarchived) != 0; }

    // Not retained for the caller.
    virtual FNPath* getPath() const { return path_.get(); }
    virtual bool setPath(FNPath* path);
    virtual bool create() = 0;
    virtual bool open(int32_t mode) = 0;
    virtual bool close() = 0;
    virtual bool remove() { return false; }
    virtual void setRecording(bool on);
    virtual bool isRecording() const { return (streamFlags_ & kRecording) != 0; }
    virtual int64_t read(int64_t frames, void* buffer) = 0;
    virtual int64_t write(int64_t frames, const void* buffer) = 0;
    virtual int64_t seek(int64_t frame) = 0;
    virtual int64_t getPosition() = 0;
    virtual bool isReadOnly() const { return (streamFlags_ & kReadOnly) != 0; }
    virtual int32_t getChannelLayout() { return 0; }
    virtual int32_t getFrameSize() { return 0; }
    virtual int32_t getByteOrder() { return 0; }
    virtual int32_t getChannels() { return 1; }
    virtual float getSampleRate() { return 1.0f; }
    virtual int64_t getLength() { return 0; }
    virtual bool setLength(int64_t) { return false; }
    virtual int32_t getSampleFormat() { return kSigned; }
    virtual int32_t getBitsPerSample();
    virtual void beginAccess() {}
    virtual void endAccess() {}
    virtual AudioFile* getAudioFile() { return nullptr; }

protected:
    void setReadOnly(bool on);

    FRef<FNPath> path_;
    uint32_t streamFlags_ = kUnarchived;
};

// Brackets a group of operations on a stream (beginAccess ... endAccess) for a scope.
class AudioStreamAccess {
public:
    explicit AudioStreamAccess(AudioStream& stream) : stream_(stream) { stream_.beginAccess(); }
    ~AudioStreamAccess() { stream_.endAccess(); }
    AudioStreamAccess(const AudioStreamAccess&) = delete;
    AudioStreamAccess& operator=(const AudioStreamAccess&) = delete;

private:
    AudioStream& stream_;
};

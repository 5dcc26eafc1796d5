// AudioFile: the stream of one audio file on disk, served by the format handler of its file type;
// nested opens, the header read on demand, loops and named attributes.
#pragma once

#include <cstdint>
#include <vector>

#include "audiofile/audiostream.h"
#include "audiofile/audiostreamlock.h"

class AudioAttribute;
class AudioFileHandler;
class AudioFormat;
class CmCString;
class FFileType;
class FStream;

// Shared by retaining. open, close and updateHeader take the file's own lock (made on the first
// beginAccess); reads, writes and seeks rely on the caller's access bracket (AudioAccessor holds it).
// Format getters of a file whose header is known only read fields, so the engine's feeder may ask them.
class AudioFile : public AudioStream {
    OX_CLASS(AudioFile, AudioStream)
public:
    // File flags.
    static constexpr uint16_t kHeaderKnown = 1;
    static constexpr uint16_t kHeaderDirty = 2;
    static constexpr uint16_t kOpenFailed = 4;
    static constexpr uint16_t kDeleteOnDestroy = 8;
    static constexpr uint16_t kFixed = 0x10;
    static constexpr uint16_t kMirroredLoop = 0x20;
    static constexpr uint16_t kDecodedData = 0x40;

    // Handler registry entry flags.
    static constexpr int32_t kAtHead = 1;
    static constexpr int32_t kReadable = 2;
    static constexpr int32_t kWritable = 4;
    static constexpr int32_t kSpecial = 8;

    using CreateHandler = AudioFileHandler* (*)(AudioFile* file);
    using Identify = bool (*)(FNPath* path);

    AudioFile();
    // Retains the path and chooses the handler of its file type.
    explicit AudioFile(FNPath* path);
    // Path (a copy), flags, length, offsets, loops, attributes and format; closed, with a handler
    // and a lock of its own.
    AudioFile(const AudioFile& other);
    AudioFile& operator=(const AudioFile&) = delete;
    ~AudioFile() override;

    // Stream operations.
    bool setPath(FNPath* path) override;
    bool create() override;
    bool open(int32_t mode) override;
    bool close() override;
    bool remove() override;
    int64_t read(int64_t frames, void* buffer) override;
    int64_t write(int64_t frames, const void* buffer) override;
    int64_t seek(int64_t frame) override;
    int64_t getPosition() override;
    bool isValid() const override;
    int32_t getChannelLayout() override { return channelLayout_; }
    int32_t getFrameSize() override;
    int32_t getByteOrder() override;
    int32_t getChannels() override;
    float getSampleRate() override;
    int64_t getLength() override;
    bool setLength(int64_t frames) override;
    int32_t getSampleFormat() override;
    int32_t getBitsPerSample() override;
    void beginAccess() override;
    void endAccess() override;
    AudioFile* getAudioFile() override { return this; }

    // Format.
    void setSampleRate(float rate);
    void setBitsPerSample(int32_t bits);
    void setChannels(int32_t channels);
    void setSampleFormat(int32_t format) { sampleFormat_ = format; }
    void setFormat(const AudioFormat& format);
    void copyFormat(AudioStream& other);

    int64_t getDataOffset();
    int64_t updateLength();
    bool updateHeader(bool force);
    void setDeleteOnDestroy() { fileFlags_ |= kDeleteOnDestroy; }
    bool hasPlainData();
    bool getChannelName(int32_t index, CmCString& text);
    double getBitRate();
    bool isVariableBitRate();
    FStream* getHandlerStream() const;
    AudioFileHandler* getHandler() const { return handler_; }
    uint16_t getFileFlags() const { return fileFlags_; }
    int32_t getOpenCount() const { return openCount_; }

    // Loops: pairs of start and end frames.
    bool hasLoops() const { return maxLoops_ > 0; }
    int32_t getMaxLoops() const { return maxLoops_; }
    int32_t getLoopCount();
    bool getLoop(int32_t index, int64_t& start, int64_t& end);
    bool setLoop(int32_t index, int64_t start, int64_t end);
    bool addLoop(int64_t start, int64_t end);
    bool removeLoop(int32_t index);
    bool removeLoopByValue(int64_t start, int64_t end);

    // Attributes: named values; setters mark the header dirty when something changes.
    AudioAttribute* findAttribute(const char* name);
    CmObject* getObjectAttribute(const char* name);
    bool getIntAttribute(const char* name, int32_t& value);
    bool getFloatAttribute(const char* name, double& value);
    // Takes over the caller's reference; null removes the attribute.
    bool setObjectAttribute(const char* name, CmObject* object);
    bool setIntAttribute(const char* name, int32_t value);
    bool setFloatAttribute(const char* name, double value);
    bool removeAttribute(const char* name);
    // Takes the attribute over, replacing one of the same name.
    void addAttribute(AudioAttribute* attribute);
    void clearAttributes();
    const std::vector<AudioAttribute*>& getAttributes() const { return attributes_; }

    // Persistence.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    // The handler registry (kept in the order of registration, kAtHead entries first).
    static bool registerHandler(const FFileType& type, CreateHandler create, Identify identify, int32_t flags);
    static int32_t getHandlerCount();
    static const FFileType* getRegisteredFileType(int32_t index);
    // File types of the entries whose flags share a bit with include (0: all) and none with exclude.
    static bool collectFileTypes(std::vector<FFileType>& types, int32_t include, int32_t exclude);
    static bool isAudioFile(FNPath* path);

    // For handlers while they read or write a header: fields set without marking anything.
    void setHeaderFields(float rate, int32_t bits, int32_t channels, int32_t sampleFormat);
    void setLengthField(int64_t frames) { length_ = frames; }
    void setDataOffset(int64_t offset) { dataOffset_ = offset; }
    void setByteOrderField(int32_t order) { byteOrder_ = static_cast<uint16_t>(order); }
    void setChannelLayoutField(int32_t layout) { channelLayout_ = layout; }
    void setMaxLoops(int32_t count) { maxLoops_ = static_cast<uint16_t>(count); }
    void removeAllLoops() { loops_.clear(); }
    void setFileFlag(uint16_t flag, bool on);
    // Rate, bits, channels, frame size, format without reading the header.
    float getSampleRateField() const { return sampleRate_; }
    int32_t getBitsField() const { return bitsPerSample_; }
    int32_t getChannelsField() const { return channels_; }
    int32_t getFrameSizeField() const { return frameSize_; }
    int32_t getSampleFormatField() const { return sampleFormat_; }
    int64_t getLengthField() const { return length_; }
    int64_t getDataOffsetField() const { return dataOffset_; }

private:
    bool ensureHeader();
    void chooseHandler();
    void dropHandler();
    void recomputeFrameSize();
    void markDirty();
    int32_t loopPair(int32_t index) const;
    bool setAttributeValue(const char* name, int32_t kind, CmObject* object, int32_t intValue, double doubleValue);

    AudioFileHandler* handler_ = nullptr;
    AudioStreamLock lock_;
    uint16_t fileFlags_ = 0;
    int32_t openCount_ = 0;
    int64_t length_ = 0;
    int64_t dataOffset_ = 0;
    uint16_t byteOrder_ = 0;
    uint16_t maxLoops_ = 0;
    std::vector<int64_t> loops_;
    std::vector<AudioAttribute*> attributes_; // owned
    float sampleRate_ = 44100.0f;
    int32_t bitsPerSample_ = 16;
    int32_t frameSize_ = 2;
    int32_t sampleFormat_ = kSigned;
    int32_t channelLayout_ = 0;
    int32_t channels_ = 1;
};

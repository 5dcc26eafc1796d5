// AudioImage: the waveform overview of one audio stream, one peak pair per block of frames and
// channel, kept in blocks of memory and on disk as a peak file.
#pragma once

#include <cstdint>
#include <vector>

#include "audiofile/audiostream.h"
#include "audiofile/peaks/peakfileheader.h"
#include "frame/base/fref.h"
#include "frame/storage/ffiletype.h"

class AudioImageWriter;
class FArchive;
class UProgressReporter;

// Shared by retaining; no lock of its own: its owner serialises the calls (main thread or the
// waveform worker). Retains its stream and its peak path.
class AudioImage : public FShared {
    OX_CLASS(AudioImage, FShared)
public:
    static constexpr int32_t kDefaultBlockSize = 256;
    // Flags.
    static constexpr uint32_t kHasFile = 0x01;
    static constexpr uint32_t kTestingDate = 0x02;
    static constexpr uint32_t kChanged = 0x04;
    static constexpr uint32_t kFromArchive = 0x08;
    static constexpr uint32_t kFailed = 0x10;
    static constexpr uint32_t kComputing = 0x20;
    // Pairs are kept in blocks of at most this many bytes.
    static constexpr uint32_t kMaxBlockBytes = 65536;

    AudioImage() = default;
    // With useFile (and both stream and path) the peak file is loaded at once.
    AudioImage(AudioStream* stream, FNPath* peakPath, bool useFile);
    // An image in memory for a stream that holds a range of the source's stream.
    AudioImage(AudioStream* stream, AudioImage& source, int64_t startFrame, int64_t frames);
    AudioImage(const AudioImage& other) = default;
    AudioImage& operator=(const AudioImage&) = delete;

    AudioStream* getStream() const { return stream_.get(); }
    FNPath* getPeakPath() const { return peakPath_.get(); }
    void setStream(AudioStream* stream) { stream_ = FRef<AudioStream>::retain(stream); }
    void setPeakPath(FNPath* path) { peakPath_ = FRef<FNPath>::retain(path); }
    uint32_t getFlags() const { return flags_; }
    void setFlags(uint32_t flags) { flags_ = flags; }
    void clearFlags(uint32_t flags) { flags_ &= ~flags; }
    int32_t getBlockSize() const { return blockSize_; }

    // Peak files.
    static const FFileType& getFileType();
    static int32_t hashPath(const char* text);
    static bool isForeignAudio(FNPath* imagesFolder, FNPath* audioPath);
    // A new path (one reference for the caller) for the peak file of the stream's audio; null when
    // there is no audio path.
    static FNPath* makePeakPath(AudioStream* stream, FNPath* imagesFolder, FNPath* audioPath);
    static void fillHeader(AudioStream* stream, PeakFileHeader& header, FNPath* audioPath);
    static bool readHeader(FNPath* peakPath, PeakFileHeader& header);
    static bool checkPeakFile(FNPath* peakPath, AudioStream* stream, FNPath* altAudioPath);
    // An image (one reference for the caller) loaded from an existing peak file, or null.
    static AudioImage* findImage(AudioStream* stream, FNPath* imagesFolder, FNPath* altAudioPath);

    // Pairs.
    int32_t getCount() const { return count_; }
    bool setCount(int32_t count)
    {
        count_ = count;
        return true;
    }
    uint8_t* getPair(int32_t index);
    void setPair(int32_t index, uint8_t positive, uint8_t negative);
    // Bytes of pairs for that many frames; -1: the stream's length.
    int32_t getDataSize(int64_t frames);
    bool isIncomplete();
    int32_t allocate(int64_t frames);
    void reserve(int64_t frames, uint32_t stepBytesPerChannel);
    void reset();
    const std::vector<std::vector<uint8_t>>& getBlocks() const { return blocks_; }

    bool isPeakFileCurrent();
    bool load();
    bool write(bool withData);
    bool save() { return write(true); }
    bool saveHeader() { return write(false); }

    bool compute(int64_t startFrame, int64_t frames);
    // Loads the peak file or computes and saves the peaks; refused while the stream records.
    bool update();
    using FShared::update;
    bool reshape(int64_t startFrame, int64_t deltaFrames);

    void followAudioPath();
    void adoptPeakFile(FNPath* newPath);

    bool readData(FArchive& archive);
    bool writeData(FArchive& archive);

    // A new writer (owned by the caller) that fills this image while its stream is recorded.
    AudioImageWriter* createWriter();

    // The owner's progress display for long computations; null clears it. Main thread.
    static void setProgressReporter(UProgressReporter* reporter);
    // Whether a long computation on this thread may show its own progress dialog. On for the main
    // thread, off for every other; a worker's change never touches another thread's switch.
    static bool getProgressSwitch();
    static void setProgressSwitch(bool on);

    // The peak path only.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    friend class AudioImageCursor;
    // Renames the peak file to the path's new name; false when the file system refuses.
    bool renamePeakFile(FNPath* newPath);

    FRef<AudioStream> stream_;
    FRef<FNPath> peakPath_;
    std::vector<std::vector<uint8_t>> blocks_;
    int32_t count_ = 0;
    int32_t blockSize_ = kDefaultBlockSize;
    uint32_t flags_ = 0;
};

// Reads and sets pairs by index, remembering the block it found last. A value on its user's stack;
// the image is not retained and must not change its blocks while the cursor is used.
class AudioImageCursor {
public:
    explicit AudioImageCursor(AudioImage& image) : image_(image) {}
    uint8_t* at(int32_t index);
    void set(int32_t index, uint8_t positive, uint8_t negative);

private:
    AudioImage& image_;
    std::vector<uint8_t>* block_ = nullptr;
    int64_t first_ = 0;
    int64_t end_ = 0;
};

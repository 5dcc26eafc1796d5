// PAudioImage: the waveform image of a clip's stream: it owns the stream's peak image and does the
// work on it (reading the peak file, building the values, writing the file) when asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audiofile/peaks/audioimage.h"
#include "frame/base/fref.h"

class AudioImageWriter;
class AudioStream;
class FArchive;
class FNPath;

// Reference-counted; the clip holds one reference and is a dependent. Work runs at once on the
// calling thread (the main thread); the state word is atomic because the image's worker will share
// it. The clip calls abandon before it lets go, so that work queued for the image does nothing.
class PAudioImage : public FShared {
    OX_CLASS(PAudioImage, FShared)
public:
    // State.
    static constexpr uint16_t kWorkPending = 0x1;
    static constexpr uint16_t kAbandoned = 0x2;
    // Work codes.
    static constexpr int32_t kReadOrBuild = 0;
    static constexpr int32_t kBuild = 1;
    static constexpr int32_t kBuildAndWrite = 2;
    static constexpr int32_t kWrite = 3;

    PAudioImage() = default;
    // With readNow (and both stream and path) the peak file is read at once.
    PAudioImage(AudioStream* stream, FNPath* peakPath, bool readNow);
    // The values of a range of the source's stream, for a stream that holds that range.
    PAudioImage(AudioStream* stream, PAudioImage& source, int64_t firstFrame, int64_t frames);
    // Shares the peak image.
    PAudioImage(const PAudioImage& other);
    ~PAudioImage() override;

    // An image over a valid peak file of the stream in the folder (or one made for the other audio
    // path), or null; one reference for the caller.
    static PAudioImage* openExisting(AudioStream* stream, FNPath* folder, FNPath* otherAudioPath);

    void abandon() { state_.fetch_or(kAbandoned); }
    bool isAbandoned() const { return state_.load() & kAbandoned; }
    AudioImage* getPeakImage() const { return peaks_.get(); }
    // A peak image that holds the values of the stream's whole length.
    bool isValid() const override;
    bool isComplete() const { return isValid(); }
    // Whether the values come from a peak file that exists on disk.
    bool hasPeakFile() const;
    // Whether the values were read from an archive (the pool cache) rather than a file or the audio.
    bool isFromCache() const;

    // Does the work of the code; true when it succeeded. Dependents hear of a change (code 1).
    bool requestWork(int32_t code);
    // The values of a range built again from the audio.
    bool rebuildRange(int64_t firstFrame, int64_t frames);
    // Frames inserted (positive) or removed at the position: later values move.
    bool shift(int64_t position, int64_t deltaFrames);
    // Forgets the values so that they are built again.
    void resetValues();
    // Renames the peak file after the stream's file took a new name.
    void followFile();
    // Rewrites the peak file's header (its origin and size), keeping its values.
    bool refreshHeader();
    bool writeValues(FArchive& archive);
    bool readValues(FArchive& archive);

    // Recording: the writer that fills the values while the stream is recorded.
    AudioImageWriter* getRecordingImage();
    bool hasRecordingImage() const { return recorder_ != nullptr; }
    // Finishes the writer; when it gathered values, the peak file is written. What finishing said.
    bool endRecording();

private:
    FRef<AudioImage> peaks_;
    std::unique_ptr<AudioImageWriter> recorder_;
    std::atomic<uint16_t> state_{0};
};

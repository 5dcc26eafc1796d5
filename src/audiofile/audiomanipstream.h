// AudioManipStream: a window of frames in memory laid over another stream; frames written stay in
// the window, frames read come from it where they overlap it and from the wrapped stream elsewhere.
#pragma once

#include <cstdint>
#include <vector>

#include "audiofile/audiostream.h"
#include "frame/base/fref.h"

// Shared by retaining; lives for one pencil stroke on the main thread. Holds a reference to the
// wrapped stream. first, last and the window's bytes are public for the tool that commits them.
class AudioManipStream : public AudioStream {
    OX_CLASS(AudioManipStream, AudioStream)
public:
    // Made by the class registry without a wrapped stream: it then reads and writes nothing.
    AudioManipStream() = default;
    explicit AudioManipStream(AudioStream* stream);
    AudioManipStream(const AudioManipStream& other) = default;
    AudioManipStream& operator=(const AudioManipStream&) = delete;

    AudioStream* getStream() const { return stream_.get(); }
    const uint8_t* getWindow() const { return window_.data(); }

    FNPath* getPath() const override { return stream_ ? stream_->getPath() : nullptr; }
    bool create() override { return true; }
    bool open(int32_t mode) override { return stream_ && stream_->open(mode); }
    bool close() override { return stream_ && stream_->close(); }
    bool isRecording() const override { return false; }
    int64_t read(int64_t frames, void* buffer) override;
    int64_t write(int64_t frames, const void* buffer) override;
    int64_t seek(int64_t frame) override { return stream_ ? stream_->seek(frame) : -1; }
    int64_t getPosition() override { return stream_ ? stream_->getPosition() : -1; }
    int32_t getChannelLayout() override { return stream_ ? stream_->getChannelLayout() : 0; }
    int32_t getFrameSize() override { return stream_ ? stream_->getFrameSize() : 0; }
    int32_t getByteOrder() override { return stream_ ? stream_->getByteOrder() : 0; }
    int32_t getChannels() override { return stream_ ? stream_->getChannels() : 1; }
    float getSampleRate() override { return stream_ ? stream_->getSampleRate() : 1.0f; }
    int64_t getLength() override { return stream_ ? stream_->getLength() : 0; }
    bool setLength(int64_t frames) override { return stream_ && stream_->setLength(frames); }
    int32_t getSampleFormat() override { return stream_ ? stream_->getSampleFormat() : kSigned; }
    int32_t getBitsPerSample() override { return stream_ ? stream_->getBitsPerSample() : 16; }

    int64_t first = -1; // first frame of the window; -1: no window
    int64_t last = -1;  // last frame of the window, inclusive

private:
    uint8_t* windowFrame(int64_t frame) { return window_.data() + (frame - first) * frameSize_; }
    // Reads frames of the wrapped stream; false unless all of them came.
    bool readWrapped(int64_t frames, uint8_t* buffer) { return stream_->read(frames, buffer) == frames; }

    FRef<AudioStream> stream_;
    std::vector<uint8_t> window_;
    int32_t frameSize_ = 0;
};

// AudioManipStream: reads that piece together window and wrapped stream, and writes that grow the
// window.
#include "audiofile/audiomanipstream.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(AudioManipStream, 0)

AudioManipStream::AudioManipStream(AudioStream* stream)
    : stream_(FRef<AudioStream>::retain(stream)), frameSize_(stream ? stream->getFrameSize() : 0)
{
}

int64_t AudioManipStream::read(int64_t frames, void* buffer)
{
    if (!stream_ || frameSize_ <= 0)
        return -1;
    if (frames <= 0)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    const int64_t p = stream_->getPosition();
    const int64_t e = p + frames - 1;
    const bool startsInside = first >= 0 && first <= p && p <= last;
    const bool endsInside = first >= 0 && first <= e && e <= last;
    const bool spans = first >= 0 && !startsInside && !endsInside && first <= e && p <= last;
    if (!startsInside && !endsInside && !spans)
        return stream_->read(frames, buffer);
    int64_t done = 0;
    if (!startsInside) {
        // The wrapped stream's frames before the window.
        done = first - p;
        if (!readWrapped(done, out))
            return -1;
    }
    const int64_t from = p + done;
    const int64_t inWindow = std::min(e, last) - from + 1;
    std::memcpy(out + done * frameSize_, windowFrame(from), static_cast<size_t>(inWindow * frameSize_));
    done += inWindow;
    stream_->seek(p + done);
    if (done < frames && !readWrapped(frames - done, out + done * frameSize_))
        return -1;
    return frames;
}

int64_t AudioManipStream::write(int64_t frames, const void* buffer)
{
    if (!stream_ || frameSize_ <= 0 || frames <= 0)
        return frames == 0 ? 0 : -1;
    const int64_t p = stream_->getPosition();
    if (p < 0)
        return -1;
    const int64_t e = p + frames - 1;
    if (first < 0) {
        first = p;
        last = e;
        window_.assign(static_cast<size_t>(frames * frameSize_), 0);
    } else {
        if (p < first) {
            window_.insert(window_.begin(), static_cast<size_t>((first - p) * frameSize_), 0);
            first = p;
        }
        if (e > last) {
            last = e;
            window_.resize(static_cast<size_t>((last - first + 1) * frameSize_), 0);
        }
    }
    std::memcpy(windowFrame(p), buffer, static_cast<size_t>(frames * frameSize_));
    return stream_->seek(p + frames) == p + frames ? frames : -1;
}

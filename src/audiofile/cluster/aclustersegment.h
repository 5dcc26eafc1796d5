// AClusterSegment: one piece of a cluster, a range of one of its substreams or of silence placed at
// a frame of the cluster.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class AudioStream;

// A value owned by its cluster's list. The stream is borrowed from the cluster's substreams; null
// means silence. All numbers are frames at the cluster's rate.
class AClusterSegment : public CmObject {
    OX_CLASS(AClusterSegment, CmObject)
public:
    AClusterSegment() = default;
    AClusterSegment(AudioStream* stream, int64_t offset, int64_t start, int64_t length)
        : stream(stream), offset(offset), length(length), start(start)
    {
    }
    AClusterSegment(const AClusterSegment& other) = default;
    AClusterSegment& operator=(const AClusterSegment& other) = default;

    // The last frame of the cluster it covers (inclusive).
    int64_t getEnd() const { return start + length - 1; }
    bool isSilent() const { return stream == nullptr; }
    // Grows the stream when it is shorter than the new length.
    void setLength(int64_t frames);
    void setStart(int64_t frame) { start = frame; }

    // The stream as a shared object (the reader keeps no reference: the cluster's substreams hold
    // it), then offset, length and start.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    // "Stream" (left out for silence), "Offset", "Length", "Start".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    AudioStream* stream = nullptr;
    int64_t offset = 0;
    int64_t length = 0;
    int64_t start = 0;
};

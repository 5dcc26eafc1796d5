// ULineBatch: horizontal and vertical line segments collected for one drawing device and drawn
// together, a segment that continues the previous one on the same line joining it.
#pragma once

#include <array>
#include <cstdint>

#include "frame/gui/core/upen.h"

class UDrawDevice;

// A plain value made on the stack for one drawing pass; the device is not owned and must outlive
// the batch. It never allocates: a full batch (512 segments) is drawn at once. Main thread.
class ULineBatch {
public:
    static constexpr int32_t kCapacity = 2048; // integers, four per segment

    // An empty batch with a default pen and no device; it is never drawn.
    ULineBatch() = default;
    // Starts with a copy of the device's current pen.
    explicit ULineBatch(UDrawDevice* device);
    ULineBatch(const ULineBatch&) = delete;
    ULineBatch& operator=(const ULineBatch&) = delete;
    // Draws what is still collected.
    ~ULineBatch();

    void addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Sets the batch pen on the device and draws every collected segment in one call.
    void flush();
    // Segments already collected are drawn with the new pen at the next flush.
    void setPen(const UPen& pen) { pen_ = pen; }

    int32_t getCount() const { return count_; }
    const int32_t* getCoordinates() const { return coords_.data(); }

private:
    std::array<int32_t, kCapacity> coords_{};
    UDrawDevice* device_ = nullptr;
    int32_t count_ = 0;
    UPen pen_;
};

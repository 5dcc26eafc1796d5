// UCursor: a shared mouse cursor (a pointer shape of the window layer) and the cache of the
// standard cursors by number.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "platform/window/wintypes.h"

// Reference counted; whoever holds one keeps a reference (the controller holds the current one and
// releases it when another replaces it). The standard cursors live to the end of the program.
// Main thread.
class UCursor : public FShared {
    OX_CLASS(UCursor, FShared)
public:
    // Numbers of the standard cursors; 5 is the one over draggable window backgrounds.
    enum Standard : int32_t {
        kArrow = 0,
        kIBeam,
        kWait,
        kCross,
        kHand,
        kMove,
        kSizeWE,
        kSizeNS,
        kSizeNWSE,
        kSizeNESW,
        kNo,
        kStandardCount
    };

    UCursor() = default;
    explicit UCursor(platform::PointerShape shape) : shape_(shape), hasShape_(true) {}
    UCursor(const UCursor& other) : FShared(other), shape_(other.shape_), hasShape_(other.hasShape_) {}

    // The cached standard cursor of a number, with one reference for the caller (so that it can be
    // handed to UController::setCursor); null for a number that names none.
    static UCursor* get(int32_t id);

    // A cursor without a shape shows nothing of its own (the arrow stands in).
    bool hasShape() const { return hasShape_; }
    platform::PointerShape getShape() const { return shape_; }

private:
    platform::PointerShape shape_ = platform::PointerShape::Arrow;
    bool hasShape_ = false;
};

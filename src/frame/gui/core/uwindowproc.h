// UWindowProc: the one window procedure through which every message of the window layer reaches
// its framework window and the window's views.
#pragma once

#include <cstdint>

#include "frame/gui/core/unativemessage.h"

class UWindow;

// Stateless; main thread. The layer's procedure of each window class calls it first and runs its
// default processing when it answers kDefault.
class UWindowProc {
public:
    UWindowProc() = delete;

    static constexpr intptr_t kDefault = -1;
    // A click on a window behind a modal one: eaten, and the window is not activated.
    static constexpr intptr_t kNoActivateAndEat = 4;

    // The framework window of a message (the window of its view), or null.
    static UWindow* windowOf(const UNativeMessage& message);
    // Turns the message into calls of the window and its views; the answer, or kDefault.
    static intptr_t handle(const UNativeMessage& message);
    // The "Wheel" message with "Distance" (whole notches, toward zero) goes to the active text edit,
    // else to the deepest view under the pointer and up through its parents until one answers 1.
    static bool routeWheel(const UPoint& screen, int32_t delta);
};

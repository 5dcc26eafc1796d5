// UNativeMessage and UMessageSource: one message of the platform's window event queue as the
// controller's message loop sees it, and the queue the loop takes it from.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/gui/core/upoint.h"

class UView;
namespace platform {
struct CursorPicture;
}

// A plain value copied out of the queue; main thread.
struct UNativeMessage {
    enum Kind : int32_t {
        kNone = 0,
        kMouseMove,
        kMouseDown,
        kMouseUp,
        kDoubleClick, // a second press in time; never dropped by the modal filter
        kMouseWheel,
        kKeyDown,
        kKeyUp,
        kTimer,
        kPaint,
        kClose,
        kActivate,   // the window became the active one (clickActivate: by a click)
        kDeactivate,
        kEndSession, // the desktop session is ending
        kOther,
    };

    Kind kind = kNone;
    // The framework window the message is for (or the view of a child control in it); null for a
    // window the framework does not know (a plug-in editor, a system dialog).
    UView* window = nullptr;
    // True when the window is a visible native window of its own that is not the program's (the frame
    // and its client area are the program's); only foreign windows need it.
    bool visible = true;
    // Made by another program (an X11 SendEvent), not by the user's devices.
    bool synthetic = false;
    int64_t time = 0;        // milliseconds of the controller's clock
    UPoint where;            // mouse position in screen coordinates
    int32_t button = 0;      // 1 left, 2 middle, 4 right
    // The modifier keys held when the input happened (1 Shift, 2 Alt, 4 Ctrl); -1: unknown, the
    // keys held now count. A quick Ctrl+A has let go of Ctrl before its A is handled.
    int32_t modifiers = -1;
    int32_t wheelDelta = 0;  // 120 per notch, positive away from the user
    uint32_t keySym = 0;     // the key's unshifted X11 key symbol
    int32_t timerId = 0;
    bool clickActivate = false;
    uint64_t serial = 0; // the queue's own number of the message, for its dispatch
};

// The event queue of the main thread. Owned by whoever runs the program (the window layer, or a test);
// the controller only borrows it. Main thread, except wake, which any thread may call.
class UMessageSource {
public:
    virtual ~UMessageSource() = default;

    // Takes the next message, waiting until the controller's clock reaches the deadline at most.
    // False when none came in time (or the wait was woken).
    virtual bool waitMessage(UNativeMessage& out, int64_t deadline) = 0;
    // Takes the next message without waiting; false when none is waiting.
    virtual bool takeMessage(UNativeMessage& out) = 0;
    virtual bool hasMessage() const = 0;
    // Hands the message to the window procedure of its window.
    virtual void dispatch(const UNativeMessage& message) = 0;
    // Ends a wait early (posted messages from other threads use it).
    virtual void wake() = 0;

    // Input state now: modifier keys held (1 Shift, 2 Alt, 4 Ctrl, 8 Meta), mouse buttons held
    // (1 left, 2 middle, 4 right), the mouse position in screen coordinates, and whether a key
    // (an X11 key symbol) is held.
    virtual int32_t getModifiersNow() const = 0;
    virtual int32_t getMouseButtonsNow() const = 0;
    virtual UPoint getMousePositionNow() const = 0;
    virtual bool isKeyHeld(uint32_t keySym) const = 0;
    // Shows a pointer shape (platform::PointerShape as a number) over the program's windows.
    virtual void showCursor(int32_t shape) { (void)shape; }
    // Shows a cursor picture over the program's windows; sources without pictures show the arrow.
    virtual void showCursorPicture(const std::shared_ptr<const platform::CursorPicture>& picture)
    {
        (void)picture;
        showCursor(0);
    }
};

// Plain values of the window layer: window handles and kinds, input and window events, cursor
// shapes, monitors, the framework's key codes and the clock that stamps every event.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/drawsurface.h"
#include "platform/window/dropdata.h"

namespace platform {

// Windows are named by handles from the layer's own table; 0 is no window. A handle is never reused
// while the window system lives, so a stale handle simply finds nothing.
using WindowHandle = uint32_t;

// Top-level windows (TopLevel, Popup, Modal) are native windows of the display; Child windows are
// regions inside their parent that the layer draws and composites.
enum class WindowKind { TopLevel, Child, Popup, Modal };

enum class EventType {
    Nothing,
    Paint,       // rect: bounding box of the update region; region: its rectangles (already validated)
    Timer,       // timerId
    MouseMove,   // x, y local; screenX, screenY; buttons held
    MouseDown,   // button: the one pressed (1 left, 2 middle, 4 right); buttons held
    MouseUp,     // button: the one released
    MouseWheel,  // wheelDelta: 120 per notch, positive away from the user; x, y local
    KeyDown,     // keyCode (framework code, 0 for none), character (unshifted), modifiers
    KeyUp,
    Activate,    // a top-level window became the active one
    Deactivate,
    Close,       // the user asked to close a top-level window
    Moved,       // the window moved (rect: client area, in screen coordinates for top-level windows)
    Sized,       // the window's client size changed (rect = client rectangle)
    CaptureLost, // the window lost the mouse capture to another window or to releaseCapture
    EndSession,  // the desktop session is ending (posted by whatever watches the session)
    Drop,        // another program dropped data (drop) at screenX, screenY
    User         // posted or sent by the program: message, param1, param2
};

// Modifier bits, as the framework keeps them.
enum ModifierBits : int32_t { ModShift = 1, ModAlt = 2, ModCtrl = 4, ModMeta = 8 };
// Mouse button bits.
enum ButtonBits : int32_t { ButtonLeft = 1, ButtonMiddle = 2, ButtonRight = 4 };

struct Event {
    EventType type = EventType::Nothing;
    WindowHandle window = 0;
    uint32_t time = 0; // milliseconds of the window system's clock when the event arose
    int32_t x = 0, y = 0;             // window-local (client) coordinates
    int32_t screenX = 0, screenY = 0; // screen coordinates
    int32_t button = 0, buttons = 0, modifiers = 0;
    int32_t wheelDelta = 0;
    uint8_t keyCode = 0;    // framework key code (1 backspace .. 58 context-menu key)
    uint32_t character = 0; // Unicode code point of the unshifted key, 0 for none
    uint32_t keySym = 0;    // the display's key symbol, for code that needs the raw key
    uint32_t timerId = 0;
    int32_t message = 0;
    intptr_t param1 = 0, param2 = 0;
    PixelRect rect;
    std::vector<PixelRect> region;
    std::shared_ptr<const DropData> drop;
};

// Cursor shapes by name; the display picks its own picture for each.
// Picture: the window's cursor picture (CursorPicture) stands for the shape.
enum class PointerShape { Arrow, Wait, IBeam, Cross, Hand, SizeWE, SizeNS, SizeNWSE, SizeNESW, SizeAll, No, Hidden, Picture };

// A cursor drawn by the program: width x height pixels, 0xAARRGGBB, top row first, not
// premultiplied; the hot spot is the pixel that points. Shared and never changed once made.
struct CursorPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint32_t> argb;
};

struct MonitorInfo {
    PixelRect bounds;   // screen coordinates
    PixelRect workArea; // bounds less panels and task bars
    bool primary = false;
};

// Milliseconds since some start, wrapping like a 32-bit tick count. Thread-safe.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t now() const = 0;
};

// The program's monotonic clock.
class SteadyClock : public Clock {
public:
    uint32_t now() const override;
};

// A clock that tests move by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint32_t start = 1000) : now_(start) {}
    uint32_t now() const override { return now_.load(); }
    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t ms) { now_ = ms; }

private:
    std::atomic<uint32_t> now_;
};

// Framework key code of a display key symbol (X11 key symbols), 0 when the key has none.
uint8_t keyCodeFromKeySym(uint32_t keySym);
// The character a key symbol types, 0 for none; keypad digits and the decimal point type none, as
// the framework wants them to travel by key code alone.
uint32_t characterFromKeySym(uint32_t keySym);

} // namespace platform

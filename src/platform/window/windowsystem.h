// platform::WindowSystem: the layer's window tree over a display (X11 or headless), each window's
// pixels and update region, the event queue with posted and sent events, low-priority paints and
// timers, mouse capture, focus, activation, cursors, monitors and the clock that stamps events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window/displaybackend.h"
#include "platform/window/wintypes.h"

namespace platform {

class HeadlessDisplay;

struct WindowDesc {
    WindowKind kind = WindowKind::TopLevel;
    WindowHandle parent = 0; // the parent of a child window; the owner of a top-level one (may be 0)
    PixelRect rect;          // client area: screen coordinates for top-level, parent client ones for children
    std::string title;
};

// Owned by the program's platform controller (or a test); lives on the thread that created it (the
// main thread). Only postEvent, postEndSession, sendEvent and wake may be called from other threads.
class WindowSystem {
public:
    // Handles an event dispatched or sent to a window; the answer goes back to a sender.
    using Handler = std::function<intptr_t(const Event&)>;

    explicit WindowSystem(std::unique_ptr<DisplayBackend> backend, std::shared_ptr<Clock> clock = nullptr);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // A window system without a display; its HeadlessDisplay takes injected input.
    static std::unique_ptr<WindowSystem> createHeadless(std::shared_ptr<Clock> clock = nullptr);
    // A window system on an X11 display (null name: $DISPLAY); null when the display cannot be opened
    // or does not show 24-bit true colour.
    static std::unique_ptr<WindowSystem> createX11(const char* displayName = nullptr,
                                                   std::shared_ptr<Clock> clock = nullptr);

    DisplayBackend& backend() { return *backend_; }
    // The headless display of a headless system, else null.
    HeadlessDisplay* headless();

    // Clock.
    uint32_t now() const { return clock_->now(); }
    void setClock(std::shared_ptr<Clock> clock);

    // Window tree.
    WindowHandle createWindow(const WindowDesc& desc);
    bool destroyWindow(WindowHandle window); // children with it
    bool isWindow(WindowHandle window) const;
    WindowKind getKind(WindowHandle window) const;
    WindowHandle getParent(WindowHandle window) const; // the parent of a child, 0 for a top-level
    WindowHandle getOwner(WindowHandle window) const;  // the owner of a top-level window
    WindowHandle getTopLevel(WindowHandle window) const;
    std::vector<WindowHandle> getChildren(WindowHandle window) const; // front to back
    std::vector<WindowHandle> getTopLevels() const;                   // front to back
    bool setTitle(WindowHandle window, const std::string& title);
    std::string getTitle(WindowHandle window) const;
    // The icon of a top-level window, in the display's icon layout (DisplayBackend::setIcon).
    bool setIcon(WindowHandle window, const std::vector<uint32_t>& pictures);
    bool setUserData(WindowHandle window, uintptr_t data);
    uintptr_t getUserData(WindowHandle window) const;

    bool showWindow(WindowHandle window, bool show);
    bool isVisible(WindowHandle window) const; // itself and all its parents shown
    bool enableWindow(WindowHandle window, bool enable);
    bool isEnabled(WindowHandle window) const;
    // Moves and sizes the client area (coordinates as in WindowDesc::rect); queues Moved and Sized
    // events when the position or the size changed.
    bool moveWindow(WindowHandle window, const PixelRect& rect);
    PixelRect getWindowRect(WindowHandle window) const; // client area in screen coordinates
    PixelRect getClientRect(WindowHandle window) const; // (0, 0, width, height)
    bool clientToScreen(WindowHandle window, int32_t& x, int32_t& y) const;
    bool screenToClient(WindowHandle window, int32_t& x, int32_t& y) const;
    bool bringToTop(WindowHandle window); // front among its siblings (top-level: among top-levels)
    bool sendToBack(WindowHandle window);
    // The outline of a window: rectangles in its client coordinates (null: its whole rectangle again).
    // Points outside the outline belong to whatever lies behind; a top-level window's display shows it.
    bool setWindowShape(WindowHandle window, const std::vector<PixelRect>* rects);
    // False when the window is rectangular (no outline set).
    bool getWindowShape(WindowHandle window, std::vector<PixelRect>& out) const;
    // Whether the desktop frames a top-level window (default true); frameless ones move by the program.
    bool setDecorated(WindowHandle window, bool decorated);
    bool isDecorated(WindowHandle window) const;
    // The deepest visible window under a screen point, 0 for none.
    WindowHandle windowFromPoint(int32_t screenX, int32_t screenY) const;

    // Pixels. Each window has a surface of its client size; what a window draws there shows once
    // its top-level window is presented (presentAll; getEvent presents before it waits).
    DrawSurface* getSurface(WindowHandle window);
    bool invalidate(WindowHandle window, const PixelRect* rect = nullptr); // null: the whole client area
    bool validate(WindowHandle window, const PixelRect* rect = nullptr);
    PixelRect getUpdateRect(WindowHandle window) const; // bounding box, empty when valid
    std::vector<PixelRect> getUpdateRegion(WindowHandle window) const;
    // Composites the window and its children as they are shown: a new surface of its client size.
    std::unique_ptr<DrawSurface> readPixels(WindowHandle window);
    // Composites and shows every top-level window whose pixels changed.
    void presentAll();

    // Events. Posting is thread-safe; paints and timers are made when nothing else waits.
    bool postEvent(const Event& event);
    bool postMessage(WindowHandle window, int32_t message, intptr_t param1 = 0, intptr_t param2 = 0);
    // Thread-safe: the desktop session is ending. Queues one EndSession event (for no window) unless
    // one is still waiting, so that the session manager and a signal together ask only once.
    bool postEndSession();
    // Runs the handler at once on the main thread; from another thread it waits until the main thread
    // takes the event from the queue (answer 0 when the system is gone or the window does not exist).
    intptr_t sendEvent(const Event& event);
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Sees every dispatched event before the handler; an event it answers true for goes no further
    // (the menus take the events of their own windows this way).
    using Filter = std::function<bool(const Event&)>;
    void setEventFilter(Filter filter) { filter_ = std::move(filter); }
    intptr_t dispatch(const Event& event);
    // Takes the next event; waits up to timeoutMs (-1 forever, 0 not at all); false when there is none.
    bool getEvent(Event& out, int timeoutMs = -1);
    // Looks at (and with `remove` takes) the next event of the given type (None: any) without waiting.
    bool peekEvent(Event& out, EventType type = EventType::Nothing, bool remove = false);
    bool hasEvent();
    // Drops every queued event for the window (posted events and pending paints).
    void cancelEvents(WindowHandle window);
    void wake();

    // Timers: a Timer event every interval while nothing else waits; one pending per timer.
    bool setTimer(WindowHandle window, uint32_t timerId, uint32_t intervalMs);
    bool killTimer(WindowHandle window, uint32_t timerId);

    // Input state.
    bool setCapture(WindowHandle window);
    void releaseCapture();
    WindowHandle getCapture() const { return capture_; }
    bool setFocus(WindowHandle window); // the window that receives keys
    WindowHandle getFocus() const { return focus_; }
    bool setActive(WindowHandle topLevel);
    WindowHandle getActive() const { return active_; }
    bool setCursor(WindowHandle window, PointerShape shape); // shown while the pointer is over it
    // A picture as the window's cursor (shape Picture); null gives the arrow.
    bool setCursorPicture(WindowHandle window, std::shared_ptr<const CursorPicture> picture);
    PointerShape getCursor(WindowHandle window) const;
    PointerShape getShownCursor() const { return shownCursor_; }
    void getPointer(int32_t& screenX, int32_t& screenY) const;
    bool setPointer(int32_t screenX, int32_t screenY);
    int32_t getButtons() const { return buttons_; }
    // The buttons held as the display knows them now: what it has sent is read first, and a button
    // that the display no longer reports held counts as released even when its release never came
    // (main thread).
    int32_t getButtonsNow();
    int32_t getModifiers() const { return modifiers_; }
    // How many buttons were pressed so far: a click that ended between two looks still counts.
    uint32_t getPressCount() const { return presses_; }
    // The modifier keys held now as the display reports them (also those pressed before our windows
    // showed); the modifiers of the input seen so far when the display cannot tell.
    int32_t getModifiersNow();
    bool isKeyDown(uint8_t keyCode) const;

    // Monitors in the display's order; never empty (one 1024 x 768 screen stands in).
    std::vector<MonitorInfo> getMonitors();

    // Input reported by a display (the backend, or a test through the headless display): routes it
    // to the capturing window, the focus window or the window under the pointer, and queues it.
    void deliverInput(const RawInput& input);
    // Native changes reported by the display.
    void nativeMoved(WindowHandle topLevel, const PixelRect& rect);
    void nativeCloseRequest(WindowHandle topLevel);
    // Another program dropped data on a top-level window at a screen point.
    void nativeDrop(WindowHandle topLevel, DropData data, int32_t screenX, int32_t screenY);
    void nativeActivated(WindowHandle topLevel, bool active);
    void nativeExposed(WindowHandle topLevel);

private:
    // The window's new place and size in the window system (with Moved and Sized events), without
    // telling the display.
    bool takeRect(WindowHandle window, const PixelRect& rect);

    struct Win {
        WindowKind kind = WindowKind::TopLevel;
        WindowHandle parent = 0, owner = 0;
        PixelRect rect; // client area in parent client (top-level: screen) coordinates
        std::string title;
        uintptr_t userData = 0;
        bool shown = false, enabled = true;
        std::vector<WindowHandle> children; // front to back
        std::unique_ptr<DrawSurface> surface;
        std::vector<PixelRect> update;
        bool paintQueued = false;
        PointerShape cursor = PointerShape::Arrow;
        std::shared_ptr<const CursorPicture> cursorPicture;
        bool dirty = true; // top-level: pixels changed since presented
        bool shaped = false, decorated = true;
        std::vector<PixelRect> shape; // client coordinates, while shaped
    };
    struct Timer {
        WindowHandle window;
        uint32_t id, interval, due;
    };
    struct Sent {
        Event event;
        intptr_t result = 0;
        bool done = false;
    };

    Win* find(WindowHandle window);
    const Win* find(WindowHandle window) const;
    bool isTopLevel(const Win& w) const { return w.kind != WindowKind::Child; }
    void markDirty(WindowHandle window);
    void addUpdate(Win& w, WindowHandle handle, const PixelRect& rect);
    void composite(WindowHandle window, DrawSurface& target, int32_t ox, int32_t oy, const PixelRect& clip);
    WindowHandle childAt(WindowHandle window, int32_t x, int32_t y) const;
    static bool insideShape(const Win& w, int32_t x, int32_t y);
    bool inputBlockedByModal(WindowHandle window) const;
    void queueInput(Event event);
    void runSent();
    bool takeQueued(Event& out, EventType type, bool remove);
    bool takePaint(Event& out, EventType type, bool remove);
    bool takeTimer(Event& out, EventType type, bool remove);
    int timeToNextTimer() const;
    void updateHoverCursor();
    bool isMainThread() const;

    std::unique_ptr<DisplayBackend> backend_;
    std::shared_ptr<Clock> clock_;
    int32_t mainThread_; // the kernel id of the thread that created this
    Handler handler_;
    Filter filter_;
    std::map<WindowHandle, Win> windows_;
    std::vector<WindowHandle> topLevels_; // front to back
    WindowHandle nextHandle_ = 1;

    std::mutex queueLock_; // guards queue_, sent_ and closed_
    std::condition_variable sentDone_;
    std::deque<Event> queue_;
    std::deque<Sent*> sent_;
    bool closed_ = false;
    int wakeFd_ = -1;

    std::vector<Timer> timers_;
    std::deque<WindowHandle> paintOrder_;

    WindowHandle capture_ = 0, focus_ = 0, active_ = 0;
    int32_t pointerX_ = 0, pointerY_ = 0, buttons_ = 0, modifiers_ = 0;
    uint32_t presses_ = 0;
    std::vector<uint8_t> keysDown_;
    PointerShape shownCursor_ = PointerShape::Arrow;
};

} // namespace platform

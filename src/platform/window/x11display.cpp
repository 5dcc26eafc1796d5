// The X11 display: top-level windows that show the composited pixels (through shared memory when the
// server offers it), input from the server, monitors through RandR and named cursors.
#include "platform/window/x11display.h"
#include "platform/window/x11dnd.h"
#include "platform/window/x11dndsource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

// WM_CLASS of every window: the instance name (RESOURCE_NAME overrides it, as in other X programs)
// and the class.
constexpr const char* kResourceName = "oxbeam-zq";
constexpr const char* kResourceClass = "OxbeamZQ";

// Xlib's default error handler ends the process; ours notes the error so that a refused request
// (focus on a window a window manager has not mapped yet, a shared-memory attach) is not fatal.
int lastXError = 0;
int noteXError(Display*, XErrorEvent* error)
{
    lastXError = error->error_code;
    return 0;
}

int32_t modifiersOf(unsigned int state)
{
    int32_t m = 0;
    if (state & ShiftMask)
        m |= ModShift;
    if (state & Mod1Mask)
        m |= ModAlt;
    if (state & ControlMask)
        m |= ModCtrl;
    if (state & Mod4Mask)
        m |= ModMeta;
    return m;
}

const char* cursorName(PointerShape shape)
{
    switch (shape) {
    case PointerShape::Wait: return "watch";
    case PointerShape::IBeam: return "xterm";
    case PointerShape::Cross: return "crosshair";
    case PointerShape::Hand: return "hand2";
    case PointerShape::SizeWE: return "sb_h_double_arrow";
    case PointerShape::SizeNS: return "sb_v_double_arrow";
    case PointerShape::SizeNWSE: return "bottom_right_corner";
    case PointerShape::SizeNESW: return "bottom_left_corner";
    case PointerShape::SizeAll: return "fleur";
    case PointerShape::No: return "circle";
    default: return "left_ptr";
    }
}

unsigned int fontCursor(PointerShape shape)
{
    switch (shape) {
    case PointerShape::Wait: return 150;      // watch
    case PointerShape::IBeam: return 152;     // xterm
    case PointerShape::Cross: return 34;      // crosshair
    case PointerShape::Hand: return 60;       // hand2
    case PointerShape::SizeWE: return 108;    // sb_h_double_arrow
    case PointerShape::SizeNS: return 116;    // sb_v_double_arrow
    case PointerShape::SizeNWSE: return 14;   // bottom_right_corner
    case PointerShape::SizeNESW: return 12;   // bottom_left_corner
    case PointerShape::SizeAll: return 52;    // fleur
    case PointerShape::No: return 24;         // circle
    default: return 68;                      // left_ptr
    }
}

// Owned by its window system; main thread.
class X11Display : public DisplayBackend {
public:
    explicit X11Display(Display* display) : dpy_(display)
    {
        screen_ = DefaultScreen(dpy_);
        root_ = RootWindow(dpy_, screen_);
        visual_ = DefaultVisual(dpy_, screen_);
        int major, minor;
        Bool pixmaps;
        shm_ = XShmQueryVersion(dpy_, &major, &minor, &pixmaps) && ImageByteOrder(dpy_) == LSBFirst;
        wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        wmDelete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
        utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
        netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
        netWmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
        netWmIcon_ = XInternAtom(dpy_, "_NET_WM_ICON", False);
        workArea_ = XInternAtom(dpy_, "_NET_WORKAREA", False);
        clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
        targets_ = XInternAtom(dpy_, "TARGETS", False);
        transfer_ = XInternAtom(dpy_, "OXBEAM_SELECTION", False);
        // An unmapped window that owns our selections and receives other programs' texts.
        XSetWindowAttributes a{};
        a.event_mask = PropertyChangeMask;
        selectionWindow_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    }

    ~X11Display() override
    {
        while (!natives_.empty())
            destroyNative(natives_.begin()->first);
        for (auto& [shape, cursor] : cursors_)
            XFreeCursor(dpy_, cursor);
        for (auto& [picture, cursor] : pictureCursors_)
            XFreeCursor(dpy_, cursor);
        XDestroyWindow(dpy_, selectionWindow_);
        XCloseDisplay(dpy_);
    }

    static bool usable(Display* display)
    {
        Visual* v = DefaultVisual(display, DefaultScreen(display));
        return DefaultDepth(display, DefaultScreen(display)) == 24 && v->c_class == TrueColor &&
               v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
    }

    // Requests made on the connection so far.
    unsigned long requestCount() const { return NextRequest(dpy_) - 1; }

    unsigned long xid(WindowHandle handle) const
    {
        auto it = natives_.find(handle);
        return it == natives_.end() ? 0 : it->second.xid;
    }

    bool createNative(WindowHandle handle, WindowKind kind, WindowHandle owner, const PixelRect& rect,
                      const std::string& title) override
    {
        XSetWindowAttributes a{};
        a.background_pixel = WhitePixel(dpy_, screen_);
        a.override_redirect = kind == WindowKind::Popup ? True : False;
        a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | StructureNotifyMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask;
        const ::Window w = XCreateWindow(dpy_, root_, rect.left, rect.top, std::max(1, rect.right - rect.left),
                                         std::max(1, rect.bottom - rect.top), 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
        if (!w)
            return false;
        XSetWMProtocols(dpy_, w, &wmDelete_, 1);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = rect.left;
        hints.y = rect.top;
        hints.width = rect.right - rect.left;
        hints.height = rect.bottom - rect.top;
        XSetWMNormalHints(dpy_, w, &hints);
        nameProgram(w);
        if (owner && natives_.count(owner))
            XSetTransientForHint(dpy_, w, natives_[owner].xid);
        Native n;
        n.xid = w;
        n.gc = XCreateGC(dpy_, w, 0, nullptr);
        natives_[handle] = n;
        byXid_[w] = handle;
        // Windows that stand alone on the screen take drops from other programs.
        if (kind != WindowKind::Child && kind != WindowKind::Popup) {
            auto receiver = std::make_unique<XdndReceiver>(dpy_, w);
            receiver->dropped = [this, handle](const DropData& data, int x, int y) {
                system_->nativeDrop(handle, data, x, y);
            };
            receivers_[handle] = std::move(receiver);
        }
        setTitle(handle, title);
        return true;
    }

    void destroyNative(WindowHandle handle) override
    {
        auto it = natives_.find(handle);
        if (it == natives_.end())
            return;
        dropImage(it->second);
        XFreeGC(dpy_, it->second.gc);
        XDestroyWindow(dpy_, it->second.xid);
        byXid_.erase(it->second.xid);
        receivers_.erase(handle);
        natives_.erase(it);
        XFlush(dpy_);
    }

    void showNative(WindowHandle handle, bool show) override
    {
        if (const Native* n = get(handle)) {
            if (show)
                XMapRaised(dpy_, n->xid);
            else
                XUnmapWindow(dpy_, n->xid);
            XFlush(dpy_);
        }
    }

    void moveNative(WindowHandle handle, const PixelRect& rect) override
    {
        if (const Native* n = get(handle))
            XMoveResizeWindow(dpy_, n->xid, rect.left, rect.top, std::max(1, rect.right - rect.left),
                              std::max(1, rect.bottom - rect.top));
    }

    void raiseNative(WindowHandle handle) override
    {
        if (const Native* n = get(handle))
            XRaiseWindow(dpy_, n->xid);
    }

    void setTitle(WindowHandle handle, const std::string& title) override
    {
        if (const Native* n = get(handle)) {
            XStoreName(dpy_, n->xid, title.c_str());
            XChangeProperty(dpy_, n->xid, netWmName_, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        }
    }

    void setIcon(WindowHandle handle, const std::vector<uint32_t>& pictures) override
    {
        const Native* n = get(handle);
        if (!n)
            return;
        // Properties of format 32 travel as longs in Xlib, whatever their size.
        const std::vector<unsigned long> values(pictures.begin(), pictures.end());
        XChangeProperty(dpy_, n->xid, netWmIcon_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }

    void present(WindowHandle handle, const DrawSurface& pixels, const PixelRect& dirty) override
    {
        Native* n = get(handle);
        if (!n || !ensureImage(*n, pixels.getWidth(), pixels.getHeight()))
            return;
        const PixelRect area = dirty.intersected(pixels.getBounds());
        if (area.isEmpty())
            return;
        pixels.getBits(area, reinterpret_cast<uint8_t*>(n->image->data), n->width, n->height,
                       n->image->bytes_per_line, 32, false, area.left, area.top);
        const int w = area.right - area.left, h = area.bottom - area.top;
        if (n->shmAttached) {
            XShmPutImage(dpy_, n->xid, n->gc, n->image, area.left, area.top, area.left, area.top, w, h, False);
            // The server reads the shared pixels asynchronously; wait so the next frame cannot tear this one.
            XSync(dpy_, False);
        } else {
            XPutImage(dpy_, n->xid, n->gc, n->image, area.left, area.top, area.left, area.top, w, h);
            XFlush(dpy_);
        }
    }

    bool createEmbedded(WindowHandle topLevel, const PixelRect& rect, EmbeddedWindow& out) override
    {
        auto it = natives_.find(topLevel);
        if (it == natives_.end())
            return false;
        // The plug-in draws here itself; the grey of button faces shows until it does.
        const ::Window w = XCreateSimpleWindow(dpy_, it->second.xid, rect.left, rect.top,
                                               std::max(1, rect.right - rect.left),
                                               std::max(1, rect.bottom - rect.top), 0, 0, 0xD4D0C8);
        if (!w)
            return false;
        XMapWindow(dpy_, w);
        XFlush(dpy_);
        out = EmbeddedWindow{dpy_, w};
        return true;
    }

    void moveEmbedded(const EmbeddedWindow& window, const PixelRect& rect) override
    {
        if (window.display != dpy_ || !window.id)
            return;
        XMoveResizeWindow(dpy_, window.id, rect.left, rect.top, std::max(1, rect.right - rect.left),
                          std::max(1, rect.bottom - rect.top));
        XFlush(dpy_);
    }

    void destroyEmbedded(const EmbeddedWindow& window) override
    {
        if (window.display != dpy_ || !window.id)
            return;
        XDestroyWindow(dpy_, window.id);
        XFlush(dpy_);
    }

    void setCursor(WindowHandle handle, PointerShape shape) override
    {
        Native* n = get(handle);
        if (!n || n->cursor == shape)
            return;
        n->cursor = shape;
        n->picture.reset();
        XDefineCursor(dpy_, n->xid, cursorFor(shape));
        XFlush(dpy_);
    }

    void setCursorPicture(WindowHandle handle, const std::shared_ptr<const CursorPicture>& picture) override
    {
        Native* n = get(handle);
        if (!n || !picture || (n->cursor == PointerShape::Picture && n->picture == picture))
            return;
        n->cursor = PointerShape::Picture;
        n->picture = picture;
        XDefineCursor(dpy_, n->xid, cursorForPicture(picture));
        XFlush(dpy_);
    }

    void setShape(WindowHandle handle, const std::vector<PixelRect>* rects) override
    {
        const Native* n = get(handle);
        int event = 0, error = 0;
        if (!n || !XShapeQueryExtension(dpy_, &event, &error))
            return;
        if (!rects) {
            XShapeCombineMask(dpy_, n->xid, ShapeBounding, 0, 0, None, ShapeSet);
        } else {
            std::vector<XRectangle> xr;
            for (const PixelRect& r : *rects)
                if (!r.isEmpty())
                    xr.push_back({static_cast<short>(r.left), static_cast<short>(r.top),
                                  static_cast<unsigned short>(r.right - r.left),
                                  static_cast<unsigned short>(r.bottom - r.top)});
            // An empty list is a window without any visible pixel, which the shape states as such.
            XShapeCombineRectangles(dpy_, n->xid, ShapeBounding, 0, 0, xr.data(), static_cast<int>(xr.size()),
                                    ShapeSet, Unsorted);
        }
        XFlush(dpy_);
    }

    void setDecorated(WindowHandle handle, bool decorated) override
    {
        const Native* n = get(handle);
        if (!n)
            return;
        // The window manager hints most managers read: flags 2 (decorations given), decorations 0/1.
        const Atom hints = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False);
        const long value[5] = {2, 0, decorated ? 1 : 0, 0, 0};
        XChangeProperty(dpy_, n->xid, hints, hints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(value), 5);
        XFlush(dpy_);
    }

    void setInputFocus(WindowHandle handle) override
    {
        if (const Native* n = get(handle)) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy_, n->xid, &a) && a.map_state == IsViewable)
                XSetInputFocus(dpy_, n->xid, RevertToParent, CurrentTime);
        }
    }

    std::vector<MonitorInfo> monitors() override
    {
        std::vector<MonitorInfo> list;
        int event, error, count = 0;
        if (XRRQueryExtension(dpy_, &event, &error)) {
            if (XRRMonitorInfo* m = XRRGetMonitors(dpy_, root_, True, &count)) {
                for (int i = 0; i < count; ++i) {
                    MonitorInfo info;
                    info.bounds = {m[i].x, m[i].y, m[i].x + m[i].width, m[i].y + m[i].height};
                    info.primary = m[i].primary;
                    list.push_back(info);
                }
                XRRFreeMonitors(m);
            }
        }
        if (list.empty()) {
            MonitorInfo info;
            info.bounds = {0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)};
            info.primary = true;
            list.push_back(info);
        }
        if (std::none_of(list.begin(), list.end(), [](const MonitorInfo& m) { return m.primary; }))
            list.front().primary = true;
        const PixelRect work = desktopWorkArea();
        for (MonitorInfo& m : list) {
            m.workArea = work.isEmpty() ? m.bounds : m.bounds.intersected(work);
            if (m.workArea.isEmpty())
                m.workArea = m.bounds;
        }
        return list;
    }

    void warpPointer(int32_t screenX, int32_t screenY) override
    {
        XWarpPointer(dpy_, 0, root_, 0, 0, 0, 0, screenX, screenY);
        XFlush(dpy_);
        pointerKnown_ = false; // the server moves it when it gets there
    }

    // The idle loop asks for the pointer a hundred times a second: it is answered from the pointer
    // events of our windows (motion, buttons, entering and leaving), the ones that have arrived but
    // were not handled yet included, and the server is asked only when nothing is known yet.
    bool queryPointer(int32_t& screenX, int32_t& screenY) override
    {
        XEventsQueued(dpy_, QueuedAfterReading); // takes in what has arrived; sends nothing
        XEvent unused;
        XCheckIfEvent(dpy_, &unused, &X11Display::notePointerOf, reinterpret_cast<XPointer>(this));
        if (!pointerKnown_) {
            ::Window rootReturn, child;
            int rx, ry, wx, wy;
            unsigned int mask;
            if (!XQueryPointer(dpy_, root_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask))
                return false;
            pointerX_ = rx;
            pointerY_ = ry;
            pointerKnown_ = true;
        }
        screenX = pointerX_;
        screenY = pointerY_;
        return true;
    }

    int32_t queryButtons() override
    {
        unsigned int mask = 0;
        if (!queryPointerMask(mask))
            return -1;
        return ((mask & Button1Mask) ? ButtonLeft : 0) | ((mask & Button2Mask) ? ButtonMiddle : 0) |
               ((mask & Button3Mask) ? ButtonRight : 0);
    }

    bool queryModifiers(int32_t& modifiers) override
    {
        unsigned int mask = 0;
        if (!queryPointerMask(mask))
            return false;
        modifiers = modifiersOf(mask);
        return true;
    }

    std::string displayName() const override { return DisplayString(dpy_); }

    // The buttons and modifier keys the server reports held now.
    bool queryPointerMask(unsigned int& mask)
    {
        ::Window rootReturn, child;
        int rx, ry, wx, wy;
        return XQueryPointer(dpy_, root_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    }

    void notePointer(int rootX, int rootY)
    {
        pointerX_ = rootX;
        pointerY_ = rootY;
        pointerKnown_ = true;
    }

    // Looks at each queued event and takes none (always False), noting where the pointer was.
    static Bool notePointerOf(Display*, XEvent* ev, XPointer self)
    {
        auto* display = reinterpret_cast<X11Display*>(self);
        if (ev->xany.send_event || !display->byXid_.count(ev->xany.window))
            return False;
        if (ev->type == MotionNotify)
            display->notePointer(ev->xmotion.x_root, ev->xmotion.y_root);
        else if (ev->type == ButtonPress || ev->type == ButtonRelease)
            display->notePointer(ev->xbutton.x_root, ev->xbutton.y_root);
        else if (ev->type == EnterNotify || ev->type == LeaveNotify)
            display->notePointer(ev->xcrossing.x_root, ev->xcrossing.y_root);
        return False;
    }

    // The loop pumps many times for each time it waits: the connection is read when the last wait
    // saw data arrive on it, when Xlib already holds events (read along with a reply), or when a
    // look that does not wait finds data there. Loops that never wait (a drag waiting for its
    // release, a nested loop whose deadline has passed) see the input that has arrived too.
    void pump() override
    {
        if (!connectionReadable_ && !XEventsQueued(dpy_, QueuedAlready) && !hasDataWaiting())
            return;
        connectionReadable_ = false;
        while (XPending(dpy_)) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            handle(ev);
        }
    }

    bool hasDataWaiting() const
    {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    void wait(int wakeFd, int timeoutMs) override
    {
        // Flushing also polls the connection: done only when requests were made since the last time.
        if (NextRequest(dpy_) != flushedRequest_) {
            XFlush(dpy_);
            flushedRequest_ = NextRequest(dpy_);
        }
        if (XEventsQueued(dpy_, QueuedAlready))
            return;
        pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        ::poll(p, 2, timeoutMs);
        connectionReadable_ = connectionReadable_ || (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    void dragOutBegin(const DropData& data) override
    {
        sender_ = std::make_unique<XdndSender>(dpy_, selectionWindow_, data);
        sender_->isOwnWindow = [this](::Window w) { return byXid_.count(w) != 0; };
    }

    bool dragOutOver(int32_t screenX, int32_t screenY) override
    {
        if (!sender_)
            return false;
        // Answers to earlier positions arrive meanwhile: take them first.
        XEventsQueued(dpy_, QueuedAfterFlush);
        pump();
        return sender_->moveTo(screenX, screenY);
    }

    bool dragOutDrop() override
    {
        const bool taken = sender_ && sender_->drop(2000);
        sender_.reset();
        return taken;
    }

    void dragOutEnd() override
    {
        if (sender_)
            sender_->leave();
        sender_.reset();
    }

protected:
    void claimSelection(Selection which) override
    {
        XSetSelectionOwner(dpy_, atomOf(which), selectionWindow_, CurrentTime);
        XFlush(dpy_);
    }

    bool readForeignSelection(Selection which, std::string& out) override
    {
        const Atom selection = atomOf(which);
        if (XGetSelectionOwner(dpy_, selection) == None)
            return false;
        XConvertSelection(dpy_, selection, utf8_, transfer_, selectionWindow_, CurrentTime);
        XFlush(dpy_);
        // The owner answers through the server; a program that hangs is given a second at most.
        XEvent ev;
        for (int waited = 0; waited < 1000; waited += 5) {
            if (XCheckTypedWindowEvent(dpy_, selectionWindow_, SelectionNotify, &ev)) {
                if (ev.xselection.property == None)
                    return false;
                return readTransfer(out);
            }
            ::poll(nullptr, 0, 5);
        }
        return false;
    }

private:
    struct Native {
        ::Window xid = 0;
        GC gc = nullptr;
        XImage* image = nullptr;
        XShmSegmentInfo shmInfo{};
        bool shmAttached = false;
        int width = 0, height = 0;
        PointerShape cursor = PointerShape::Arrow;
        std::shared_ptr<const CursorPicture> picture;
    };

    // The program's class, process and machine, by which window managers and task bars group its
    // windows and tell whose they are.
    void nameProgram(::Window w)
    {
        const char* resourceName = std::getenv("RESOURCE_NAME");
        std::string name = resourceName && *resourceName ? resourceName : kResourceName;
        std::string className = kResourceClass;
        XClassHint hint{name.data(), className.data()};
        XSetClassHint(dpy_, w, &hint);
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) {
            char* list[] = {host};
            XTextProperty text{};
            if (XStringListToTextProperty(list, 1, &text)) {
                XSetWMClientMachine(dpy_, w, &text);
                XFree(text.value);
            }
        }
        const long pid = static_cast<long>(::getpid());
        XChangeProperty(dpy_, w, netWmPid_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }

    Native* get(WindowHandle handle)
    {
        auto it = natives_.find(handle);
        return it == natives_.end() ? nullptr : &it->second;
    }

    void dropImage(Native& n)
    {
        if (!n.image)
            return;
        if (n.shmAttached) {
            XShmDetach(dpy_, &n.shmInfo);
            XSync(dpy_, False);
            XDestroyImage(n.image);
            ::shmdt(n.shmInfo.shmaddr);
        } else {
            XDestroyImage(n.image); // frees the pixel buffer too
        }
        n.image = nullptr;
        n.shmAttached = false;
    }

    bool ensureImage(Native& n, int width, int height)
    {
        if (n.image && n.width == width && n.height == height)
            return true;
        dropImage(n);
        n.width = width;
        n.height = height;
        if (shm_ && makeShmImage(n))
            return true;
        char* data = static_cast<char*>(std::calloc(static_cast<size_t>(width) * height, 4));
        if (!data)
            return false;
        n.image = XCreateImage(dpy_, visual_, 24, ZPixmap, 0, data, width, height, 32, width * 4);
        if (!n.image) {
            std::free(data);
            return false;
        }
        n.image->byte_order = LSBFirst;
        return true;
    }

    bool makeShmImage(Native& n)
    {
        n.image = XShmCreateImage(dpy_, visual_, 24, ZPixmap, nullptr, &n.shmInfo, n.width, n.height);
        if (!n.image)
            return false;
        const size_t bytes = static_cast<size_t>(n.image->bytes_per_line) * n.height;
        n.shmInfo.shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (n.shmInfo.shmid < 0) {
            XDestroyImage(n.image);
            n.image = nullptr;
            return false;
        }
        n.shmInfo.shmaddr = n.image->data = static_cast<char*>(::shmat(n.shmInfo.shmid, nullptr, 0));
        n.shmInfo.readOnly = True;
        lastXError = 0;
        const bool attached = n.shmInfo.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy_, &n.shmInfo);
        XSync(dpy_, False);
        // Marked for removal now: it goes once both sides have detached, even if we crash.
        ::shmctl(n.shmInfo.shmid, IPC_RMID, nullptr);
        if (!attached || lastXError) {
            // A remote server cannot share our memory: plain images from now on.
            if (n.shmInfo.shmaddr != reinterpret_cast<char*>(-1))
                ::shmdt(n.shmInfo.shmaddr);
            n.image->data = nullptr;
            XDestroyImage(n.image);
            n.image = nullptr;
            shm_ = false;
            return false;
        }
        n.shmAttached = true;
        return true;
    }

    // X cursors of the pictures shown so far, kept with their pictures until the display closes.
    Cursor cursorForPicture(const std::shared_ptr<const CursorPicture>& picture)
    {
        for (const auto& [known, cursor] : pictureCursors_)
            if (known == picture)
                return cursor;
        XcursorImage* image = XcursorImageCreate(picture->width, picture->height);
        if (!image)
            return cursorFor(PointerShape::Arrow);
        image->xhot = static_cast<XcursorDim>(picture->hotX);
        image->yhot = static_cast<XcursorDim>(picture->hotY);
        // Xcursor wants premultiplied alpha.
        for (size_t i = 0; i < picture->argb.size(); ++i) {
            const uint32_t p = picture->argb[i], a = p >> 24;
            auto channel = [a, p](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
            image->pixels[i] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
        const Cursor cursor = XcursorImageLoadCursor(dpy_, image);
        XcursorImageDestroy(image);
        pictureCursors_.emplace_back(picture, cursor);
        return cursor;
    }

    Cursor cursorFor(PointerShape shape)
    {
        auto it = cursors_.find(shape);
        if (it != cursors_.end())
            return it->second;
        Cursor c = 0;
        if (shape == PointerShape::Hidden) {
            static const char empty[1] = {0};
            Pixmap p = XCreateBitmapFromData(dpy_, root_, empty, 1, 1);
            XColor black{};
            c = XCreatePixmapCursor(dpy_, p, p, &black, &black, 0, 0);
            XFreePixmap(dpy_, p);
        } else {
            c = XcursorLibraryLoadCursor(dpy_, cursorName(shape));
            if (!c)
                c = XCreateFontCursor(dpy_, fontCursor(shape));
        }
        cursors_[shape] = c;
        return c;
    }

    PixelRect desktopWorkArea()
    {
        Atom type;
        int format;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        PixelRect r;
        if (XGetWindowProperty(dpy_, root_, workArea_, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && format == 32 && items >= 4) {
            const long* v = reinterpret_cast<const long*>(data);
            r = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[0] + v[2]),
                 static_cast<int32_t>(v[1] + v[3])};
        }
        if (data)
            XFree(data);
        return r;
    }

    Atom atomOf(Selection which) const { return which == Selection::Primary ? XA_PRIMARY : clipboard_; }

    bool readTransfer(std::string& out)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        // Texts up to 16 MB come in one piece; larger ones (the incremental protocol) are refused.
        if (XGetWindowProperty(dpy_, selectionWindow_, transfer_, 0, 4L << 20, True, AnyPropertyType, &type, &format,
                               &count, &left, &data) != Success)
            return false;
        const bool ok = data && format == 8 && (type == utf8_ || type == XA_STRING) && left == 0;
        if (ok)
            out.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return ok;
    }

    void answerSelectionRequest(const XSelectionRequestEvent& request)
    {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = dpy_;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        const Selection which = request.selection == XA_PRIMARY ? Selection::Primary : Selection::Clipboard;
        // Old clients name no property: the target's name stands for it.
        const Atom property = request.property == None ? request.target : request.property;
        if ((request.selection == XA_PRIMARY || request.selection == clipboard_) && ownsSelection(which)) {
            if (request.target == targets_) {
                const Atom offered[] = {targets_, utf8_, XA_STRING};
                XChangeProperty(dpy_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 3);
                reply.property = property;
            } else if (request.target == utf8_ || request.target == XA_STRING) {
                const std::string& text = ownedSelection(which);
                XChangeProperty(dpy_, request.requestor, property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                reply.property = property;
            }
        }
        XSendEvent(dpy_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(dpy_);
    }

    void handle(XEvent& ev)
    {
        if (ev.xany.window == selectionWindow_) {
            if (sender_ && sender_->handle(ev))
                return;
            if (ev.type == SelectionRequest)
                answerSelectionRequest(ev.xselectionrequest);
            else if (ev.type == SelectionClear)
                selectionLost(ev.xselectionclear.selection == XA_PRIMARY ? Selection::Primary : Selection::Clipboard);
            return;
        }
        auto found = byXid_.find(ev.xany.window);
        if (found == byXid_.end())
            return;
        const WindowHandle h = found->second;
        if (auto receiver = receivers_.find(h); receiver != receivers_.end() && receiver->second->handle(ev))
            return;
        // Input that another client made up (XSendEvent) is not the user's: ignored.
        const bool input = ev.type == KeyPress || ev.type == KeyRelease || ev.type == ButtonPress ||
                           ev.type == ButtonRelease || ev.type == MotionNotify;
        if (input && ev.xany.send_event)
            return;
        if (!ev.xany.send_event) {
            if (ev.type == MotionNotify)
                notePointer(ev.xmotion.x_root, ev.xmotion.y_root);
            else if (ev.type == ButtonPress || ev.type == ButtonRelease)
                notePointer(ev.xbutton.x_root, ev.xbutton.y_root);
            else if (ev.type == EnterNotify || ev.type == LeaveNotify)
                notePointer(ev.xcrossing.x_root, ev.xcrossing.y_root);
        }
        RawInput in;
        in.topLevel = h;
        switch (ev.type) {
        case MotionNotify:
            in.kind = RawInput::Kind::Move;
            in.screenX = ev.xmotion.x_root;
            in.screenY = ev.xmotion.y_root;
            in.modifiers = modifiersOf(ev.xmotion.state);
            system_->deliverInput(in);
            break;
        case ButtonPress:
        case ButtonRelease: {
            in.screenX = ev.xbutton.x_root;
            in.screenY = ev.xbutton.y_root;
            in.modifiers = modifiersOf(ev.xbutton.state);
            const unsigned b = ev.xbutton.button;
            if (b == Button4 || b == Button5) {
                if (ev.type == ButtonRelease)
                    break;
                in.kind = RawInput::Kind::Wheel;
                in.wheelDelta = b == Button4 ? 120 : -120;
            } else if (b >= Button1 && b <= Button3) {
                in.kind = ev.type == ButtonPress ? RawInput::Kind::ButtonDown : RawInput::Kind::ButtonUp;
                in.button = b == Button1 ? ButtonLeft : b == Button2 ? ButtonMiddle : ButtonRight;
            } else {
                break;
            }
            system_->deliverInput(in);
            break;
        }
        case KeyPress:
        case KeyRelease: {
            // Auto-repeat arrives as release and press at the same time: only the press is kept.
            if (ev.type == KeyRelease && XEventsQueued(dpy_, QueuedAfterReading)) {
                XEvent next;
                XPeekEvent(dpy_, &next);
                if (next.type == KeyPress && next.xkey.time == ev.xkey.time && next.xkey.keycode == ev.xkey.keycode)
                    break;
            }
            in.kind = ev.type == KeyPress ? RawInput::Kind::KeyDown : RawInput::Kind::KeyUp;
            in.keySym = static_cast<uint32_t>(XLookupKeysym(&ev.xkey, 0));
            // The state is the one before this key; a modifier key changes its own bit.
            int32_t m = modifiersOf(ev.xkey.state);
            const uint8_t code = keyCodeFromKeySym(in.keySym);
            const int32_t bit = code == 54 ? ModShift : code == 55 ? ModCtrl : code == 56 ? ModAlt : 0;
            in.modifiers = ev.type == KeyPress ? (m | bit) : (m & ~bit);
            system_->deliverInput(in);
            break;
        }
        case Expose:
            if (ev.xexpose.count == 0)
                system_->nativeExposed(h);
            break;
        case ConfigureNotify: {
            int x = 0, y = 0;
            ::Window child;
            XTranslateCoordinates(dpy_, ev.xconfigure.window, root_, 0, 0, &x, &y, &child);
            system_->nativeMoved(h, {x, y, x + ev.xconfigure.width, y + ev.xconfigure.height});
            break;
        }
        case FocusIn:
        case FocusOut:
            if (ev.xfocus.mode == NotifyNormal || ev.xfocus.mode == NotifyWhileGrabbed)
                system_->nativeActivated(h, ev.type == FocusIn);
            break;
        case ClientMessage:
            if (ev.xclient.message_type == wmProtocols_ && ev.xclient.format == 32 &&
                static_cast<Atom>(ev.xclient.data.l[0]) == wmDelete_)
                system_->nativeCloseRequest(h);
            break;
        default:
            break;
        }
    }

    Display* dpy_;
    int screen_ = 0;
    ::Window root_ = 0;
    Visual* visual_ = nullptr;
    bool shm_ = false;
    Atom wmProtocols_ = 0, wmDelete_ = 0, utf8_ = 0, netWmName_ = 0, netWmPid_ = 0, netWmIcon_ = 0, workArea_ = 0;
    Atom clipboard_ = 0, targets_ = 0, transfer_ = 0;
    ::Window selectionWindow_ = 0;
    std::map<WindowHandle, Native> natives_;
    std::map<::Window, WindowHandle> byXid_;
    std::map<WindowHandle, std::unique_ptr<XdndReceiver>> receivers_;
    std::unique_ptr<XdndSender> sender_; // while a drag of ours is out over other programs
    std::map<PointerShape, Cursor> cursors_;
    std::vector<std::pair<std::shared_ptr<const CursorPicture>, Cursor>> pictureCursors_;
    bool connectionReadable_ = true; // data may wait on the connection: the next pump reads it
    unsigned long flushedRequest_ = 0; // the next request's number at the last flush of wait
    bool pointerKnown_ = false;
    int32_t pointerX_ = 0, pointerY_ = 0;
};

} // namespace

std::unique_ptr<WindowSystem> WindowSystem::createX11(const char* displayName, std::shared_ptr<Clock> clock)
{
    XSetErrorHandler(noteXError);
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    if (!X11Display::usable(display)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<WindowSystem>(std::make_unique<X11Display>(display), std::move(clock));
}

unsigned long x11WindowId(WindowSystem& system, WindowHandle window)
{
    auto* x11 = dynamic_cast<X11Display*>(&system.backend());
    return x11 ? x11->xid(window) : 0;
}

unsigned long x11RequestCount(WindowSystem& system)
{
    auto* x11 = dynamic_cast<X11Display*>(&system.backend());
    return x11 ? x11->requestCount() : 0;
}

} // namespace platform

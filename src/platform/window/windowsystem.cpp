// The window tree, pixels, update regions, input routing and the event queue of the window system.
#include "platform/window/windowsystem.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/window/headlessdisplay.h"

namespace platform {

namespace {

// Larger windows are refused rather than allocated.
constexpr int32_t maxExtent = 16384;
// An update region with more rectangles than this becomes its bounding box.
constexpr size_t maxUpdateRects = 16;

PixelRect united(const PixelRect& a, const PixelRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool contains(const PixelRect& outer, const PixelRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool windowSystemInside(const PixelRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

PixelRect offset(PixelRect r, int32_t dx, int32_t dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

bool validSize(const PixelRect& r)
{
    return r.right - r.left >= 0 && r.bottom - r.top >= 0 && r.right - r.left <= maxExtent &&
           r.bottom - r.top <= maxExtent;
}

// The calling thread's kernel id, asked of the kernel once per thread.
int32_t currentThread()
{
    thread_local const int32_t self = static_cast<int32_t>(::gettid());
    return self;
}

} // namespace

uint32_t SteadyClock::now() const
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WindowSystem::WindowSystem(std::unique_ptr<DisplayBackend> backend, std::shared_ptr<Clock> clock)
    : backend_(std::move(backend)), clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      mainThread_(currentThread())
{
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    backend_->attach(this);
}

bool WindowSystem::isMainThread() const { return currentThread() == mainThread_; }

WindowSystem::~WindowSystem()
{
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        closed_ = true;
        for (Sent* s : sent_)
            s->done = true;
        sent_.clear();
    }
    sentDone_.notify_all();
    for (WindowHandle t : topLevels_)
        backend_->destroyNative(t);
    topLevels_.clear();
    windows_.clear();
    backend_.reset();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

std::unique_ptr<WindowSystem> WindowSystem::createHeadless(std::shared_ptr<Clock> clock)
{
    return std::make_unique<WindowSystem>(std::make_unique<HeadlessDisplay>(), std::move(clock));
}

HeadlessDisplay* WindowSystem::headless()
{
    return dynamic_cast<HeadlessDisplay*>(backend_.get());
}

void WindowSystem::setClock(std::shared_ptr<Clock> clock)
{
    if (clock)
        clock_ = std::move(clock);
}

WindowSystem::Win* WindowSystem::find(WindowHandle window)
{
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const WindowSystem::Win* WindowSystem::find(WindowHandle window) const
{
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

// ---- window tree ----

WindowHandle WindowSystem::createWindow(const WindowDesc& desc)
{
    if (!isMainThread() || !validSize(desc.rect))
        return 0;
    const bool child = desc.kind == WindowKind::Child;
    if (child ? !find(desc.parent) : (desc.parent != 0 && !find(desc.parent)))
        return 0;
    const WindowHandle handle = nextHandle_++;
    Win w;
    w.kind = desc.kind;
    w.parent = child ? desc.parent : 0;
    w.owner = child ? 0 : desc.parent;
    w.rect = desc.rect;
    w.title = desc.title;
    if (!child && !backend_->createNative(handle, desc.kind, w.owner, desc.rect, desc.title))
        return 0;
    windows_.emplace(handle, std::move(w));
    if (child)
        find(desc.parent)->children.insert(find(desc.parent)->children.begin(), handle);
    else
        topLevels_.insert(topLevels_.begin(), handle);
    return handle;
}

bool WindowSystem::destroyWindow(WindowHandle window)
{
    Win* w = find(window);
    if (!w || !isMainThread())
        return false;
    // Children and owned windows go first, as they cannot outlive their parent or owner.
    while (!find(window)->children.empty())
        destroyWindow(find(window)->children.front());
    for (bool found = true; found;) {
        found = false;
        for (WindowHandle t : topLevels_)
            if (find(t)->owner == window) {
                destroyWindow(t);
                found = true;
                break;
            }
    }
    w = find(window);
    if (capture_ == window)
        capture_ = 0;
    if (focus_ == window)
        focus_ = 0;
    if (active_ == window)
        active_ = 0;
    std::erase_if(timers_, [window](const Timer& t) { return t.window == window; });
    std::erase(paintOrder_, window);
    if (w->parent) {
        std::erase(find(w->parent)->children, window);
        if (w->shown)
            markDirty(w->parent);
    } else {
        std::erase(topLevels_, window);
        backend_->destroyNative(window);
    }
    windows_.erase(window);
    cancelEvents(window);
    return true;
}

bool WindowSystem::isWindow(WindowHandle window) const
{
    return find(window) != nullptr;
}

WindowKind WindowSystem::getKind(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->kind : WindowKind::TopLevel;
}

WindowHandle WindowSystem::getParent(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->parent : 0;
}

WindowHandle WindowSystem::getOwner(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->owner : 0;
}

WindowHandle WindowSystem::getTopLevel(WindowHandle window) const
{
    const Win* w = find(window);
    while (w && w->parent) {
        window = w->parent;
        w = find(window);
    }
    return w ? window : 0;
}

std::vector<WindowHandle> WindowSystem::getChildren(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->children : std::vector<WindowHandle>{};
}

std::vector<WindowHandle> WindowSystem::getTopLevels() const
{
    return topLevels_;
}

bool WindowSystem::setTitle(WindowHandle window, const std::string& title)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->title = title;
    if (isTopLevel(*w))
        backend_->setTitle(window, title);
    return true;
}

int32_t WindowSystem::getModifiersNow()
{
    int32_t modifiers = 0;
    return backend_->queryModifiers(modifiers) ? modifiers : modifiers_;
}

bool WindowSystem::setIcon(WindowHandle window, const std::vector<uint32_t>& pictures)
{
    Win* w = find(window);
    if (!w || !isTopLevel(*w))
        return false;
    backend_->setIcon(window, pictures);
    return true;
}

std::string WindowSystem::getTitle(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->title : std::string();
}

bool WindowSystem::setUserData(WindowHandle window, uintptr_t data)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->userData = data;
    return true;
}

uintptr_t WindowSystem::getUserData(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->userData : 0;
}

bool WindowSystem::showWindow(WindowHandle window, bool show)
{
    Win* w = find(window);
    if (!w)
        return false;
    if (w->shown == show)
        return true;
    w->shown = show;
    if (show) {
        const PixelRect all = getClientRect(window);
        addUpdate(*w, window, all);
        for (WindowHandle c : w->children)
            if (find(c)->shown)
                invalidate(c);
    } else {
        if (focus_ && getTopLevel(focus_) && !isVisible(focus_))
            focus_ = 0;
        if (capture_ && !isVisible(capture_))
            releaseCapture();
    }
    if (isTopLevel(*w)) {
        backend_->showNative(window, show);
        if (!show && active_ == window)
            nativeActivated(window, false);
    }
    markDirty(w->parent ? w->parent : window);
    return true;
}

bool WindowSystem::isVisible(WindowHandle window) const
{
    const Win* w = find(window);
    while (w) {
        if (!w->shown)
            return false;
        if (!w->parent)
            return true;
        w = find(w->parent);
    }
    return false;
}

bool WindowSystem::enableWindow(WindowHandle window, bool enable)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->enabled = enable;
    if (!enable && capture_ && (capture_ == window || getTopLevel(capture_) == window))
        releaseCapture();
    return true;
}

bool WindowSystem::isEnabled(WindowHandle window) const
{
    const Win* w = find(window);
    return w && w->enabled;
}

bool WindowSystem::moveWindow(WindowHandle window, const PixelRect& rect)
{
    if (!takeRect(window, rect))
        return false;
    if (isTopLevel(*find(window)))
        backend_->moveNative(window, rect);
    return true;
}

bool WindowSystem::takeRect(WindowHandle window, const PixelRect& rect)
{
    Win* w = find(window);
    if (!w || !validSize(rect))
        return false;
    const PixelRect old = w->rect;
    w->rect = rect;
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const bool resized = width != old.right - old.left || height != old.bottom - old.top;
    if (resized) {
        // Keep what was drawn; only the newly uncovered part needs painting.
        std::unique_ptr<DrawSurface> fresh;
        if (width > 0 && height > 0) {
            fresh = std::make_unique<DrawSurface>(width, height);
            fresh->fillRect(fresh->getBounds(), 0xFFFFFF);
            if (w->surface)
                fresh->bitBlt(w->surface->getBounds(), *w->surface, 0, 0, BlitRop::SrcCopy);
        }
        w->surface = std::move(fresh);
        const int32_t ow = old.right - old.left, oh = old.bottom - old.top;
        std::vector<PixelRect> kept;
        for (const PixelRect& r : w->update)
            kept.push_back(r.intersected({0, 0, width, height}));
        w->update.clear();
        for (const PixelRect& r : kept)
            addUpdate(*w, window, r);
        addUpdate(*w, window, {ow, 0, width, height});
        addUpdate(*w, window, {0, oh, std::min(ow, width), height});
        Event e;
        e.type = EventType::Sized;
        e.window = window;
        e.rect = {0, 0, width, height};
        queueInput(e);
    }
    if (rect.left != old.left || rect.top != old.top) {
        Event e;
        e.type = EventType::Moved;
        e.window = window;
        e.rect = rect;
        queueInput(e);
    }
    markDirty(w->parent ? w->parent : window);
    return true;
}

PixelRect WindowSystem::getWindowRect(WindowHandle window) const
{
    const Win* w = find(window);
    if (!w)
        return {};
    int32_t x = 0, y = 0;
    clientToScreen(window, x, y);
    return {x, y, x + w->rect.right - w->rect.left, y + w->rect.bottom - w->rect.top};
}

PixelRect WindowSystem::getClientRect(WindowHandle window) const
{
    const Win* w = find(window);
    if (!w)
        return {};
    return {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

bool WindowSystem::clientToScreen(WindowHandle window, int32_t& x, int32_t& y) const
{
    const Win* w = find(window);
    if (!w)
        return false;
    while (w) {
        x += w->rect.left;
        y += w->rect.top;
        w = w->parent ? find(w->parent) : nullptr;
    }
    return true;
}

bool WindowSystem::screenToClient(WindowHandle window, int32_t& x, int32_t& y) const
{
    int32_t ox = 0, oy = 0;
    if (!clientToScreen(window, ox, oy))
        return false;
    x -= ox;
    y -= oy;
    return true;
}

bool WindowSystem::bringToTop(WindowHandle window)
{
    Win* w = find(window);
    if (!w)
        return false;
    auto& list = w->parent ? find(w->parent)->children : topLevels_;
    std::erase(list, window);
    list.insert(list.begin(), window);
    if (w->parent)
        markDirty(w->parent);
    else
        backend_->raiseNative(window);
    return true;
}

bool WindowSystem::sendToBack(WindowHandle window)
{
    Win* w = find(window);
    if (!w)
        return false;
    auto& list = w->parent ? find(w->parent)->children : topLevels_;
    std::erase(list, window);
    list.push_back(window);
    markDirty(w->parent ? w->parent : window);
    return true;
}

WindowHandle WindowSystem::childAt(WindowHandle window, int32_t x, int32_t y) const
{
    // x, y in the window's client coordinates; descends into the front-most shown child.
    for (;;) {
        const Win* w = find(window);
        WindowHandle next = 0;
        for (WindowHandle c : w->children) {
            const Win* cw = find(c);
            if (cw->shown && windowSystemInside(cw->rect, x, y)) {
                next = c;
                x -= cw->rect.left;
                y -= cw->rect.top;
                break;
            }
        }
        if (!next)
            return window;
        window = next;
    }
}

WindowHandle WindowSystem::windowFromPoint(int32_t screenX, int32_t screenY) const
{
    for (WindowHandle t : topLevels_) {
        const Win* w = find(t);
        if (w->shown && windowSystemInside(w->rect, screenX, screenY) && insideShape(*w, screenX - w->rect.left, screenY - w->rect.top))
            return childAt(t, screenX - w->rect.left, screenY - w->rect.top);
    }
    return 0;
}

bool WindowSystem::insideShape(const Win& w, int32_t x, int32_t y)
{
    if (!w.shaped)
        return true;
    for (const PixelRect& r : w.shape)
        if (windowSystemInside(r, x, y))
            return true;
    return false;
}

bool WindowSystem::setWindowShape(WindowHandle window, const std::vector<PixelRect>* rects)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->shaped = rects != nullptr;
    w->shape = rects ? *rects : std::vector<PixelRect>();
    if (isTopLevel(*w))
        backend_->setShape(window, rects);
    markDirty(window);
    return true;
}

bool WindowSystem::getWindowShape(WindowHandle window, std::vector<PixelRect>& out) const
{
    const Win* w = find(window);
    out = w && w->shaped ? w->shape : std::vector<PixelRect>();
    return w && w->shaped;
}

bool WindowSystem::setDecorated(WindowHandle window, bool decorated)
{
    Win* w = find(window);
    if (!w || !isTopLevel(*w))
        return false;
    w->decorated = decorated;
    backend_->setDecorated(window, decorated);
    return true;
}

bool WindowSystem::isDecorated(WindowHandle window) const
{
    const Win* w = find(window);
    return w && isTopLevel(*w) && w->decorated;
}

// ---- pixels ----

void WindowSystem::markDirty(WindowHandle window)
{
    if (Win* t = find(getTopLevel(window)))
        t->dirty = true;
}

DrawSurface* WindowSystem::getSurface(WindowHandle window)
{
    Win* w = find(window);
    if (!w)
        return nullptr;
    const int32_t width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (!w->surface && width > 0 && height > 0) {
        w->surface = std::make_unique<DrawSurface>(width, height);
        w->surface->fillRect(w->surface->getBounds(), 0xFFFFFF);
    }
    // Whoever takes the surface may draw into it: show it again at the next present.
    markDirty(window);
    return w->surface.get();
}

void WindowSystem::addUpdate(Win& w, WindowHandle handle, const PixelRect& rect)
{
    const PixelRect r = rect.intersected({0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top});
    if (r.isEmpty())
        return;
    for (const PixelRect& u : w.update)
        if (contains(u, r))
            return;
    std::erase_if(w.update, [&r](const PixelRect& u) { return contains(r, u); });
    w.update.push_back(r);
    if (w.update.size() > maxUpdateRects) {
        PixelRect all;
        for (const PixelRect& u : w.update)
            all = united(all, u);
        w.update.assign(1, all);
    }
    if (!w.paintQueued) {
        w.paintQueued = true;
        paintOrder_.push_back(handle);
    }
    wake();
}

bool WindowSystem::invalidate(WindowHandle window, const PixelRect* rect)
{
    Win* w = find(window);
    if (!w)
        return false;
    addUpdate(*w, window, rect ? *rect : getClientRect(window));
    return true;
}

bool WindowSystem::validate(WindowHandle window, const PixelRect* rect)
{
    Win* w = find(window);
    if (!w)
        return false;
    if (!rect) {
        w->update.clear();
        return true;
    }
    // Each remaining rectangle keeps only its parts outside the validated one.
    std::vector<PixelRect> rest;
    for (const PixelRect& u : w->update) {
        const PixelRect cut = u.intersected(*rect);
        if (cut.isEmpty()) {
            rest.push_back(u);
            continue;
        }
        const PixelRect parts[] = {{u.left, u.top, u.right, cut.top},
                                   {u.left, cut.bottom, u.right, u.bottom},
                                   {u.left, cut.top, cut.left, cut.bottom},
                                   {cut.right, cut.top, u.right, cut.bottom}};
        for (const PixelRect& p : parts)
            if (!p.isEmpty())
                rest.push_back(p);
    }
    w->update = std::move(rest);
    return true;
}

PixelRect WindowSystem::getUpdateRect(WindowHandle window) const
{
    PixelRect all;
    if (const Win* w = find(window))
        for (const PixelRect& u : w->update)
            all = united(all, u);
    return all;
}

std::vector<PixelRect> WindowSystem::getUpdateRegion(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->update : std::vector<PixelRect>{};
}

void WindowSystem::composite(WindowHandle window, DrawSurface& target, int32_t ox, int32_t oy,
                             const PixelRect& clip)
{
    Win* w = find(window);
    const PixelRect area = offset(getClientRect(window), ox, oy).intersected(clip);
    if (area.isEmpty())
        return;
    if (w->surface)
        target.bitBlt(offset(w->surface->getBounds(), ox, oy), *w->surface, 0, 0, BlitRop::SrcCopy, &area);
    else
        target.fillRect(area, 0xFFFFFF);
    // Back-most child first, so that front children cover it.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Win* c = find(*it);
        if (c->shown)
            composite(*it, target, ox + c->rect.left, oy + c->rect.top, area);
    }
}

std::unique_ptr<DrawSurface> WindowSystem::readPixels(WindowHandle window)
{
    const PixelRect r = getClientRect(window);
    if (!find(window) || r.isEmpty())
        return nullptr;
    auto out = std::make_unique<DrawSurface>(r.right, r.bottom);
    composite(window, *out, 0, 0, r);
    return out;
}

void WindowSystem::presentAll()
{
    for (WindowHandle t : topLevels_) {
        Win* w = find(t);
        if (!w->dirty || !w->shown)
            continue;
        w->dirty = false;
        if (auto pixels = readPixels(t))
            backend_->present(t, *pixels, pixels->getBounds());
    }
}

void WindowSystem::nativeExposed(WindowHandle topLevel)
{
    markDirty(topLevel);
}

// ---- events ----

void WindowSystem::wake()
{
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    }
}

bool WindowSystem::postEvent(const Event& event)
{
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        if (closed_)
            return false;
        queue_.push_back(event);
        if (!queue_.back().time)
            queue_.back().time = now();
    }
    wake();
    return true;
}

bool WindowSystem::postMessage(WindowHandle window, int32_t message, intptr_t param1, intptr_t param2)
{
    Event e;
    e.type = EventType::User;
    e.window = window;
    e.message = message;
    e.param1 = param1;
    e.param2 = param2;
    return postEvent(e);
}

bool WindowSystem::postEndSession()
{
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        if (closed_)
            return false;
        for (const Event& e : queue_)
            if (e.type == EventType::EndSession)
                return true;
        Event e;
        e.type = EventType::EndSession;
        e.time = now();
        queue_.push_back(e);
    }
    wake();
    return true;
}

intptr_t WindowSystem::dispatch(const Event& event)
{
    if (event.window && !find(event.window))
        return 0;
    if (filter_ && filter_(event))
        return 0;
    return handler_ ? handler_(event) : 0;
}

intptr_t WindowSystem::sendEvent(const Event& event)
{
    if (isMainThread()) {
        Event e = event;
        if (!e.time)
            e.time = now();
        return dispatch(e);
    }
    Sent s;
    s.event = event;
    if (!s.event.time)
        s.event.time = now();
    std::unique_lock<std::mutex> guard(queueLock_);
    if (closed_)
        return 0;
    sent_.push_back(&s);
    wake();
    sentDone_.wait(guard, [&s] { return s.done; });
    return s.result;
}

void WindowSystem::runSent()
{
    for (;;) {
        Sent* s = nullptr;
        {
            std::lock_guard<std::mutex> guard(queueLock_);
            if (sent_.empty())
                return;
            s = sent_.front();
            sent_.pop_front();
        }
        const intptr_t result = dispatch(s->event);
        {
            std::lock_guard<std::mutex> guard(queueLock_);
            s->result = result;
            s->done = true;
        }
        sentDone_.notify_all();
    }
}

void WindowSystem::queueInput(Event event)
{
    if (!event.time)
        event.time = now();
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        // Pointer moves not yet taken are replaced by the newest one, as only the latest position counts.
        if (event.type == EventType::MouseMove && !queue_.empty() && queue_.back().type == EventType::MouseMove &&
            queue_.back().window == event.window)
            queue_.back() = event;
        else
            queue_.push_back(std::move(event));
    }
    wake();
}

bool WindowSystem::takeQueued(Event& out, EventType type, bool remove)
{
    std::lock_guard<std::mutex> guard(queueLock_);
    for (auto it = queue_.begin(); it != queue_.end();) {
        // Events of windows destroyed meanwhile are dropped.
        if (it->window && !find(it->window)) {
            it = queue_.erase(it);
            continue;
        }
        if (type == EventType::Nothing || it->type == type) {
            out = *it;
            if (remove)
                queue_.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool WindowSystem::takePaint(Event& out, EventType type, bool remove)
{
    if (type != EventType::Nothing && type != EventType::Paint)
        return false;
    for (auto it = paintOrder_.begin(); it != paintOrder_.end();) {
        Win* w = find(*it);
        if (!w || w->update.empty()) {
            if (w)
                w->paintQueued = false;
            it = paintOrder_.erase(it);
            continue;
        }
        if (!isVisible(*it)) {
            ++it;
            continue;
        }
        out = Event();
        out.type = EventType::Paint;
        out.window = *it;
        out.time = now();
        out.rect = getUpdateRect(*it);
        out.region = w->update;
        if (remove) {
            // Taking the paint validates the region: the handler draws it now.
            w->update.clear();
            w->paintQueued = false;
            paintOrder_.erase(it);
            markDirty(out.window);
        }
        return true;
    }
    return false;
}

bool WindowSystem::takeTimer(Event& out, EventType type, bool remove)
{
    if (type != EventType::Nothing && type != EventType::Timer)
        return false;
    const uint32_t t = now();
    for (Timer& timer : timers_) {
        if (static_cast<int32_t>(t - timer.due) < 0)
            continue;
        out = Event();
        out.type = EventType::Timer;
        out.window = timer.window;
        out.timerId = timer.id;
        out.time = t;
        // A late timer fires once, not once per missed interval.
        if (remove)
            timer.due = t + timer.interval;
        return true;
    }
    return false;
}

int WindowSystem::timeToNextTimer() const
{
    int best = -1;
    const uint32_t t = now();
    for (const Timer& timer : timers_) {
        const int32_t left = std::max<int32_t>(0, static_cast<int32_t>(timer.due - t));
        if (best < 0 || left < best)
            best = left;
    }
    return best;
}

bool WindowSystem::peekEvent(Event& out, EventType type, bool remove)
{
    if (!isMainThread())
        return false;
    runSent();
    backend_->pump();
    return takeQueued(out, type, remove) || takePaint(out, type, remove) || takeTimer(out, type, remove);
}

bool WindowSystem::hasEvent()
{
    Event ignored;
    return peekEvent(ignored, EventType::Nothing, false);
}

bool WindowSystem::getEvent(Event& out, int timeoutMs)
{
    if (!isMainThread())
        return false;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(std::max(timeoutMs, 0));
    bool asked = false; // whether the display was asked for what has arrived
    for (;;) {
        if (peekEvent(out, EventType::Nothing, true))
            return true;
        presentAll();
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded up: a wait cut down to 0 ms while part of a millisecond remains would return at
            // once, and the caller would spin until its deadline came.
            const auto remaining = deadline - steady_clock::now();
            // Even a wait that is already over asks the display once: a caller that never waits
            // must still see the input that has arrived.
            if (remaining <= steady_clock::duration::zero() && asked)
                return false;
            wait = std::max(0, static_cast<int>(ceil<milliseconds>(remaining).count()));
        }
        asked = true;
        const int timerWait = timeToNextTimer();
        if (timerWait >= 0 && (wait < 0 || timerWait < wait))
            wait = std::max(timerWait, 1);
        backend_->wait(wakeFd_, wait);
        uint64_t drained;
        [[maybe_unused]] ssize_t ignored = ::read(wakeFd_, &drained, sizeof drained);
    }
}

void WindowSystem::cancelEvents(WindowHandle window)
{
    {
        std::lock_guard<std::mutex> guard(queueLock_);
        std::erase_if(queue_, [window](const Event& e) { return e.window == window; });
    }
    if (Win* w = find(window))
        w->update.clear();
}

// ---- timers ----

bool WindowSystem::setTimer(WindowHandle window, uint32_t timerId, uint32_t intervalMs)
{
    if (window && !find(window))
        return false;
    intervalMs = std::max<uint32_t>(intervalMs, 1);
    for (Timer& t : timers_)
        if (t.window == window && t.id == timerId) {
            t.interval = intervalMs;
            t.due = now() + intervalMs;
            return true;
        }
    timers_.push_back({window, timerId, intervalMs, now() + intervalMs});
    wake();
    return true;
}

bool WindowSystem::killTimer(WindowHandle window, uint32_t timerId)
{
    return std::erase_if(timers_, [=](const Timer& t) { return t.window == window && t.id == timerId; }) > 0;
}

// ---- input state ----

bool WindowSystem::setCapture(WindowHandle window)
{
    if (!find(window))
        return false;
    if (capture_ && capture_ != window) {
        Event e;
        e.type = EventType::CaptureLost;
        e.window = capture_;
        queueInput(e);
    }
    capture_ = window;
    return true;
}

void WindowSystem::releaseCapture()
{
    if (!capture_)
        return;
    Event e;
    e.type = EventType::CaptureLost;
    e.window = capture_;
    capture_ = 0;
    queueInput(e);
    updateHoverCursor();
}

bool WindowSystem::setFocus(WindowHandle window)
{
    if (window == 0) {
        focus_ = 0;
        return true;
    }
    if (!find(window))
        return false;
    const WindowHandle top = getTopLevel(window);
    focus_ = window;
    if (top != active_ && getKind(top) != WindowKind::Popup)
        setActive(top);
    return true;
}

bool WindowSystem::setActive(WindowHandle topLevel)
{
    Win* w = find(topLevel);
    if (!w || w->parent)
        return false;
    if (active_ != topLevel) {
        nativeActivated(topLevel, true);
        backend_->setInputFocus(topLevel);
    }
    bringToTop(topLevel);
    return true;
}

void WindowSystem::nativeActivated(WindowHandle topLevel, bool active)
{
    if (!find(topLevel))
        return;
    if (active == (active_ == topLevel))
        return;
    Event e;
    if (active_) {
        e.type = EventType::Deactivate;
        e.window = active_;
        queueInput(e);
    }
    active_ = active ? topLevel : 0;
    if (active) {
        if (!focus_ || getTopLevel(focus_) != topLevel)
            focus_ = topLevel;
        e.type = EventType::Activate;
        e.window = topLevel;
        queueInput(e);
    }
}

bool WindowSystem::setCursor(WindowHandle window, PointerShape shape)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->cursor = shape;
    w->cursorPicture.reset();
    updateHoverCursor();
    return true;
}

bool WindowSystem::setCursorPicture(WindowHandle window, std::shared_ptr<const CursorPicture> picture)
{
    Win* w = find(window);
    if (!w)
        return false;
    w->cursor = picture ? PointerShape::Picture : PointerShape::Arrow;
    w->cursorPicture = std::move(picture);
    updateHoverCursor();
    return true;
}

PointerShape WindowSystem::getCursor(WindowHandle window) const
{
    const Win* w = find(window);
    return w ? w->cursor : PointerShape::Arrow;
}

void WindowSystem::updateHoverCursor()
{
    const WindowHandle over = capture_ ? capture_ : windowFromPoint(pointerX_, pointerY_);
    const PointerShape shape = over ? find(over)->cursor : PointerShape::Arrow;
    if (over && shape == PointerShape::Picture)
        backend_->setCursorPicture(getTopLevel(over), find(over)->cursorPicture);
    else if (over)
        backend_->setCursor(getTopLevel(over), shape);
    shownCursor_ = shape;
}

void WindowSystem::getPointer(int32_t& screenX, int32_t& screenY) const
{
    if (backend_->queryPointer(screenX, screenY))
        return;
    screenX = pointerX_;
    screenY = pointerY_;
}

bool WindowSystem::setPointer(int32_t screenX, int32_t screenY)
{
    backend_->warpPointer(screenX, screenY);
    if (headless()) {
        RawInput in;
        in.screenX = screenX;
        in.screenY = screenY;
        deliverInput(in);
    }
    return true;
}

bool WindowSystem::isKeyDown(uint8_t keyCode) const
{
    return keyCode && std::find(keysDown_.begin(), keysDown_.end(), keyCode) != keysDown_.end();
}

std::vector<MonitorInfo> WindowSystem::getMonitors()
{
    std::vector<MonitorInfo> list = backend_->monitors();
    if (list.empty()) {
        MonitorInfo m;
        m.bounds = m.workArea = {0, 0, 1024, 768};
        m.primary = true;
        list.push_back(m);
    }
    return list;
}

// ---- input routing ----

bool WindowSystem::inputBlockedByModal(WindowHandle window) const
{
    // While a modal window is shown, only it, the windows it owns (its menus, its own dialogs) and
    // popups get input.
    const WindowHandle top = getTopLevel(window);
    if (getKind(top) == WindowKind::Popup)
        return false;
    for (WindowHandle t : topLevels_) {
        const Win* m = find(t);
        if (m->kind != WindowKind::Modal || !m->shown)
            continue;
        for (WindowHandle o = top; o; o = getOwner(o))
            if (o == t)
                return false;
        return true;
    }
    return false;
}

int32_t WindowSystem::getButtonsNow()
{
    if (!isMainThread())
        return buttons_;
    backend_->pump();
    // Asked only while a button counts as held: the answer can only end a press.
    if (buttons_ != 0) {
        const int32_t held = backend_->queryButtons();
        if (held >= 0)
            buttons_ &= held;
    }
    return buttons_;
}

void WindowSystem::deliverInput(const RawInput& in)
{
    if (in.modifiers >= 0)
        modifiers_ = in.modifiers;
    Event e;
    e.time = now();
    e.modifiers = modifiers_;
    if (in.kind == RawInput::Kind::KeyDown || in.kind == RawInput::Kind::KeyUp) {
        const bool down = in.kind == RawInput::Kind::KeyDown;
        e.keySym = in.keySym;
        e.keyCode = keyCodeFromKeySym(in.keySym);
        e.character = characterFromKeySym(in.keySym);
        if (e.keyCode) {
            std::erase(keysDown_, e.keyCode);
            if (down)
                keysDown_.push_back(e.keyCode);
        }
        if (in.modifiers < 0) {
            const int32_t bit = e.keyCode == 54 ? ModShift : e.keyCode == 55 ? ModCtrl : e.keyCode == 56 ? ModAlt : 0;
            modifiers_ = down ? (modifiers_ | bit) : (modifiers_ & ~bit);
        }
        e.modifiers = modifiers_;
        const WindowHandle target = focus_ && find(focus_) ? focus_ : active_;
        if (!target || !isEnabled(getTopLevel(target)) || inputBlockedByModal(target))
            return;
        e.type = down ? EventType::KeyDown : EventType::KeyUp;
        e.window = target;
        queueInput(e);
        return;
    }

    const bool buttonChange = in.kind == RawInput::Kind::ButtonDown || in.kind == RawInput::Kind::ButtonUp;
    if (buttonChange && in.button != ButtonLeft && in.button != ButtonMiddle && in.button != ButtonRight)
        return;
    pointerX_ = in.screenX;
    pointerY_ = in.screenY;
    if (in.kind == RawInput::Kind::ButtonDown)
        ++presses_;
    if (in.kind == RawInput::Kind::ButtonDown)
        buttons_ |= in.button;
    else if (in.kind == RawInput::Kind::ButtonUp)
        buttons_ &= ~in.button;

    WindowHandle target = capture_;
    if (target && !find(target))
        target = capture_ = 0;
    if (!target) {
        const Win* t = in.topLevel ? find(in.topLevel) : nullptr;
        target = t && t->shown && windowSystemInside(t->rect, in.screenX, in.screenY)
                     ? childAt(in.topLevel, in.screenX - t->rect.left, in.screenY - t->rect.top)
                     : windowFromPoint(in.screenX, in.screenY);
    }
    updateHoverCursor();
    if (!target)
        return;
    // Disabled windows, and windows behind a modal one, do not get the pointer.
    for (WindowHandle w = target; w; w = getParent(w))
        if (!isEnabled(w))
            return;
    if (target != capture_ && inputBlockedByModal(target))
        return;

    e.window = target;
    e.screenX = in.screenX;
    e.screenY = in.screenY;
    e.x = in.screenX;
    e.y = in.screenY;
    screenToClient(target, e.x, e.y);
    e.buttons = buttons_;
    switch (in.kind) {
    case RawInput::Kind::Move:
        e.type = EventType::MouseMove;
        break;
    case RawInput::Kind::ButtonDown:
        e.type = EventType::MouseDown;
        e.button = in.button;
        {
            // A click activates its top-level window (popups never take the activation).
            const WindowHandle top = getTopLevel(target);
            if (top != active_ && getKind(top) != WindowKind::Popup)
                setActive(top);
        }
        break;
    case RawInput::Kind::ButtonUp:
        e.type = EventType::MouseUp;
        e.button = in.button;
        break;
    default:
        e.type = EventType::MouseWheel;
        e.wheelDelta = in.wheelDelta;
        break;
    }
    queueInput(e);
}

void WindowSystem::nativeMoved(WindowHandle topLevel, const PixelRect& rect)
{
    Win* w = find(topLevel);
    if (!w || w->parent)
        return;
    const bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    const bool sized = rect.right - rect.left != w->rect.right - w->rect.left ||
                       rect.bottom - rect.top != w->rect.bottom - w->rect.top;
    // Only noted, never asked of the display again: the report may be older than a move we asked for
    // that a window manager has not carried out yet, and asking for its place again would undo that
    // move (a panel placed at the right edge ended where the manager had first put it).
    if (moved || sized)
        (void)takeRect(topLevel, rect);
}

void WindowSystem::nativeCloseRequest(WindowHandle topLevel)
{
    if (!find(topLevel))
        return;
    Event e;
    e.type = EventType::Close;
    e.window = topLevel;
    queueInput(e);
}

void WindowSystem::nativeDrop(WindowHandle topLevel, DropData data, int32_t screenX, int32_t screenY)
{
    if (!find(topLevel))
        return;
    Event e;
    e.type = EventType::Drop;
    e.window = topLevel;
    e.screenX = screenX;
    e.screenY = screenY;
    e.drop = std::make_shared<const DropData>(std::move(data));
    queueInput(e);
}

} // namespace platform

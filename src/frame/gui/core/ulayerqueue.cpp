// The controller's queue over the window layer.
#include "frame/gui/core/ulayerqueue.h"

#include <algorithm>

#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowproc.h"

using platform::EventType;

ULayerQueue::ULayerQueue(platform::WindowSystem& system, Clock clock) : system_(system), clock_(std::move(clock)) {}

UNativeMessage ULayerQueue::translate(const platform::Event& event)
{
    UNativeMessage m;
    switch (event.type) {
    case EventType::MouseMove: m.kind = UNativeMessage::kMouseMove; break;
    case EventType::MouseDown: m.kind = UNativeMessage::kMouseDown; break;
    case EventType::MouseUp: m.kind = UNativeMessage::kMouseUp; break;
    case EventType::MouseWheel: m.kind = UNativeMessage::kMouseWheel; break;
    case EventType::KeyDown: m.kind = UNativeMessage::kKeyDown; break;
    case EventType::KeyUp: m.kind = UNativeMessage::kKeyUp; break;
    case EventType::Timer: m.kind = UNativeMessage::kTimer; break;
    case EventType::Paint: m.kind = UNativeMessage::kPaint; break;
    case EventType::Close: m.kind = UNativeMessage::kClose; break;
    case EventType::Activate: m.kind = UNativeMessage::kActivate; break;
    case EventType::Deactivate: m.kind = UNativeMessage::kDeactivate; break;
    case EventType::EndSession: m.kind = UNativeMessage::kEndSession; break;
    default: m.kind = UNativeMessage::kOther; break;
    }
    // The framework window of the event's window, or of the nearest parent that has one. The layer
    // keeps window handles only; the handle table turns them into windows that still exist.
    for (platform::WindowHandle h = event.window; h && !m.window; h = system_.getParent(h))
        m.window = UWindow::fromHandle(static_cast<intptr_t>(system_.getUserData(h)));
    // The frame and its client area are the program's own windows even though no framework window
    // stands for them: their keys (typed while a dialog or document window has no layer focus of its
    // own) go through the program's key routing, never out as a foreign window's.
    const platform::WindowHandle client =
        UWindow::getLayer() == &system_ ? static_cast<platform::WindowHandle>(UWindow::getLayerClient()) : 0;
    const bool frameOwn = !m.window && client && event.window &&
                          system_.getTopLevel(event.window) == system_.getTopLevel(client);
    m.visible = system_.isVisible(event.window) && !frameOwn;
    m.time = clock_();
    m.where = UPoint(event.screenX, event.screenY);
    m.button = event.button;
    if (m.kind >= UNativeMessage::kMouseMove && m.kind <= UNativeMessage::kKeyUp)
        m.modifiers = event.modifiers & 0x7;
    m.wheelDelta = event.wheelDelta;
    m.keySym = event.keySym;
    m.timerId = static_cast<int32_t>(event.timerId);
    m.serial = ++lastSerial_;
    // A message is dispatched right after it was taken or never (dropped, or handled as a key):
    // older events are let go.
    while (!taken_.empty() && taken_.begin()->first + kKeptEvents < m.serial)
        taken_.erase(taken_.begin());
    taken_[m.serial] = event;
    return m;
}

bool ULayerQueue::waitMessage(UNativeMessage& out, int64_t deadline)
{
    const int64_t wait = std::max<int64_t>(0, deadline - clock_());
    platform::Event event;
    if (!system_.getEvent(event, static_cast<int>(std::min<int64_t>(wait, 1000))))
        return false;
    out = translate(event);
    return true;
}

bool ULayerQueue::takeMessage(UNativeMessage& out)
{
    platform::Event event;
    if (!system_.getEvent(event, 0))
        return false;
    out = translate(event);
    return true;
}

bool ULayerQueue::hasMessage() const { return system_.hasEvent(); }

void ULayerQueue::dispatch(const UNativeMessage& message)
{
    const auto found = taken_.find(message.serial);
    if (found == taken_.end())
        return;
    const platform::Event event = found->second;
    taken_.erase(found);
    // Framework windows first go through the window procedure; the layer's handler does the rest.
    if (message.window && UWindowProc::handle(message) != UWindowProc::kDefault)
        return;
    system_.dispatch(event);
}

void ULayerQueue::showCursor(int32_t shape)
{
    const auto pointer = static_cast<platform::PointerShape>(shape);
    std::vector<platform::WindowHandle> pending = system_.getTopLevels();
    while (!pending.empty()) {
        const platform::WindowHandle window = pending.back();
        pending.pop_back();
        system_.setCursor(window, pointer);
        for (platform::WindowHandle child : system_.getChildren(window))
            pending.push_back(child);
    }
}

void ULayerQueue::showCursorPicture(const std::shared_ptr<const platform::CursorPicture>& picture)
{
    std::vector<platform::WindowHandle> pending = system_.getTopLevels();
    while (!pending.empty()) {
        const platform::WindowHandle window = pending.back();
        pending.pop_back();
        system_.setCursorPicture(window, picture);
        for (platform::WindowHandle child : system_.getChildren(window))
            pending.push_back(child);
    }
}

UPoint ULayerQueue::getMousePositionNow() const
{
    int32_t x = 0, y = 0;
    system_.getPointer(x, y);
    return UPoint(x, y);
}

bool ULayerQueue::isKeyHeld(uint32_t keySym) const
{
    const uint8_t code = UKeyTable::codeFor(keySym);
    return code != 0 && system_.isKeyDown(code);
}

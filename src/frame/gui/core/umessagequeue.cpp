// The message queue without a display.
#include "frame/gui/core/umessagequeue.h"

#include <chrono>

UMessageQueue::UMessageQueue(Clock clock) : clock_(std::move(clock)) {}

void UMessageQueue::noteInput(const UNativeMessage& message)
{
    if (message.synthetic)
        return;
    switch (message.kind) {
    case UNativeMessage::kKeyDown: heldKeys_.insert(message.keySym); break;
    case UNativeMessage::kKeyUp: heldKeys_.erase(message.keySym); break;
    case UNativeMessage::kMouseDown:
    case UNativeMessage::kDoubleClick:
        buttons_ |= message.button;
        mouse_ = message.where;
        break;
    case UNativeMessage::kMouseUp:
        buttons_ &= ~message.button;
        mouse_ = message.where;
        break;
    case UNativeMessage::kMouseMove:
    case UNativeMessage::kMouseWheel: mouse_ = message.where; break;
    default: break;
    }
}

void UMessageQueue::post(const UNativeMessage& message)
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        noteInput(message);
        messages_.push_back(message);
    }
    arrived_.notify_one();
}

bool UMessageQueue::takeMessage(UNativeMessage& out)
{
    std::lock_guard<std::mutex> hold(mutex_);
    if (messages_.empty())
        return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

bool UMessageQueue::waitMessage(UNativeMessage& out, int64_t deadline)
{
    std::unique_lock<std::mutex> hold(mutex_);
    ++wakes_;
    const int64_t wait = deadline - clock_();
    if (messages_.empty() && !woken_ && wait > 0)
        arrived_.wait_for(hold, std::chrono::milliseconds(wait), [this] { return !messages_.empty() || woken_; });
    woken_ = false;
    if (messages_.empty())
        return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

bool UMessageQueue::hasMessage() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return !messages_.empty();
}

void UMessageQueue::dispatch(const UNativeMessage& message)
{
    if (procedure_)
        procedure_(message);
}

void UMessageQueue::wake()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        woken_ = true;
    }
    arrived_.notify_one();
}

int32_t UMessageQueue::getModifiersNow() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    const auto held = [this](uint32_t a, uint32_t b) { return heldKeys_.count(a) || heldKeys_.count(b); };
    int32_t bits = 0;
    if (held(0xffe1, 0xffe2))
        bits |= 1;
    if (held(0xffe9, 0xffea))
        bits |= 2;
    if (held(0xffe3, 0xffe4))
        bits |= 4;
    if (held(0xffe7, 0xffe8))
        bits |= 8;
    return bits;
}

int32_t UMessageQueue::getMouseButtonsNow() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return buttons_;
}

UPoint UMessageQueue::getMousePositionNow() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return mouse_;
}

void UMessageQueue::setMousePositionNow(const UPoint& where)
{
    std::lock_guard<std::mutex> hold(mutex_);
    mouse_ = where;
}

bool UMessageQueue::isKeyHeld(uint32_t keySym) const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return heldKeys_.count(keySym) != 0;
}

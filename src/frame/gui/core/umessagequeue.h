// UMessageQueue: a message queue without a display, into which tests and benchmarks put messages as
// the window system would, and whose input state (keys, buttons, mouse) follows what was put in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "frame/gui/core/unativemessage.h"

// Owned by the test or benchmark that runs the controller on it. Messages are put and taken on the
// main thread; wake and post may come from any thread.
class UMessageQueue : public UMessageSource {
public:
    using Clock = std::function<int64_t()>;
    using Procedure = std::function<void(const UNativeMessage&)>;

    // The clock measures the waits' deadlines (the controller's clock).
    explicit UMessageQueue(Clock clock);

    // Appends a message, as the user's devices would make it: key and button messages change the
    // held keys and buttons, mouse messages the mouse position (synthetic ones change nothing).
    void post(const UNativeMessage& message);
    // The window procedure that dispatched messages reach; without one they are dropped.
    void setProcedure(Procedure procedure) { procedure_ = std::move(procedure); }
    // How many times waitMessage returned; the benchmark counts the loop's wake-ups with it.
    int64_t getWakeCount() const { return wakes_; }

    bool waitMessage(UNativeMessage& out, int64_t deadline) override;
    bool takeMessage(UNativeMessage& out) override;
    bool hasMessage() const override;
    void dispatch(const UNativeMessage& message) override;
    void wake() override;

    int32_t getModifiersNow() const override;
    int32_t getMouseButtonsNow() const override;
    UPoint getMousePositionNow() const override;
    bool isKeyHeld(uint32_t keySym) const override;
    void setMousePositionNow(const UPoint& where);

private:
    void noteInput(const UNativeMessage& message);

    Clock clock_;
    Procedure procedure_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<UNativeMessage> messages_;
    bool woken_ = false;
    int64_t wakes_ = 0;
    std::set<uint32_t> heldKeys_;
    int32_t buttons_ = 0;
    UPoint mouse_;
};

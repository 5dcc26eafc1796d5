// UTimer, the handle of a periodic timer whose ticks reach its owner on the main thread as
// message 1001 with the attribute "Timer".
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fmessageids.h"

class UController;

// Made running by UController::startTimer and owned by the caller until UTimer::stop, which also
// ends the object. The owner is not owned; it stops its timers before it goes. Main thread.
class UTimer : public CmObject {
    OX_CLASS(UTimer, CmObject)
public:
    static constexpr int32_t kTickMessage = FMessageId::kTimerTick;

    // Made by name: no owner, tag 0, period 50, not running.
    UTimer() = default;
    UTimer(CmObject* owner, int32_t tag, int32_t period) : owner_(owner), tag_(tag), period_(period) {}
    UTimer(const UTimer& other) = default; // the four fields
    UTimer& operator=(const UTimer&) = delete;

    // Hands the timer to the controller, which stops it and releases it; do not use it afterwards.
    void stop();
    bool isRunning() const { return timerId_ != 0; }

    CmObject* getOwner() const { return owner_; }
    int32_t getTag() const { return tag_; }
    int32_t getPeriod() const { return period_; }
    uint32_t getTimerId() const { return timerId_; }

    // A timer handles nothing itself.
    int32_t handleMessage(FMessage& message) override;

private:
    friend class UController; // sets the native id when it starts and forgets the timer
    CmObject* owner_ = nullptr;
    int32_t tag_ = 0;
    int32_t period_ = 50;
    uint32_t timerId_ = 0; // the native timer's id while it runs
};

// A transport timer that ticks only when the test moves it on: its clock time goes forward by
// exactly the 20 ms steps asked for however busy the machine is, so what the transport's clients
// send in that time can be counted exactly.
#pragma once

#include "transport/tclock.h"
#include "transport/ttimer.h"

class ManualTimer : public TTimer {
public:
    bool setTarget(TClock* target) override
    {
        target_ = target;
        return TTimer::setTarget(target);
    }
    bool start() override { return true; } // no thread: advance ticks
    bool stop() override { return true; }
    double getClockTime() const override { return now_; }

    // Moves the clock time on by the seconds in 20 ms steps, ticking the clock after each.
    void advance(double seconds)
    {
        const double step = kTickMilliseconds / 1000.0;
        for (double passed = 0.0; passed + step / 2 < seconds; passed += step) {
            now_ += step;
            if (target_)
                target_->tick();
        }
    }

private:
    TClock* target_ = nullptr;
    double now_ = 0.0;
};

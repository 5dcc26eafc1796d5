// UController: the platform controller, the one object that runs the main thread's idle step
// (timer ticks, posted messages, deferred change notifications) and the program's timers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/upoint.h"

class UTimer;
class UView;
struct UKeyCode;

// Exactly one exists, created by the application on the main thread and owned by it; its
// constructor makes it the process-wide controller. Every operation runs on the main thread.
//
// Until the window system comes, timers are checked in the idle step against a monotonic clock of
// milliseconds; tests hand in a clock of their own.
class UController : public CmObject {
    OX_ABSTRACT_CLASS(UController, CmObject) // clone traps: there is only one controller
public:
    using Clock = std::function<int64_t()>;

    explicit UController(int32_t singleWindowMode = 0);
    // Timers still running stop ticking; their handles stay with their owners (stop releases them).
    ~UController() override;
    UController(const UController&) = delete;
    UController& operator=(const UController&) = delete;

    // The process-wide controller, or null while none exists.
    static UController* get();

    // The idle step, run every 10 ms and by nested loops: ticks the timers that are due, then
    // delivers the posted messages and then the deferred change notifications. Returns at once
    // while suspended. True.
    bool idle();
    // Suspends (true) or resumes the idle step; returns the previous state.
    bool setIdleSuspended(bool suspended);

    // A new running timer (owned by the caller until UTimer::stop) whose ticks go to the owner
    // every period milliseconds (at least 10), first one period from now.
    UTimer* startTimer(CmObject* owner, int32_t tag, int32_t period);
    // Stops the timer when it runs, then releases it. Null is ignored.
    void stopTimer(UTimer* timer);
    // Sends message 1001 with the attribute "Timer" (the timer, not owned) to the timer's owner;
    // nothing without a timer or an owner.
    void dispatchTimer(UTimer* timer);

    // The clock timers are measured with; by default the monotonic clock. Set it before starting
    // timers.
    void setClock(Clock clock);
    int64_t now() const;
    // Milliseconds as a 32-bit tick count that wraps: the controller's clock, or the monotonic clock
    // while no controller exists. Compare two ticks by their signed difference.
    static int32_t getTicks();

    // The application object: the receiver of last resort of requests and of edit-menu refreshes.
    // Not retained; the application sets itself and clears itself before it dies. Null until set.
    CmObject* getApplication() const { return application_; }
    void setApplication(CmObject* application) { application_ = application; }

    // Keyboard focus: one view of the program. Not retained: a view forgets itself when it dies.
    UView* getFocusView() const { return focusView_; }
    // The old view loses the focus, then the new one gains it (each also shows or removes its mark
    // unless its drawing is deferred). A null view, or one outside any window, changes nothing.
    bool setFocusView(UView* view);
    // Tab and Shift+Tab: the next (previous) view that can take the focus, climbing out of the
    // focus view's containers and wrapping round in its window. True when the focus moved.
    bool moveFocus(bool forward);
    // Tab moves the focus forward, Shift+Tab backward; any other key, or one with Alt, Ctrl or Meta,
    // is not a focus key (false).
    bool handleFocusKeys(const UKeyCode& key);

    // Input state recorded by the window layer: the button of the last press (1 left, 2 middle,
    // 4 right), the mouse position on the screen and the buttons held now.
    int32_t getClickButton() const { return clickButton_; }
    void setClickButton(int32_t button) { clickButton_ = button; }
    const UPoint& getMousePosition() const { return mousePosition_; }
    int32_t getMouseButtons() const { return mouseButtons_; }
    void setMouseState(const UPoint& screenPosition, int32_t buttons);

    // Views whose onIdle the idle step calls; registering twice keeps one entry.
    void setViewIdle(UView* view, bool wantsIdle);
    // Objects that receive message 1000 on every idle step; registering twice keeps one entry. Not
    // retained: a listener removes itself before it dies.
    void addIdleListener(CmObject* listener);
    void removeIdleListener(CmObject* listener);
    // Drops every reference to a view that is being destroyed (focus, idle registration).
    void forgetView(UView* view);
    // Runs the pending work at once, so that a change is shown while a mouse loop holds the thread.
    void flushPaintAndTimers() { idle(); }

private:
    struct RunningTimer {
        UTimer* timer;
        uint32_t id;      // tells a timer from a later one made at the same address
        int32_t interval; // milliseconds, at least kMinimumInterval
        int64_t due;
    };
    static constexpr int32_t kMinimumInterval = 10;

    // Ticks each timer whose time has come, once even when it is late by several periods.
    void dispatchDueTimers();
    RunningTimer* findRunning(const UTimer* timer, uint32_t id);

    int32_t singleWindowMode_ = 0;
    bool idleBusy_ = false;
    Clock clock_;
    CmObject* application_ = nullptr;
    std::vector<RunningTimer> timers_;
    UView* focusView_ = nullptr;
    int32_t clickButton_ = 0;
    UPoint mousePosition_;
    int32_t mouseButtons_ = 0;
    std::vector<UView*> idleViews_;
    std::vector<CmObject*> idleListeners_;
    uint32_t lastTimerId_ = 1; // 1 stands for the idle timer; UTimers get 2, 3, ...
};

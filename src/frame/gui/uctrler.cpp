// The platform controller's idle step and its timers.
#include "frame/gui/uctrler.h"

#include <algorithm>
#include <chrono>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/ukeycode.h"
#include "frame/gui/utimer.h"
#include "frame/gui/uview.h"

OX_REGISTER_CLASS(UController, 0)

namespace {
UController* gController = nullptr;

int64_t monotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

UController::UController(int32_t singleWindowMode) : singleWindowMode_(singleWindowMode), clock_(monotonicMilliseconds)
{
    gController = this;
}

UController::~UController()
{
    for (RunningTimer& running : timers_)
        running.timer->timerId_ = 0;
    if (gController == this)
        gController = nullptr;
}

UController* UController::get() { return gController; }

bool UController::idle()
{
    if (idleBusy_)
        return true;
    // Each step below runs outside any busy section: handlers may run nested loops that call the
    // idle step again.
    dispatchDueTimers();
    FMessenger::dispatchMessages();
    FDependencies::flushDeferred(nullptr);
    // A view may unregister itself, or others, from its onIdle.
    const std::vector<UView*> idleViews = idleViews_;
    for (UView* view : idleViews)
        if (std::find(idleViews_.begin(), idleViews_.end(), view) != idleViews_.end())
            view->onIdle();
    const std::vector<CmObject*> listeners = idleListeners_;
    for (CmObject* listener : listeners)
        if (std::find(idleListeners_.begin(), idleListeners_.end(), listener) != idleListeners_.end()) {
            FMessage tick(1000);
            listener->handleMessage(tick);
        }
    return true;
}

void UController::addIdleListener(CmObject* listener)
{
    if (listener && std::find(idleListeners_.begin(), idleListeners_.end(), listener) == idleListeners_.end())
        idleListeners_.push_back(listener);
}

void UController::removeIdleListener(CmObject* listener)
{
    idleListeners_.erase(std::remove(idleListeners_.begin(), idleListeners_.end(), listener), idleListeners_.end());
}

bool UController::setIdleSuspended(bool suspended)
{
    const bool previous = idleBusy_;
    idleBusy_ = suspended;
    return previous;
}

// Timers -----------------------------------------------------------------------------------------

void UController::setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(monotonicMilliseconds); }

int64_t UController::now() const { return clock_(); }

int32_t UController::getTicks()
{
    const int64_t milliseconds = gController ? gController->now() : monotonicMilliseconds();
    return static_cast<int32_t>(static_cast<uint32_t>(milliseconds)); // wraps like a tick count
}

UTimer* UController::startTimer(CmObject* owner, int32_t tag, int32_t period)
{
    auto* timer = new UTimer(owner, tag, period);
    if (++lastTimerId_ == 0) // after a wrap, skip 0 (not running) and 1 (the idle timer)
        lastTimerId_ = 2;
    const int32_t interval = std::max(period, kMinimumInterval);
    timers_.push_back(RunningTimer{timer, lastTimerId_, interval, now() + interval});
    timer->timerId_ = lastTimerId_;
    return timer;
}

void UController::stopTimer(UTimer* timer)
{
    if (!timer)
        return;
    if (timer->timerId_ != 0) {
        std::erase_if(timers_, [timer](const RunningTimer& running) { return running.timer == timer; });
        timer->timerId_ = 0;
    }
    timer->release();
}

void UController::dispatchTimer(UTimer* timer)
{
    if (!timer || !timer->getOwner())
        return;
    FSharedPtr<FMessage> tick(new FMessage(UTimer::kTickMessage));
    tick->setObject("Timer", timer, false);
    timer->getOwner()->handleMessage(*tick);
}

UController::RunningTimer* UController::findRunning(const UTimer* timer, uint32_t id)
{
    for (RunningTimer& running : timers_)
        if (running.timer == timer && running.id == id)
            return &running;
    return nullptr;
}

void UController::dispatchDueTimers()
{
    if (timers_.empty())
        return;
    const int64_t time = now();
    // Handlers may start and stop timers (their own too), so the due ones are noted first and each
    // is looked up again before its tick.
    std::vector<RunningTimer> due;
    for (const RunningTimer& running : timers_)
        if (running.due <= time)
            due.push_back(running);
    for (const RunningTimer& noted : due) {
        RunningTimer* running = findRunning(noted.timer, noted.id);
        if (!running)
            continue;
        running->due += running->interval;
        if (running->due <= time)
            running->due = time + running->interval; // late by more than a period: one tick only
        dispatchTimer(noted.timer);
    }
}

// Focus and input state ---------------------------------------------------------------------------

namespace {
bool canTakeFocus(UView* view, void*) { return view->canTakeFocus(); }
} // namespace

bool UController::setFocusView(UView* view)
{
    if (!view || !view->getWindow())
        return false;
    if (view == focusView_)
        return true;
    if (UView* old = focusView_) {
        focusView_ = nullptr;
        if (!old->isDrawingDeferred())
            old->showFocus(false);
        old->onFocusLost();
    }
    focusView_ = view;
    view->onFocusGained();
    if (!view->isDrawingDeferred())
        view->showFocus(true);
    return true;
}

bool UController::moveFocus(bool forward)
{
    UView* focus = focusView_;
    if (!focus)
        return false;
    UView* candidate = nullptr;
    UView* current = focus;
    for (UView* container = focus->getParent(); container && !candidate; container = container->getParent()) {
        candidate = forward ? container->findViewAfter(canTakeFocus, nullptr, current)
                            : container->findViewBefore(canTakeFocus, nullptr, current);
        current = container;
    }
    if (!candidate) {
        UView* window = focus->getWindow();
        if (!window)
            return false;
        candidate = forward ? window->findView(canTakeFocus, nullptr) : window->findViewBackward(canTakeFocus, nullptr);
    }
    if (!candidate || candidate == focus)
        return false;
    return setFocusView(candidate);
}

bool UController::handleFocusKeys(const UKeyCode& key)
{
    if (key.modifiers & (UKeyCode::kAlt | UKeyCode::kCtrl | 0x8))
        return false;
    if (key.code != UKeyCode::kTab)
        return false;
    return moveFocus((key.modifiers & UKeyCode::kShift) == 0);
}

void UController::setMouseState(const UPoint& screenPosition, int32_t buttons)
{
    mousePosition_ = screenPosition;
    mouseButtons_ = buttons;
}

void UController::setViewIdle(UView* view, bool wantsIdle)
{
    if (!view)
        return;
    const auto found = std::find(idleViews_.begin(), idleViews_.end(), view);
    if (wantsIdle && found == idleViews_.end())
        idleViews_.push_back(view);
    else if (!wantsIdle && found != idleViews_.end())
        idleViews_.erase(found);
}

void UController::forgetView(UView* view)
{
    if (focusView_ == view)
        focusView_ = nullptr;
    setViewIdle(view, false);
}

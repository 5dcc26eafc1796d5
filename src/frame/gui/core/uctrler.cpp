// The platform controller: the message loop, the idle step, key routing, modal loops, the release
// queue, the quit protocol and the timers.
#include "frame/gui/core/uctrler.h"

#include <algorithm>
#include <exception>
#include <chrono>
#include <thread>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ucolorspace.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/utimer.h"
#include "frame/gui/core/uview.h"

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
    lastActivity_ = now(); // a program counts as busy for its first second
    gController = this;
    FMainLoop::install(this);
    colorSpace_ = new UColorSpace;
}

UController::~UController()
{
    releaseDeferred();
    setMenuBar(nullptr);
    for (RunningTimer& running : timers_)
        running.timer->timerId_ = 0;
    cursor_.reset();
    FMainLoop::uninstall(this);
    if (gController == this)
        gController = nullptr;
    delete colorSpace_;
}

UController* UController::get() { return gController; }

bool UController::isQuitting() { return gController && gController->quitRequested_; }

// The loop -----------------------------------------------------------------------------------------

void UController::run(CmObject* application)
{
    if (application)
        application_ = application;
    for (;;) {
        while (processMessage()) {
        }
        // Every quit, the end of the desktop session included, asks the application first, so that
        // it can offer to save; then every window may still refuse to close.
        if (quitRequested_ && !closing_) {
            // The application's questions (save the changes?) run their own loops, which must not
            // see the request they answer as a new one.
            quitRequested_ = false;
            if (site_->applicationCanQuit()) {
                closing_ = true;
                quitRequested_ = site_->closeAllWindows();
                closing_ = false;
            }
        }
        if (quitRequested_)
            break;
    }
    while (releaseDeferred()) {
    }
}

int64_t UController::nextDeadline() const
{
    int64_t deadline = nextIdleDue_;
    for (const RunningTimer& running : timers_)
        deadline = std::min(deadline, running.due);
    return deadline;
}

bool UController::processMessage()
{
    UNativeMessage message;
    // The loop sleeps in the queue until a message comes or the next idle step or timer is due; it
    // never polls.
    const int64_t deadline = nextDeadline();
    bool got = false;
    if (source_) {
        got = source_->waitMessage(message, deadline);
    } else {
        const int64_t wait = deadline - now();
        if (wait > 0)
            sleep(static_cast<int32_t>(std::min<int64_t>(wait, kIdleInterval)));
    }
    try {
        if (got && message.kind != UNativeMessage::kTimer) {
            lastActivity_ = now();
            // Out of a quiet spell the next idle step is due as soon as a busy one would be.
            nextIdleDue_ = std::min(nextIdleDue_, lastActivity_ + kIdleInterval);
        }
        if (got)
            handleNativeMessage(message);
        // The frame timer: due steps run even while messages keep coming.
        if (now() >= nextIdleDue_)
            idle();
        else if (!timers_.empty() && now() >= nextDeadline())
            dispatchDueTimers();
        afterMessage();
    } catch (const std::exception& failure) {
        // A failing handler ends only the message it was handling; a capture it left is let go.
        fLog(FLog::kMessages, "A message handler failed: %s", failure.what());
        mouseCaptured_ = false;
    } catch (...) {
        fLog(FLog::kMessages, "A message handler failed with an unknown exception");
        mouseCaptured_ = false;
    }
    return !quitRequested_;
}

bool UController::hasMessage() const { return source_ && source_->hasMessage(); }

bool UController::processOneMessage()
{
    UNativeMessage message;
    if (source_ && source_->takeMessage(message)) {
        handleNativeMessage(message);
        afterMessage();
    } else {
        FMessenger::dispatchMessages();
        FDependencies::flushDeferred(nullptr);
    }
    return true;
}

void UController::processPendingMessages()
{
    if (messagesSuspended_)
        return;
    UNativeMessage message;
    while (source_ && source_->takeMessage(message)) {
        handleNativeMessage(message);
        afterMessage();
    }
    FMessenger::dispatchMessages();
    FDependencies::flushDeferred(nullptr);
}

namespace {
bool isInput(UNativeMessage::Kind kind)
{
    return kind >= UNativeMessage::kMouseMove && kind <= UNativeMessage::kKeyUp;
}
} // namespace

bool UController::isMouseBlockedByModal(const UNativeMessage& message) const
{
    const UNativeMessage::Kind kind = message.kind;
    const auto within = [&message](UView* modal) {
        return message.window && (message.window == modal || message.window->isDescendantOf(modal));
    };
    if (modalWindow_ && !frameDisabled_) {
        if (kind == UNativeMessage::kDoubleClick)
            return false;
        return !within(modalWindow_);
    }
    // A dialog of runModal: the windows behind it do not take clicks, they may still show hovering.
    if (modalLoopRunning_ && kind != UNativeMessage::kMouseMove) {
        UView* front = site_->getFrontModalWindow();
        return front && !within(front);
    }
    return false;
}

void UController::handleNativeMessage(const UNativeMessage& message)
{
    if (message.kind != UNativeMessage::kTimer)
        lastMessageTime_ = message.time;
    currentMessage_ = message;
    // Only the user's own devices drive the program: input another program made up is dropped.
    if (message.synthetic && isInput(message.kind))
        return;
    switch (message.kind) {
    case UNativeMessage::kMouseMove:
    case UNativeMessage::kMouseDown:
    case UNativeMessage::kMouseUp:
    case UNativeMessage::kDoubleClick:
    case UNativeMessage::kMouseWheel:
        if (source_) {
            // One look at the buttons for both: a release read between two looks would leave the
            // press held for good, and a tracking loop waiting for its end would never end.
            const int32_t buttons = source_->getMouseButtonsNow();
            setMouseState(message.where, buttons);
            sourceButtons_ = buttons;
        } else {
            setMouseState(message.where, mouseButtons_);
        }
        if (isMouseBlockedByModal(message))
            return;
        break;
    case UNativeMessage::kKeyDown:
    case UNativeMessage::kKeyUp:
        handleKeyMessage(message);
        return;
    case UNativeMessage::kEndSession:
        quit();
        return;
    default:
        break;
    }
    if (source_)
        source_->dispatch(message);
}

void UController::handleKeyMessage(const UNativeMessage& message)
{
    // Keys of a window we do not know (a plug-in's editor) are its own.
    if (!message.window && message.visible) {
        if (source_)
            source_->dispatch(message);
        return;
    }
    uint8_t character = 0, code = 0;
    if (translateKey(message.keySym, character, code)) {
        // The modifiers of the key's own moment: those held now may already be let go.
        int32_t modifiers = getModifiers();
        if (message.modifiers >= 0)
            modifiers = eventModifiers_ = message.modifiers;
        const bool modifierKey = code == UKeys::kShift || code == UKeys::kControl || code == UKeys::kAlt;
        UKeyCode key;
        key.character = character;
        key.code = code;
        key.modifiers = modifierKey ? 0 : static_cast<uint8_t>(modifiers);
        if (message.kind == UNativeMessage::kKeyUp ? onKeyUp(key) : onKeyDown(key))
            return;
    }
    // Nobody took it: native controls see it, unless a view holds the mouse.
    if (!mouseCaptured_ && source_)
        source_->dispatch(message);
}

void UController::afterMessage()
{
    FDependencies::flushDeferred(nullptr);
    FMessenger::dispatchMessages();
    FDependencies::flushDeferred(nullptr);
    updateMenuBar();
}

// The idle step ------------------------------------------------------------------------------------

bool UController::idle()
{
    // Due again one interval on even while held off (an alert, a nested loop inside the step): a
    // step that stayed due would leave the loop nothing to wait for, and it would spin. A quiet
    // program steps less often.
    const int64_t started = now();
    nextIdleDue_ = started + (started - lastActivity_ > kQuietAfter ? kQuietIdleInterval : kIdleInterval);
    if (idleBusy_)
        return true;

    // Timers run outside the busy section: their handlers may run nested loops that call the idle
    // step again.
    dispatchDueTimers();
    if (!mouseCaptured_ && !modalWindow_ && !waitCursor_ && source_) {
        const UPoint where = source_->getMousePositionNow();
        if (where.x != lastMouse_.x || where.y != lastMouse_.y) {
            lastMouse_ = where;
            trackMouse(where);
        }
    }

    {
        // Cleared however the section ends: a handler that throws must not stop every later idle step.
        struct BusySection {
            bool& busy;
            explicit BusySection(bool& flag) : busy(flag) { busy = true; }
            ~BusySection() { busy = false; }
        } section(idleBusy_);
        // A view may unregister itself, or others, from its onIdle.
        const std::vector<UView*> idleViews = idleViews_;
        for (UView* view : idleViews)
            if (std::find(idleViews_.begin(), idleViews_.end(), view) != idleViews_.end())
                view->onIdle();
        broadcastIdle();
        releaseDeferred();
    }

    FMessenger::dispatchMessages();
    FDependencies::flushDeferred(nullptr);
    releaseDeferred();
    return true;
}

void UController::flushPaintAndTimers()
{
    // Loops that call this on every pass run the idle step about every 10 ms, not faster; while the
    // step is held off (a nested loop inside it, an alert) they still only look every 5 ms.
    if (idleBusy_ || nextIdleDue_ - now() > 5)
        sleep(5);
    followPointer();
    idle();
}

void UController::broadcastIdle()
{
    FScopedLock hold(listenerLock_);
    if (idleListeners_.empty())
        return;
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(kIdleMessage));
    // The count is read anew before every index: a listener added during the broadcast hears it too.
    for (size_t i = 0; i < idleListeners_.size(); ++i)
        if (CmObject* listener = idleListeners_[i])
            listener->handleMessage(*message);
}

bool UController::releaseDeferred()
{
    FScopedLock hold(deferredLock_);
    bool released = false;
    // An object released here may post further objects; they go in the same round.
    while (!deferred_.empty()) {
        CmObject* object = deferred_.front();
        deferred_.pop_front();
        object->release();
        released = true;
    }
    return released;
}

void UController::addIdleListener(CmObject* listener)
{
    if (!listener)
        return;
    FScopedLock hold(listenerLock_);
    if (std::find(idleListeners_.begin(), idleListeners_.end(), listener) == idleListeners_.end())
        idleListeners_.push_back(listener);
}

void UController::removeIdleListener(CmObject* listener)
{
    FScopedLock hold(listenerLock_);
    const auto found = std::find(idleListeners_.begin(), idleListeners_.end(), listener);
    if (found != idleListeners_.end())
        idleListeners_.erase(found);
}

void UController::postDeferred(CmObject* object)
{
    if (!object)
        return;
    FScopedLock hold(deferredLock_);
    deferred_.push_back(object);
}

void UController::sleep(int32_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void UController::waitUntil(int32_t tick)
{
    const int32_t wait = static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(getTicks()));
    if (wait > 0)
        sleep(wait);
}

namespace {
UController::AlertShower& alertShower()
{
    static UController::AlertShower shower = nullptr;
    return shower;
}
} // namespace

void UController::setAlertShower(AlertShower shower) { alertShower() = shower; }

int32_t UController::handleMessage(FMessage& message)
{
    if (!message.isName("Notification"))
        return 0;
    // The text of "Text" in an alert; an attribute that holds no text shows an empty one, and a
    // notification without the attribute is answered without an alert.
    if (CmObject* object = message.getObject("Text")) {
        const auto* text = dynamic_cast<const CmString*>(object);
        if (alertShower())
            alertShower()(text ? text->getText() : "");
    }
    return 1;
}

// Keys ---------------------------------------------------------------------------------------------

bool UController::translateKey(uint32_t keySym, uint8_t& character, uint8_t& code) const
{
    return UKeyTable::translate(keySym, translateCharacters_, character, code);
}

bool UController::onKeyDown(const UKeyCode& key)
{
    // Each receiver gets its own copy.
    UKeyCode copy = key;
    if (focusView_ && focusView_->onKeyDown(copy = key))
        return true;
    if (handleFocusKeys(copy = key))
        return true;
    if (UView* modal = site_->getFrontModalWindow())
        if (modal->onKeyDown(copy = key))
            return true;
    // Nothing behind a modal window reacts.
    if (modalLoopRunning_ || modalWindow_)
        return true;
    UView* front = site_->getFrontWindow();
    if (front && front->onKeyDown(copy = key))
        return true;
    if (front && site_->handleMenuShortcut(front, copy = key))
        return true;
    if (UView* fullScreen = site_->getFrontFullScreenWindow())
        if (fullScreen->onKeyDown(copy = key))
            return true;
    if (site_->applicationKeyDown(copy = key))
        return true;
    return openMenuBarByKey(copy = key);
}

bool UController::onKeyUp(const UKeyCode& key)
{
    UKeyCode copy = key;
    if (focusView_ && focusView_->onKeyUp(copy = key))
        return true;
    UView* front = site_->getFrontWindow();
    return front && front->onKeyUp(copy = key);
}

bool UController::waitForKeyUp(const UKeyCode& key)
{
    uint32_t keySym = key.code != 0 ? UKeyTable::keySymFor(key.code) : key.character;
    if (keySym >= 'A' && keySym <= 'Z')
        keySym += 'a' - 'A'; // key symbols of letters are the unshifted ones
    if (!keySym || !source_ || !source_->isKeyHeld(keySym))
        return false;
    while (source_->isKeyHeld(keySym)) {
        flushPaintAndTimers();
        // Auto-repeat of the held key is swallowed; anything else is left for the loop.
        UNativeMessage message;
        bool swallowed = false;
        if (source_->hasMessage() && source_->takeMessage(message)) {
            uint8_t character = 0, code = 0;
            if (message.kind == UNativeMessage::kKeyDown && translateKey(message.keySym, character, code) &&
                getModifiers() == 0 && (code ? code == key.code : character == keySym))
                swallowed = true;
            if (!swallowed) {
                handleNativeMessage(message);
                afterMessage();
            }
        }
    }
    return true;
}

// Modal loops --------------------------------------------------------------------------------------

bool UController::runModal(UView* dialog)
{
    setMouseCaptured(false);
    if (UTooltipTracker* tracker = getTooltipTracker())
        tracker->hideTooltip();
    if (UView* front = site_->getFrontWindow()) {
        front->setHilite(false);
        front->onFocusLost();
    }
    if (!modalLoopRunning_)
        frameDisabled_ = true;
    const bool previous = modalLoopRunning_;
    if (dialog) {
        site_->setModalPlane(dialog, true);
        dialog->show();
    }
    modalLoopRunning_ = true;
    // A request to quit (the end of the session, SIGTERM) ends the dialog unanswered.
    const uint32_t quitRequests = quitRequests_;
    while (modalLoopRunning_ && quitRequests_ == quitRequests)
        processMessage();
    if (dialog) {
        dialog->onFocusLost();
        site_->setModalPlane(dialog, false);
    }
    modalLoopRunning_ = previous;
    if (!modalLoopRunning_)
        frameDisabled_ = false;
    // The dialog that opened this one (an alert over the file selector) is active again.
    UView* front = site_->getFrontModalWindow();
    if (!front)
        front = site_->getFrontWindow();
    if (front) {
        front->setHilite(true);
        setActiveWindow(front, true);
    }
    return true;
}

void UController::endModal(UView* dialog)
{
    if (dialog && getActiveWindow() == dialog)
        site_->setActiveWindow(dialog, false);
    modalLoopRunning_ = false;
}

void UController::beginModalWindow(UView* window)
{
    if (!window)
        return;
    if (UTooltipTracker* tracker = getTooltipTracker())
        tracker->hideTooltip();
    site_->setModalPlane(window, true);
    modalWindow_ = window;
    mouseCaptured_ = false;
    setActiveWindow(window, true);
    greyMenuBar(true);
}

void UController::endModalWindow(UView* window)
{
    if (!window)
        return;
    if (modalWindow_ == window)
        modalWindow_ = nullptr;
    if (UTooltipTracker* tracker = getTooltipTracker())
        tracker->hideTooltip();
    greyMenuBar(false);
    window->onFocusLost();
    site_->setModalPlane(window, false);
    if (UView* front = site_->getFrontWindow()) {
        front->setHilite(true);
        setActiveWindow(front, true);
    }
    trackMouse(getMousePositionNow());
}

bool UController::setIdleSuspended(bool suspended)
{
    const bool previous = idleBusy_;
    idleBusy_ = suspended;
    return previous;
}

// Timers -----------------------------------------------------------------------------------------

void UController::setClock(Clock clock)
{
    clock_ = clock ? std::move(clock) : Clock(monotonicMilliseconds);
    lastActivity_ = now(); // a program counts as busy for its first second
}

int64_t UController::now() const { return clock_(); }

int64_t UController::getMilliseconds() const { return now(); }

int32_t UController::getTicks() { return FMainLoop::getTicks(); }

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
    FRef<FMessage> tick = FRef<FMessage>::adopt(new FMessage(UTimer::kTickMessage));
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


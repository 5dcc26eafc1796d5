// UController: the platform controller: the message loop with its 10 ms idle step, key routing,
// modal loops, the release queue for other threads, the quit protocol, timers, and the input state
// (focus, mouse tracking and capture, modifiers).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/flock.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ucontrollersite.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/unativemessage.h"
#include "frame/gui/core/upoint.h"

class UColorSpace;
class UCursor;
class UMenuBar;
class UTimer;
class UView;
struct UKeyCode;

// What the mouse tracking tells the tooltip manager: the mouse moved over a window (a point in its
// local coordinates), or the tooltip shown is to go.
class UTooltipTracker {
public:
    virtual ~UTooltipTracker() = default;
    virtual void mouseOverWindow(UView* window, const UPoint& where) = 0;
    virtual void hideTooltip() = 0;
    // The view is going: the manager drops it.
    virtual void forgetView(UView* view) = 0;
};

// Exactly one exists, created by the application on the main thread and owned by it; its
// constructor makes it the process-wide controller. Every operation runs on the main thread, except
// addIdleListener, removeIdleListener and postDeferred, which any thread may call.
//
// Timers are checked in the idle step against a monotonic clock of milliseconds; tests hand in a
// clock of their own. The loop takes its messages from the window layer's queue (UMessageSource) and
// asks the desktop and the application through a UControllerSite; both are borrowed.
class UController : public CmObject, public FMainLoop {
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

    static constexpr int32_t kIdleMessage = FMessageId::kIdle;
    static constexpr int32_t kIdleInterval = 10;
    // After this long without a message but timers' (no input, nothing painted), the program is
    // quiet and the idle step comes every kQuietIdleInterval instead: a program left alone wakes
    // ten times a second, not a hundred. The first message brings the short interval back.
    static constexpr int32_t kQuietAfter = 1000;
    static constexpr int32_t kQuietIdleInterval = 100;

    // The queue the loop takes messages from, and what it asks of the desktop and the application.
    // Null for either restores the default (no messages; the desktop's planes, an agreeable
    // application).
    void setMessageSource(UMessageSource* source) { source_ = source; }
    UMessageSource* getMessageSource() const { return source_; }
    void setSite(UControllerSite* site) { site_ = site ? site : &defaultSite_; }
    UControllerSite* getSite() const { return site_; }

    // The main loop: runs until quit is requested and agreed to (the application consents and every
    // window closes), then empties the release queue. The application may be null.
    void run(CmObject* application);
    // Asks the loop to end. A modal loop running at the time ends too, its dialog unanswered.
    void quit()
    {
        quitRequested_ = true;
        ++quitRequests_;
    }
    // Quit requested (false while no controller exists).
    static bool isQuitting();
    // Takes one message, waiting for it at most until the next idle step or timer is due, and
    // processes it; runs the idle step when it is due. True unless quit is requested.
    bool processMessage();
    bool hasMessage() const;
    // Processes one message if one waits, else delivers posted messages and deferred changes. True.
    bool processOneMessage();
    void setMessagesSuspended(bool suspended) { messagesSuspended_ = suspended; }
    // Processes every waiting message, then delivers posted messages and deferred changes (not while
    // suspended).
    void processPendingMessages();

    // The idle step, run every 10 ms and by nested loops: ticks the timers that are due, tracks the
    // mouse when it moved, calls the idle views, sends message 1000 to the idle listeners, releases
    // the objects handed over by other threads, then delivers the posted messages and then the
    // deferred change notifications. It never waits (long searches call it to keep the program
    // alive). Returns at once while suspended or running further up the stack. True.
    bool idle() override;
    // Suspends (true) or resumes the idle step; returns the previous state.
    bool setIdleSuspended(bool suspended);

    // Thread-safe: objects that get message 1000 on every idle step (not retained; a listener
    // removes itself before it dies). Adding twice keeps one entry.
    void addIdleListener(CmObject* listener) override;
    void removeIdleListener(CmObject* listener) override;
    // Thread-safe: hands one reference of the object to the controller, which releases it on the
    // main thread in the next idle step (at the latest when the loop ends).
    void postDeferred(CmObject* object) override;

    // Key routing: the focus view, the focus keys, the front modal window (where the key ends while a
    // modal loop or window runs), the front normal window, its menu shortcuts, the front full-screen
    // window, the application. True when one of them took the key.
    bool onKeyDown(const UKeyCode& key);
    // Key up: the focus view, then the front normal window.
    bool onKeyUp(const UKeyCode& key);
    // The character and framework key code of a key symbol; false when it gives neither.
    bool translateKey(uint32_t keySym, uint8_t& character, uint8_t& code) const;
    // Off while a native text edit has the focus: typing then reaches the edit unchanged.
    void setCharacterTranslation(bool on) { translateCharacters_ = on; }
    // Waits while the key is held, running the idle step and swallowing its auto-repeat. False when
    // the key is not held now.
    bool waitForKeyUp(const UKeyCode& key);

    // A nested loop that processes messages until endModal; the dialog (may be null) stands in the
    // modal plane meanwhile, and the windows behind it get neither keys nor clicks. True.
    bool runModal(UView* dialog);
    void endModal(UView* dialog);
    bool isModalLoopRunning() const { return modalLoopRunning_; }
    // A modal window without a loop of its own (progress windows): the caller keeps processing.
    void beginModalWindow(UView* window);
    void endModalWindow(UView* window);
    // True while a window of beginModalWindow is set (a runModal loop does not count).
    bool isModal() const { return modalWindow_ != nullptr; }
    UView* getModalWindow() const { return modalWindow_; }
    // The time of the last message that was not a timer tick.
    int64_t getMessageTime() const { return lastMessageTime_; }
    static void sleep(int32_t milliseconds);
    // Sleeps until the tick count reaches the tick.
    void waitUntil(int32_t tick);

    // "Notification" messages are answered 1; every other message 0.
    int32_t handleMessage(FMessage& message) override;
    // Shows a notification's text in an alert; the alerts live above this layer and install it at
    // static initialisation (without it a notification shows nothing).
    using AlertShower = void (*)(const char* text);
    static void setAlertShower(AlertShower shower);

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
    int64_t getMilliseconds() const override;
    // Milliseconds as a 32-bit tick count that wraps: the controller's clock, or the monotonic clock
    // while no controller exists. Compare two ticks by their signed difference.
    static int32_t getTicks();

    // The application object: the receiver of last resort of requests and of edit-menu refreshes.
    // Not retained; the application sets itself and clears itself before it dies. Null until set.
    CmObject* getApplication() const override { return application_; }
    void setApplication(CmObject* application) { application_ = application; }

    // The application's main menu bar, shown in the frame window; null when there is none. The
    // controller holds one reference. Setting takes the old bar off the frame and releases it, then
    // retains and attaches the new one (null leaves the frame without a bar).
    void setMenuBar(UMenuBar* bar);
    UMenuBar* getMenuBar() const { return menuBar_.get(); }
    // Marks the main bar for updating: its menus ask their receivers after the current message.
    void invalidateMenuBar();
    // Alt with a title's mnemonic letter opens that menu of the bar, F10 its first menu: the bar of
    // the front window when it has one, else the main bar. True when a menu was opened.
    bool openMenuBarByKey(const UKeyCode& key);

    // Keyboard focus: one view of the program. Not retained: a view forgets itself when it dies.
    UView* getFocusView() const { return focusView_; }
    // The old view loses the focus, then the new one gains it (each also shows or removes its mark
    // unless its drawing is deferred). A null view, or one outside any window, changes nothing.
    bool setFocusView(UView* view);
    // Tab and Shift+Tab: the next (previous) view that can take the focus, climbing out of the
    // focus view's containers and wrapping round in its window. True when the focus moved.
    // In arrow mode the focus stays among the children of the focus view's parent and moves only
    // from a control.
    bool moveFocus(bool forward, bool arrows = false);
    // Tab moves the focus forward, Shift+Tab backward, the left and right arrows among the controls of
    // one group; any other key, or one with Alt, Ctrl or Meta, is not a focus key (false).
    bool handleFocusKeys(const UKeyCode& key);

    // Input state recorded by the window layer: the button of the last press (1 left, 2 middle,
    // 4 right), the mouse position on the screen and the buttons held now. A button the input
    // source has reported released since counts as released at once, its message not yet handled:
    // loops that hold the thread until the release end on it.
    int32_t getClickButton() const { return clickButton_; }
    void setClickButton(int32_t button) { clickButton_ = button; }
    const UPoint& getMousePosition() const { return mousePosition_; }
    // Where the input source reports the pointer now, its messages not yet handled included: where
    // a drag whose release has arrived ends.
    UPoint getMousePositionNow() const;
    int32_t getMouseButtons() const;
    void setMouseState(const UPoint& screenPosition, int32_t buttons);

    // Views whose onIdle the idle step calls; registering twice keeps one entry.
    void setViewIdle(UView* view, bool wantsIdle);
    // Drops every reference to a view that is being destroyed (focus, hover, text edit, active and
    // modal window, idle registration).
    void forgetView(UView* view);
    // The idle step for loops that hold the thread (mouse tracking, drags): called sooner than 5 ms
    // before the step is due, it first sleeps 5 ms, so that such loops neither spin nor run the step
    // much faster than every 10 ms.
    void flushPaintAndTimers();
    // Takes over the pointer's move since the source was last looked at (loops that hold the thread
    // follow the pointer without handling its messages).
    void followPointer();

    // Windows: the active window (popup windows are never made active; with false it is cleared).
    // The site keeps it (the desktop through UDesktopSite); activating moves the focus.
    void setActiveWindow(UView* window, bool active);
    UView* getActiveWindow() const { return site_->getActiveWindow(); }
    // True when the site keeps the active window on that desktop (its own site is installed).
    bool keepsActiveWindowOn(const UView* desktop) const;
    // The application turns active or inactive: the hovered view is left, the focus suspended or
    // resumed.
    void setAppActive(bool active);
    static bool isAppActive();
    void suspendFocus();
    void resumeFocus();
    // The view whose native text edit is active (null unregisters).
    void setTextEditView(UView* view);
    UView* getTextEditView() const { return textEditView_; }

    // Mouse capture: while set, mouse tracking pauses and keys nobody handles are swallowed. Returns
    // the previous state; on release the mouse is tracked at once.
    bool setMouseCaptured(bool captured);
    bool isMouseCaptured() const { return mouseCaptured_; }
    // Mouse-over tracking at a screen point: enter, move and exit calls of the views under it. True.
    bool trackMouse(const UPoint& screen);
    UView* getHoveredView() const { return hoveredView_; }
    // A press or release at a screen point, routed to the window under it.
    bool routeMouseDown(const UPoint& screen);
    bool routeMouseUp(const UPoint& screen);
    const UPoint& getLastClickPosition() const { return lastClick_; }
    // Written by the window procedure on every press and release.
    void setLastClickPosition(const UPoint& screen) { lastClick_ = screen; }
    // After a press: true once the mouse left a square of 4 pixels round the press (and more than the
    // drag delay passed), false when the buttons are released first.
    bool detectDrag();
    // After a left press: true when a second left press in the same window follows within the
    // double-click time without the mouse leaving the square of detectDrag. Every caller during one
    // press gets the same answer (the window procedure resets it on every press).
    bool detectDoubleClick();
    void resetDoubleClick() { doubleClickState_ = -1; }
    static constexpr int32_t kDoubleClickTime = 500;
    int32_t getDragDelay() const { return dragDelay_; }
    void setDragDelay(int32_t milliseconds) { dragDelay_ = milliseconds; }
    bool isWaitCursor() const { return waitCursor_; }
    // The hourglass while on (mouse tracking pauses, cursor requests are kept without showing);
    // off shows the current cursor again.
    void setWaitCursor(bool on);
    // The cursor shown, with the view that set it: the cursor's reference passes to the controller
    // (null: the arrow; kShowCurrentCursor: show the current one again, or the wait cursor while it
    // is on). A view's request is refused while the desktop holds a program-wide cursor. True.
    bool setCursor(UCursor* cursor, UView* owner);
    UCursor* getCursor() const { return cursor_.get(); }
    UView* getCursorOwner() const { return cursorOwner_; }
    static UCursor* const kShowCurrentCursor;
    // The tooltip manager (borrowed; null: none), told by the mouse tracking, presses and modal
    // windows.
    static void setTooltipTracker(UTooltipTracker* tracker);
    static UTooltipTracker* getTooltipTracker();
    bool areTooltipsEnabled() const { return tooltipsEnabled_; }
    void setTooltipsEnabled(bool on) { tooltipsEnabled_ = on; }

    // Modifiers (1 Shift, 2 Alt, 4 Ctrl, 8 Meta): held now (also stored as the event modifiers), and
    // those recorded with the last key.
    int32_t getModifiers();
    int32_t getEventModifiers() const { return eventModifiers_; }
    void setModifier(int32_t bits, bool on) { eventModifiers_ = on ? (eventModifiers_ | bits) : (eventModifiers_ & ~bits); }
    // "Shift+Ctrl+Alt+Meta" for the bits set, in that order; "" for none. The text stays valid until
    // the next call.
    static const char* getModifierText(int32_t bits);
    // Bits from a text: "Shift" 1, "Alt" or "Option" 2, "Ctrl" or "Command" 4, "Meta" or "Control" 8.
    static int32_t parseModifierText(const char* text);

private:
    struct RunningTimer {
        UTimer* timer;
        uint32_t id;      // tells a timer from a later one made at the same address
        int32_t interval; // milliseconds, at least kMinimumInterval
        int64_t due;
    };
    static constexpr int32_t kMinimumInterval = 10;
    // The screen's colour space, made with the controller and ended with it.
    UColorSpace* colorSpace_ = nullptr;

    // Ticks each timer whose time has come, once even when it is late by several periods.
    void dispatchDueTimers();
    // When the loop must wake at the latest: the next idle step or timer.
    int64_t nextDeadline() const;
    void handleNativeMessage(const UNativeMessage& message);
    void handleKeyMessage(const UNativeMessage& message);
    // Mouse messages to windows behind a modal one are eaten.
    bool isMouseBlockedByModal(const UNativeMessage& message) const;
    void afterMessage();
    // The main bar's pending update, run after each message.
    void updateMenuBar();
    void greyMenuBar(bool greyed);
    void broadcastIdle();
    // True when it released anything.
    bool releaseDeferred();
    bool updateFocus(UView* window);
    RunningTimer* findRunning(const UTimer* timer, uint32_t id);
    int32_t singleWindowMode_ = 0;
    bool quitRequested_ = false;
    uint32_t quitRequests_ = 0;
    bool modalLoopRunning_ = false;
    bool appActive_ = true;
    bool mouseCaptured_ = false;
    bool idleBusy_ = false;
    bool frameDisabled_ = false;
    bool closing_ = false;
    bool messagesSuspended_ = false;
    bool waitCursor_ = false;
    FRef<UCursor> cursor_; // one reference
    UView* cursorOwner_ = nullptr;
    void showShape(int32_t shape);
    // The cursor's picture or shape; the arrow for null or a cursor without either.
    void showCursorOf(const UCursor* cursor);
    bool tooltipsEnabled_ = true;
    bool translateCharacters_ = true;
    int32_t eventModifiers_ = 0;
    int32_t dragDelay_ = 0;
    int16_t doubleClickState_ = -1; // -1 undecided, 1 single, 2 double
    UNativeMessage currentMessage_;  // the message being handled
    int64_t lastMessageTime_ = -1;
    int64_t nextIdleDue_ = 0;
    int64_t lastActivity_ = 0; // when the last message but a timer's came
    UMessageSource* source_ = nullptr;
    UDesktopSite defaultSite_;
    UControllerSite* site_ = &defaultSite_;
    UView* savedFocusView_ = nullptr;
    UView* textEditView_ = nullptr;
    UView* modalWindow_ = nullptr;
    UView* hoveredView_ = nullptr;
    UPoint lastMouse_;
    UPoint lastClick_;
    FRecursiveLock listenerLock_{"FRecursiveLock"};
    std::vector<CmObject*> idleListeners_;
    FRecursiveLock deferredLock_{"FRecursiveLock"};
    std::deque<CmObject*> deferred_; // one reference each
    Clock clock_;
    CmObject* application_ = nullptr;
    std::vector<RunningTimer> timers_;
    UView* focusView_ = nullptr;
    int32_t clickButton_ = 0;
    UPoint mousePosition_;
    mutable int32_t mouseButtons_ = 0;
    // The input source's state when the controller last looked: only its changes since then are
    // taken over, never what a test or a caller set itself.
    mutable int32_t sourceButtons_ = 0;
    UPoint sourcePosition_;
    std::vector<UView*> idleViews_;
    FRef<UMenuBar> menuBar_; // one reference
    uint32_t lastTimerId_ = 1; // 1 stands for the idle timer; UTimers get 2, 3, ...
};

// UNestedLoop: what the loops that hold the main thread (mouse drags, ramps, popups, the breathing
// of long work) ask of the platform: buttons, pointer, ticks, modifiers, one paint-and-timer pass,
// and the popup menu's own loop.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"

// The default answers from the controller; tests install their own to drive a drag or a clock
// without a window system. The installed loop is borrowed and must outlive its installation.
// Main thread.
class UMenu;

class UNestedLoop {
public:
    UNestedLoop() = default;
    UNestedLoop(const UNestedLoop&) = delete;
    UNestedLoop& operator=(const UNestedLoop&) = delete;
    virtual ~UNestedLoop() = default;

    // Mouse buttons held now (1 left, 2 middle, 4 right) and the button of the last press.
    virtual int32_t getMouseButtons();
    virtual int32_t getClickButton();
    // The pointer on the screen.
    virtual UPoint getMousePosition();
    // Milliseconds as a signed 32-bit count that wraps; compare two by their signed difference.
    virtual int32_t getTicks();
    // 1 Shift, 2 Alt, 4 Ctrl.
    virtual int32_t getModifiers();
    // Whether Escape is held or was pressed since the last pass; a waiting press of it is taken
    // from the queue, so that it cancels the loop's drag and reaches nothing else.
    virtual bool isEscapePressed();
    // One idle step, then at most one waiting paint and one timer message; false when the loop
    // should stop (the program quits).
    virtual bool flushPaintAndTimers();
    // Waits for the next message and processes it; false once quitting.
    virtual bool processMessage();
    virtual void sleep(int32_t milliseconds);
    // Runs a popup menu at a screen point (its own nested loop): the chosen entry's index, its tag
    // in tagOut, or -1 with tagOut untouched.
    virtual int32_t popupMenu(UMenu* menu, const UPoint& where, int32_t* tagOut);

    // The loop in use: the installed one, else the controller's.
    static UNestedLoop& get();
    // Installs a loop (null: back to the controller's); returns the one installed before.
    static UNestedLoop* install(UNestedLoop* loop);

    // The signed distance from `earlier` to `later` across the wrap of the tick count.
    static int32_t ticksBetween(int32_t earlier, int32_t later)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
    }
};

// Lets the user interface breathe during long work on the main thread: at most one message every
// 250 ms, else at most one flush of deferred changes, paint and timers every 30 ms; nothing in
// between. The idle step does not run inside it. Callers must tolerate being re-entered.
void processUIEvents();
// One pass of paint and timers (the controller's idle step, one paint, one timer).
void processUIPaint();

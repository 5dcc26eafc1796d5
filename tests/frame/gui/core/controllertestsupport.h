// A controller on a message queue without a display, with an injected clock, a desktop of test
// windows and an application that logs what reaches it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umessagequeue.h"
#include "viewtestsupport.h"

// A window (or, with a parent, a view) that logs the keys, presses and mouse-over calls that reach it, and answers as told.
struct LoggingWindow : TestWindow {
    std::vector<std::string>* log;
    bool takesKeys = false;
    bool takesEnter = false;
    LoggingWindow(std::vector<std::string>* into, const URect& frame, const char* name) : TestWindow(frame), log(into)
    {
        setName(name);
    }
    // Also used as a plain view inside another window.
    UView* getWindow() override { return getParent() ? getParent()->getWindow() : this; }
    bool onKeyDown(const UKeyCode& key) override
    {
        log->push_back(std::string("key ") + getName() + " " + std::to_string(key.code));
        return takesKeys;
    }
    bool onKeyUp(const UKeyCode&) override
    {
        log->push_back(std::string("up ") + getName());
        return takesKeys;
    }
    bool onMouseEnter(const UPoint&) override
    {
        log->push_back(std::string("enter ") + getName());
        return takesEnter;
    }
    bool onMouseMove(const UPoint&) override { return takesEnter; }
    bool onMouseDown(const UPoint&) override
    {
        log->push_back(std::string("down ") + getName());
        return true;
    }
};

// The planes: one front window each; the modal plane is a stack. The application logs its keys and
// quit requests.
struct TestSite : UControllerSite {
    std::vector<std::string>* log;
    std::vector<UView*> modal;
    std::vector<UView*> windows; // in front-to-back order, for findWindowAt
    UView* front = nullptr;
    UView* fullScreen = nullptr;
    bool menuTakes = false, appTakes = false;
    std::vector<bool> canQuitAnswers, closeAnswers;
    int32_t canQuitCalls = 0, closeCalls = 0;

    explicit TestSite(std::vector<std::string>* into) : log(into) {}
    UView* getFrontModalWindow() override { return modal.empty() ? nullptr : modal.back(); }
    UView* getFrontWindow() override { return front; }
    UView* getFrontFullScreenWindow() override { return fullScreen; }
    bool handleMenuShortcut(UView*, const UKeyCode&) override
    {
        log->push_back("menu");
        return menuTakes;
    }
    UView* findWindowAt(const UPoint& screen) override
    {
        for (UView* window : windows)
            if (window->getSize().pointInside(screen))
                return window;
        return nullptr;
    }
    void setModalPlane(UView* window, bool in) override
    {
        std::erase(modal, window);
        if (in)
            modal.push_back(window);
    }
    bool closeAllWindows() override
    {
        const size_t i = static_cast<size_t>(closeCalls++);
        return i < closeAnswers.size() ? closeAnswers[i] : true;
    }
    bool applicationKeyDown(const UKeyCode&) override
    {
        log->push_back("app");
        return appTakes;
    }
    bool applicationCanQuit() override
    {
        const size_t i = static_cast<size_t>(canQuitCalls++);
        return i < canQuitAnswers.size() ? canQuitAnswers[i] : true;
    }
};

struct ControllerFixture {
    int64_t clock = 1000;
    std::vector<std::string> log;
    std::vector<UNativeMessage> dispatched;
    UController controller;
    UMessageQueue queue{[this] { return clock; }};
    TestSite site{&log};

    ControllerFixture()
    {
        controller.setClock([this] { return clock; });
        controller.setMessageSource(&queue);
        controller.setSite(&site);
        queue.setProcedure([this](const UNativeMessage& message) { dispatched.push_back(message); });
    }

    // For whole runs of the loop: every reading of the clock moves it on by a millisecond.
    void useTickingClock()
    {
        controller.setClock([this] { return ++clock; });
    }

    static UNativeMessage message(UNativeMessage::Kind kind, UView* window = nullptr)
    {
        UNativeMessage m;
        m.kind = kind;
        m.window = window;
        return m;
    }
    static UNativeMessage key(UNativeMessage::Kind kind, uint32_t keySym, UView* window)
    {
        UNativeMessage m = message(kind, window);
        m.keySym = keySym;
        return m;
    }
    static UNativeMessage mouse(UNativeMessage::Kind kind, UView* window, UPoint where, int32_t button = 1)
    {
        UNativeMessage m = message(kind, window);
        m.where = where;
        m.button = button;
        return m;
    }
    // Posts the message and processes everything waiting.
    void feed(const UNativeMessage& m)
    {
        queue.post(m);
        while (queue.hasMessage())
            controller.processMessage();
    }
};

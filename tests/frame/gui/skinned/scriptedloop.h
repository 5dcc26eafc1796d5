// A nested loop driven by a script: each paint-and-timer pass moves on to the next frame of pointer,
// buttons and modifiers and advances the tick count; popup menus answer what the test chose.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/values/uvalue.h"

struct ScriptedLoop : UNestedLoop {
    struct Frame {
        int32_t x, y, buttons, modifiers;
    };
    std::vector<Frame> frames;
    std::set<size_t> escapes; // frames during which Escape is pressed
    size_t at = 0;
    int32_t ticks = 1000;
    int32_t tickStep = 10;
    int32_t clickButton = 1;
    int32_t flushes = 0;
    int32_t messages = 0;
    bool passMessages = false; // processMessage goes to the controller
    // Popup menus: the index chosen (-1: none); the texts and ticks seen.
    int32_t popupAnswer = -1;
    std::vector<std::string> popupTexts;
    std::vector<bool> popupTicks;
    UNestedLoop* previous;

    ScriptedLoop() : previous(UNestedLoop::install(this)) {}
    ~ScriptedLoop() override { UNestedLoop::install(previous); }

    // Held frames at a point with a button and modifiers, then the release where it ends.
    ScriptedLoop& hold(int32_t x, int32_t y, int32_t modifiers = 0, int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i)
            frames.push_back({x, y, 1, modifiers});
        return *this;
    }
    // Escape is pressed during the frame added last.
    ScriptedLoop& escape()
    {
        if (!frames.empty())
            escapes.insert(frames.size() - 1);
        return *this;
    }
    ScriptedLoop& release(int32_t x, int32_t y)
    {
        frames.push_back({x, y, 0, 0});
        return *this;
    }
    const Frame& frame() const
    {
        static const Frame none{0, 0, 0, 0};
        if (frames.empty())
            return none;
        return frames[at < frames.size() ? at : frames.size() - 1];
    }

    int32_t getMouseButtons() override { return at < frames.size() ? frames[at].buttons : 0; }
    int32_t getClickButton() override { return clickButton; }
    UPoint getMousePosition() override { return UPoint(frame().x, frame().y); }
    int32_t getTicks() override { return ticks; }
    int32_t getModifiers() override { return frame().modifiers; }
    bool isEscapePressed() override { return escapes.count(at) != 0; }
    bool flushPaintAndTimers() override
    {
        ++flushes;
        ++at;
        ticks += tickStep;
        return true;
    }
    bool processMessage() override
    {
        ++messages;
        return passMessages ? UNestedLoop::processMessage() : true;
    }
    void sleep(int32_t milliseconds) override { ticks += milliseconds; }
    int32_t popupMenu(UMenu* menu, const UPoint&, int32_t* tagOut) override
    {
        popupTexts.clear();
        popupTicks.clear();
        for (int32_t i = 0; i < menu->countItems(); ++i) {
            popupTexts.push_back(menu->getItem(i)->getText().getText() ? menu->getItem(i)->getText().getText() : "");
            popupTicks.push_back(menu->getItem(i)->isChecked());
        }
        if (popupAnswer < 0)
            return -1;
        if (tagOut)
            if (UMenuItem* item = menu->getItem(popupAnswer))
                *tagOut = item->getTag();
        return popupAnswer;
    }
};

// A value's target that writes down every user change, in brackets while the value is being edited.
struct ChangeLog : CmObject {
    std::vector<std::string> heard;
    void update(CmObject* sender, int32_t code) override
    {
        auto* value = static_cast<UValue*>(sender);
        if (code != 1)
            return;
        const std::string n = std::to_string(value->getValue());
        heard.push_back(value->isEditing() ? "[" + n + "]" : n);
    }
};

// The fixture of the key command editor tests: a headless frame with its own settings, and a
// command manager with a few commands and default keys.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/ukeycommanddialogs.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/values/uvalue.h"

class KeyEditorTest : public FrameOnLayerTest {
protected:
    KeyEditorTest() : FrameOnLayerTest("KeyEditorTests") {}
    void SetUp() override
    {
        FrameOnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        initListKeyDialogColumns();
        const GCommandTableRow table[] = {
            {"File", "Save", {'s', 0, UKeyCode::kCtrl}},
            {"File", "Open", {'o', 0, UKeyCode::kCtrl}},
            {"Edit", "Undo", {'z', 0, UKeyCode::kCtrl}},
            {"Edit", "Redo", {'y', 0, UKeyCode::kCtrl}},
            {"Edit", "Redo", {'z', 0, UKeyCode::kCtrl | UKeyCode::kShift}},
            {"Edit", "Transpose", {}},
            {"Edit", "Trim", {}},
        };
        manager.registerCommands(table, int32_t(std::size(table)));
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        UAlert::clearAnswers();
        FrameOnLayerTest::TearDown();
    }

    // What a button of `target` reports when pressed.
    static void press(CmObject* target, int32_t tag)
    {
        auto* value = new UValue;
        value->setTag(tag);
        value->setValue(1);
        target->update(value, 1);
        value->release();
    }
    std::string shortcut(const char* category, const char* name)
    {
        return manager.getShortcut(category, name).toText();
    }

    GCommandManager manager;
};

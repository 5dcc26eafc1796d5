// Tests of a command reached through the controller's key path: from its key binding, and from its
// item in the frame's menu bar opened with Alt and the menu's mnemonic or with F10.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commandtesting.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktopsite.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

using commandtesting::RecordingHandler;

namespace {

// Presses the given keys, one per idle step, while a menu is open; Escape when none are left.
struct MenuKeys : CmObject {
    platform::WindowSystem* system = nullptr;
    std::deque<uint32_t> keys;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage) || !platform::MenuSystem::get().isTracking())
            return 0;
        const uint32_t sym = keys.empty() ? 0xff1b : keys.front();
        if (!keys.empty())
            keys.pop_front();
        system->headless()->pressKey(sym);
        system->headless()->releaseKey(sym);
        return 0;
    }
};

class CommandKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        UDesktopSite::setApplicationKeyHandler([](const UKeyCode& key) { return GCommandManager::get().handleKey(key); });
        menuKeys.system = &frame.system();
        controller.addIdleListener(&menuKeys);

        FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(new UMenuBar);
        auto* file = new UMenu("File", 0);
        save = file->addItem("Save", 0, manager.newCommand("File", "Save", nullptr));
        bar->addMenu(file);
        auto* edit = new UMenu("Edit", 0);
        edit->addItem("Cut", 0, manager.newCommand("Edit", "Cut", nullptr));
        bar->addMenu(edit);
        controller.setMenuBar(bar.get());
        manager.addKeyCommand("File", "Save", UKeyCode{'s', 0, UKeyCode::kCtrl});
        manager.updateMenuShortcuts();
        handler.enabled["Save"] = 1;
        handler.enabled["Cut"] = 1;
    }
    void TearDown() override
    {
        controller.removeIdleListener(&menuKeys);
        controller.setMenuBar(nullptr);
        UDesktopSite::setApplicationKeyHandler(nullptr);
    }

    commandtesting::HeadlessMenuFrame frame;
    GCommandManager manager;
    RecordingHandler handler{manager};
    UController controller;
    MenuKeys menuKeys;
    UMenuItem* save = nullptr;
};

TEST_F(CommandKeys, ACommandRunsFromItsKeyAndFromItsItemInTheBar)
{
    EXPECT_EQ(UMenuItem::keyText(save->getKey()), "Ctrl+S");
    EXPECT_TRUE(controller.onKeyDown(UKeyCode{'S', 0, UKeyCode::kCtrl}));
    ASSERT_EQ(handler.ran, std::vector<std::string>{"File/Save"});
    EXPECT_NE(handler.keyCodes.back(), 0);

    // Alt and the mnemonic open the menu with its first item selected; Return chooses it.
    menuKeys.keys = {0xff0d};
    EXPECT_TRUE(controller.onKeyDown(UKeyCode{'f', 0, UKeyCode::kAlt}));
    ASSERT_EQ(handler.ran, (std::vector<std::string>{"File/Save", "File/Save"}));
    EXPECT_EQ(handler.keyCodes.back(), 0);

    // F10 opens the first menu; Right moves to the next one, whose first item is chosen.
    menuKeys.keys = {0xff53, 0xff0d};
    EXPECT_TRUE(controller.onKeyDown(UKeyCode{0, UKeys::kF1 + 9, 0}));
    EXPECT_EQ(handler.ran.back(), "Edit/Cut");
}

TEST_F(CommandKeys, KeysThatOpenNoMenuAndUnboundKeysAreNotTaken)
{
    struct Case {
        UKeyCode key;
        const char* why;
    };
    const std::vector<Case> cases = {
        {UKeyCode{'x', 0, UKeyCode::kAlt}, "no menu has the mnemonic"},
        {UKeyCode{'f', 0, UKeyCode::kAlt | UKeyCode::kShift}, "more than Alt"},
        {UKeyCode{'f', 0, 0}, "no Alt"},
        {UKeyCode{0, UKeys::kF1 + 9, UKeyCode::kShift}, "Shift+F10"},
        {UKeyCode{'q', 0, UKeyCode::kCtrl}, "unbound"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(controller.onKeyDown(c.key)) << c.why;
    EXPECT_TRUE(handler.ran.empty());
    EXPECT_FALSE(platform::MenuSystem::get().isTracking());
}

} // namespace

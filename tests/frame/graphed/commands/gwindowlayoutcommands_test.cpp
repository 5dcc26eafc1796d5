// The window manager's layout commands and their default keys.
#include <gtest/gtest.h>

#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gwindowlayoutcommands.h"
#include "frame/gui/core/ukeycode.h"

namespace {

TEST(GWindowLayoutCommands, DefaultKeyCommandsOfTheLayouts)
{
    GCommandManager commands; // the global one while it lives
    const auto& table = GWindowLayoutCommands::defaultKeyCommands();
    ASSERT_EQ(table.size(), 12u);
    commands.registerCommands(table.data(), static_cast<int32_t>(table.size()));
    struct Case {
        const char* name;
        uint8_t character, code, modifiers;
    };
    const Case cases[] = {{"New", 0, 24, UKeyCode::kCtrl},      {"Recapture", 0, 24, UKeyCode::kAlt},
                          {"Organize", 'W', 0, 0},              {"Layout 1", 0, 25, UKeyCode::kAlt},
                          {"Layout 9", 0, 33, UKeyCode::kAlt}};
    for (const Case& c : cases) {
        const UKeyCode key = commands.getShortcut("Window Layout", c.name);
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.code, c.code) << c.name;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.name;
    }
}

} // namespace

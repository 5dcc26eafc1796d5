// The window manager's layout commands, given to it at static initialisation.
#include "frame/graphed/commands/gwindowlayoutcommands.h"

#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uwindowmanager.h"

namespace GWindowLayoutCommands {

const std::vector<GCommandTableRow>& defaultKeyCommands()
{
    // Keypad 0 is key number 24, keypad 1 to 9 are 25 to 33.
    static const std::vector<GCommandTableRow> table = [] {
        constexpr uint8_t kKeypad0 = 24;
        const auto key = [](uint8_t character, uint8_t code, uint8_t modifiers) {
            UKeyCode k;
            k.set(character, code, modifiers);
            return k;
        };
        const char* const category = UWindowManager::kCategory;
        std::vector<GCommandTableRow> rows{
            {category, "New", key(0, kKeypad0, UKeyCode::kCtrl)},
            {category, "Recapture", key(0, kKeypad0, UKeyCode::kAlt)},
            {category, "Organize", key('W', 0, 0)},
        };
        static const char* const names[] = {"Layout 1", "Layout 2", "Layout 3", "Layout 4", "Layout 5",
                                            "Layout 6", "Layout 7", "Layout 8", "Layout 9"};
        for (uint8_t i = 0; i < 9; ++i)
            rows.push_back({category, names[i], key(0, static_cast<uint8_t>(kKeypad0 + 1 + i), UKeyCode::kAlt)});
        return rows;
    }();
    return table;
}

void registerDefaultKeyCommands()
{
    GCommandManager& commands = GCommandManager::get();
    if (commands.findCategory(UWindowManager::kCategory))
        return;
    const std::vector<GCommandTableRow>& table = defaultKeyCommands();
    commands.registerCommands(table.data(), static_cast<int32_t>(table.size()));
}

namespace {
// The window manager lives below the commands: it learns of them through its registrar.
const bool gRegistrarInstalled = (UWindowManager::setCommandRegistrar(registerDefaultKeyCommands), true);
} // namespace

} // namespace GWindowLayoutCommands

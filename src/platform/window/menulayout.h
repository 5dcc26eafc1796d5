// Measuring and drawing of the layer's menus: entry texts with their mnemonic and key text, the
// columns of a popup menu, the titles of a bar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/menusystem.h"

namespace platform {

// An entry's text split up: the label without "&" marks, the position of the mnemonic in it (-1
// for none) and the key text after the tab.
struct MenuLabel {
    std::string label;
    int32_t mnemonicAt = -1;
    std::string keyText;
};
MenuLabel parseMenuText(const std::string& text);
// The mnemonic of a text in upper case (ASCII), 0 for none.
uint32_t menuMnemonic(const std::string& text);

// Where the entries of one popup menu lie, in the popup window's coordinates.
struct MenuLayout {
    std::vector<PixelRect> items;
    std::vector<int32_t> dividers; // x of the line before each column after the first
    int32_t width = 0, height = 0;
};

// Stateless helpers; main thread (they measure text on a scratch surface).
class MenuPainter {
public:
    explicit MenuPainter(MenuClient& client) : client_(client) {}

    static constexpr int32_t kGutter = 22;   // room for the check mark or the icon
    static constexpr int32_t kArrow = 18;    // room for the submenu arrow
    static constexpr int32_t kKeyGap = 24;   // between the label and the key text
    static constexpr int32_t kBorder = 2;
    static constexpr int32_t kBarPadding = 8; // left and right of a bar title

    // The height of a text entry: the menu font's height and leading plus one, at least the
    // system's menu height; and a separator's height.
    static int32_t itemHeight();
    static int32_t separatorHeight() { return MenuSystem::kMenuHeight / 2; }

    // Columns break before an entry marked so, and before one that would make the column taller
    // than the usable height.
    MenuLayout layout(const std::vector<MenuItem>& items, int32_t maxHeight);
    void paint(DrawSurface& surface, const std::vector<MenuItem>& items, const MenuLayout& layout, int32_t selected);

    int32_t barTitleWidth(const MenuItem& item);
    void paintBarTitle(DrawSurface& surface, const PixelRect& rect, const MenuItem& item, bool hot);

private:
    void paintText(DrawSurface& surface, int32_t x, int32_t y, const MenuLabel& label, uint32_t color, bool bold);
    static void paintSubMenuArrow(DrawSurface& surface, const PixelRect& r, uint32_t color);
    int32_t textWidth(const std::string& text, bool bold);

    MenuClient& client_;
};

} // namespace platform

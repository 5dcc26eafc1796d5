// Measuring and drawing of popup menus and bar titles.
#include "platform/window/menulayout.h"

#include <algorithm>

namespace platform {

namespace {
constexpr uint32_t kBackground = 0xF0F0F0;
constexpr uint32_t kFrame = 0x808080;
constexpr uint32_t kHighlight = 0x3399FF;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kHighlightText = 0xFFFFFF;
constexpr uint32_t kGreyText = 0x9A9A9A;
constexpr uint32_t kLine = 0xC8C8C8;

uint32_t upper(uint32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The text surface used for measuring only.
DrawSurface& scratch()
{
    static DrawSurface surface(1, 1);
    return surface;
}
} // namespace

MenuLabel parseMenuText(const std::string& text)
{
    MenuLabel out;
    const size_t tab = text.find('\t');
    const std::string head = text.substr(0, tab);
    if (tab != std::string::npos)
        out.keyText = text.substr(tab + 1);
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '&' && i + 1 < head.size()) {
            ++i;
            if (head[i] != '&' && out.mnemonicAt < 0)
                out.mnemonicAt = static_cast<int32_t>(out.label.size());
        }
        out.label += head[i];
    }
    return out;
}

uint32_t menuMnemonic(const std::string& text)
{
    const MenuLabel label = parseMenuText(text);
    if (label.mnemonicAt < 0)
        return 0;
    return upper(static_cast<unsigned char>(label.label[static_cast<size_t>(label.mnemonicAt)]));
}

int32_t MenuPainter::itemHeight()
{
    DrawSurface& s = scratch();
    s.setFont(MenuSystem::menuFont());
    const TextMetrics m = s.textMetrics();
    const int32_t height = m.leading ? m.height + m.leading + 1 : m.height + 3;
    return std::max(height, MenuSystem::kMenuHeight);
}

int32_t MenuPainter::textWidth(const std::string& text, bool bold)
{
    DrawSurface& s = scratch();
    DrawFont font = MenuSystem::menuFont();
    font.bold = bold;
    s.setFont(font);
    return text.empty() ? 0 : s.textWidth(text.c_str());
}

MenuLayout MenuPainter::layout(const std::vector<MenuItem>& items, int32_t maxHeight)
{
    const int32_t textHeight = itemHeight();
    const int32_t usable = std::max(maxHeight - 2 * kBorder, textHeight);

    // First the size of each entry and the columns they fall into.
    struct Cell {
        int32_t labelWidth = 0, keyWidth = 0, height = 0, gutter = kGutter;
        bool ownerDrawn = false;
    };
    std::vector<Cell> cells(items.size());
    // Separators after the last entry separate nothing: they take no room and are not drawn.
    size_t separatedEnd = items.size();
    while (separatedEnd > 0 && items[separatedEnd - 1].isSeparator() && !(items[separatedEnd - 1].flags & MenuOwnerDraw))
        --separatedEnd;
    std::vector<size_t> columnStart{0};
    int32_t columnHeight = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        Cell& cell = cells[i];
        if (item.flags & MenuOwnerDraw) {
            // Owner-drawn separators too are measured by the client.
            client_.measureItem(item, cell.labelWidth, cell.height);
            cell.ownerDrawn = true;
            cell.gutter = 0;
        } else if (item.isSeparator()) {
            cell.height = i < separatedEnd ? separatorHeight() : 0;
        } else {
            const MenuLabel label = parseMenuText(item.text);
            const bool bold = (item.flags & MenuDefault) != 0;
            cell.labelWidth = textWidth(label.label, bold);
            cell.keyWidth = textWidth(label.keyText, bold);
            cell.height = textHeight;
            if (item.flags & MenuIcon) {
                int32_t w = 0, h = 0;
                client_.measureItem(item, w, h);
                cell.gutter = std::max(kGutter, w + 4);
                cell.height = std::max(cell.height, h + 4);
            }
        }
        const bool forced = (item.flags & MenuColumnBreak) && i > 0;
        if (i > 0 && (forced || columnHeight + cell.height > usable)) {
            columnStart.push_back(i);
            columnHeight = 0;
        }
        columnHeight += cell.height;
    }
    columnStart.push_back(items.size());

    // Then each column: one gutter, label and key column for all its entries.
    MenuLayout out;
    out.items.resize(items.size());
    int32_t x = kBorder;
    int32_t tallest = 0;
    for (size_t c = 0; c + 1 < columnStart.size(); ++c) {
        int32_t gutter = kGutter, labels = 0, keys = 0, owner = 0;
        bool arrow = false;
        for (size_t i = columnStart[c]; i < columnStart[c + 1]; ++i) {
            gutter = std::max(gutter, cells[i].gutter);
            if (cells[i].ownerDrawn)
                owner = std::max(owner, cells[i].labelWidth);
            labels = std::max(labels, cells[i].labelWidth * !cells[i].ownerDrawn);
            keys = std::max(keys, cells[i].keyWidth);
            arrow = arrow || items[i].subMenu != 0;
        }
        // Owner-drawn entries get room for the submenu arrow, which the menu draws over them.
        const int32_t width = std::max(owner + (owner && arrow ? kArrow : 0),
                                       gutter + labels + (keys ? kKeyGap + keys : 0) + (arrow ? kArrow : 8));
        if (c > 0) {
            out.dividers.push_back(x);
            x += 1;
        }
        int32_t y = kBorder;
        for (size_t i = columnStart[c]; i < columnStart[c + 1]; ++i) {
            out.items[i] = {x, y, x + width, y + cells[i].height};
            y += cells[i].height;
        }
        tallest = std::max(tallest, y);
        x += width;
    }
    out.width = std::max(x + kBorder, 2 * kBorder + 40);
    out.height = std::max(tallest + kBorder, 2 * kBorder + 4);
    return out;
}

void MenuPainter::paintText(DrawSurface& surface, int32_t x, int32_t y, const MenuLabel& label, uint32_t color,
                            bool bold)
{
    DrawFont font = MenuSystem::menuFont();
    font.bold = bold;
    surface.setFont(font);
    surface.setTextColor(color);
    surface.setBackOpaque(false);
    surface.setTextAlign(TextAlign::Top);
    surface.textOut(x, y, label.label.c_str());
    if (label.mnemonicAt >= 0) {
        // The mnemonic letter is underlined; the text is ASCII-safe to cut here, as the mark sits
        // before a whole character.
        const std::string before = label.label.substr(0, static_cast<size_t>(label.mnemonicAt));
        size_t end = static_cast<size_t>(label.mnemonicAt) + 1;
        while (end < label.label.size() && (static_cast<unsigned char>(label.label[end]) & 0xC0) == 0x80)
            ++end;
        const std::string letter = label.label.substr(0, end);
        const int32_t left = x + (before.empty() ? 0 : surface.textWidth(before.c_str()));
        const int32_t right = x + surface.textWidth(letter.c_str());
        const int32_t under = y + surface.textMetrics().ascent + 2;
        surface.fillRect({left, under, std::max(right, left + 1), under + 1}, color);
    }
}

void MenuPainter::paint(DrawSurface& surface, const std::vector<MenuItem>& items, const MenuLayout& layout,
                        int32_t selected)
{
    const PixelRect all = surface.getBounds();
    surface.resetClip();
    surface.fillRect(all, kBackground);
    surface.fillRect({0, 0, all.right, 1}, kFrame);
    surface.fillRect({0, all.bottom - 1, all.right, all.bottom}, kFrame);
    surface.fillRect({0, 0, 1, all.bottom}, kFrame);
    surface.fillRect({all.right - 1, 0, all.right, all.bottom}, kFrame);
    for (int32_t x : layout.dividers)
        surface.fillRect({x, kBorder, x + 1, all.bottom - kBorder}, kLine);

    const int32_t textHeight = surface.textMetrics().height;
    for (size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = items[i];
        const PixelRect& r = layout.items[i];
        // A disabled entry under the pointer or the keys is not lit as if it could be chosen.
        const bool isSelected = static_cast<int32_t>(i) == selected && !item.isSeparator() && !item.isGrayed();
        if (item.isSeparator() && !(item.flags & MenuOwnerDraw)) {
            if (r.bottom <= r.top)
                continue; // a trailing separator
            const int32_t mid = (r.top + r.bottom) / 2;
            surface.fillRect({r.left + 4, mid, r.right - 4, mid + 1}, kLine);
            continue;
        }
        int32_t state = 0;
        if (item.flags & MenuChecked)
            state |= MenuClient::Checked;
        if (item.flags & MenuDefault)
            state |= MenuClient::Default;
        if (item.isGrayed())
            state |= MenuClient::Disabled | MenuClient::Grayed;
        if (isSelected)
            state |= MenuClient::Selected;
        if (item.flags & MenuOwnerDraw) {
            surface.setClip(r);
            client_.drawItem(surface, r, item, state);
            surface.resetClip();
            if (item.subMenu)
                paintSubMenuArrow(surface, r, item.isGrayed() ? kGreyText : isSelected ? kHighlightText : kText);
            continue;
        }
        if (isSelected)
            surface.fillRect(r, kHighlight);
        const uint32_t color = item.isGrayed() ? kGreyText : isSelected ? kHighlightText : kText;
        int32_t gutter = kGutter;
        if (item.flags & MenuIcon) {
            int32_t w = 0, h = 0;
            client_.measureItem(item, w, h);
            gutter = std::max(kGutter, w + 4);
            const int32_t top = r.top + (r.bottom - r.top - h) / 2;
            const PixelRect icon{r.left + 2, top, r.left + 2 + w, top + h};
            surface.setClip(icon);
            client_.drawItem(surface, icon, item, state);
            surface.resetClip();
        }
        if ((item.flags & MenuChecked) && !(item.flags & MenuIcon)) {
            // A tick: two strokes, two pixels thick.
            const int32_t cx = r.left + 6, cy = (r.top + r.bottom) / 2;
            DrawPen pen;
            pen.color = color;
            pen.width = 1;
            surface.setPen(pen);
            for (int32_t d = 0; d < 2; ++d) {
                surface.moveTo(cx, cy - 1 + d);
                surface.lineTo(cx + 3, cy + 2 + d);
                surface.lineTo(cx + 9, cy - 4 + d);
            }
        }
        const MenuLabel label = parseMenuText(item.text);
        const bool bold = (item.flags & MenuDefault) != 0;
        const int32_t ty = r.top + (r.bottom - r.top - textHeight) / 2;
        if (item.isGrayed() && !isSelected) {
            // Grey text with a light shadow, as disabled entries are drawn.
            MenuLabel shadow = label;
            paintText(surface, r.left + gutter + 1, ty + 1, shadow, 0xFFFFFF, bold);
        }
        paintText(surface, r.left + gutter, ty, label, color, bold);
        if (!label.keyText.empty()) {
            MenuLabel key;
            key.label = label.keyText;
            const int32_t width = textWidth(label.keyText, bold);
            const int32_t right = r.right - (item.subMenu ? kArrow : 8);
            paintText(surface, right - width, ty, key, color, bold);
        }
        if (item.subMenu)
            paintSubMenuArrow(surface, r, color);
    }
}

void MenuPainter::paintSubMenuArrow(DrawSurface& surface, const PixelRect& r, uint32_t color)
{
    // A small triangle pointing right.
    const int32_t ax = r.right - 12, ay = (r.top + r.bottom) / 2;
    for (int32_t d = 0; d < 4; ++d)
        surface.fillRect({ax + d, ay - 3 + d, ax + d + 1, ay + 4 - d}, color);
}

int32_t MenuPainter::barTitleWidth(const MenuItem& item)
{
    return textWidth(parseMenuText(item.text).label, false) + 2 * kBarPadding;
}

void MenuPainter::paintBarTitle(DrawSurface& surface, const PixelRect& rect, const MenuItem& item, bool hot)
{
    if (hot)
        surface.fillRect(rect, kHighlight);
    const uint32_t color = item.isGrayed() ? kGreyText : hot ? kHighlightText : kText;
    surface.setFont(MenuSystem::menuFont());
    const int32_t ty = rect.top + (rect.bottom - rect.top - surface.textMetrics().height) / 2;
    paintText(surface, rect.left + kBarPadding, ty, parseMenuText(item.text), color, false);
}

} // namespace platform

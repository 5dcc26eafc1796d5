// The framework's side of the layer's menus.
#include "frame/gui/core/umenuclient.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uview.h"

namespace {
constexpr uint32_t kHighlight = 0x3399FF;

// The window of beginModalWindow, else the front window of the desktop's modal plane.
UView* modalWindow(UController& controller)
{
    if (UView* modal = controller.getModalWindow())
        return modal;
    UDesktop* desktop = UDesktop::get();
    return desktop ? desktop->getFrontModalWindow() : nullptr;
}

UMenuItemPainter* gPainter = nullptr;

// An entry's label and its right column: the key text, else what its text holds after a tab.
struct ItemText {
    std::string label;
    std::string column;
};
ItemText itemText(const UMenuItem& entry)
{
    ItemText out;
    const std::string text = entry.getText().getText() ? entry.getText().getText() : "";
    const size_t tab = text.find('\t');
    out.label = text.substr(0, tab);
    if (tab != std::string::npos) {
        out.column = text.substr(tab + 1);
        std::replace(out.column.begin(), out.column.end(), '\t', ' ');
    }
    const UKeyCode& key = entry.getKey();
    if ((key.character || key.code) && !entry.getSubMenu())
        out.column = UMenuItem::keyText(key);
    return out;
}

platform::DrawSurface& scratch()
{
    static platform::DrawSurface surface(1, 1);
    return surface;
}
} // namespace

void UMenuClient::install()
{
    static UMenuClient client;
    if (!platform::MenuSystem::get().getClient())
        platform::MenuSystem::get().setClient(&client);
}

void UMenuClient::setItemPainter(UMenuItemPainter* painter) { gPainter = painter; }

void UMenuClient::measureItem(const platform::MenuItem& item, int32_t& width, int32_t& height)
{
    width = height = 0;
    if (item.flags & platform::MenuIcon) {
        const auto* icon = reinterpret_cast<const UBitmap*>(item.data);
        if (icon) {
            width = icon->getWidth();
            height = icon->getHeight();
        }
        return;
    }
    const auto* entry = reinterpret_cast<const UMenuItem*>(item.data);
    if (!entry)
        return;
    if (gPainter && gPainter->measure(*entry, (item.flags & platform::MenuDefault) ? Default : 0, width, height))
        return;
    if (entry->isSeparator()) {
        width = 1;
        height = 5;
        return;
    }
    platform::DrawSurface& s = scratch();
    s.setFont(platform::MenuSystem::menuFont());
    const ItemText text = itemText(*entry);
    width = text.label.empty() ? 0 : s.textWidth(text.label.c_str());
    height = s.textMetrics().height;
    if (!text.column.empty())
        width += s.textWidth(text.column.c_str()) + 10;
    width += 4;
    height += 4;
    if (UBitmap* icon = entry->getIcon()) {
        width += icon->getWidth() + 4;
        height = std::max(height, icon->getHeight() + 4);
    } else {
        width += 14;
    }
}

void UMenuClient::drawItem(platform::DrawSurface& surface, const platform::PixelRect& rect,
                           const platform::MenuItem& item, int32_t state)
{
    if (item.flags & platform::MenuIcon) {
        auto* icon = reinterpret_cast<UBitmap*>(item.data);
        platform::DrawSurface* pixels = icon ? icon->getHandle() : nullptr;
        if (!pixels)
            return;
        const platform::PixelRect source{0, 0, icon->getWidth(), icon->getHeight()};
        if (icon->getTransparentColor() >= 0)
            surface.transparentBlt(rect, *pixels, source, static_cast<uint32_t>(icon->getTransparentColor()));
        else
            surface.bitBlt(rect, *pixels, 0, 0, platform::BlitRop::SrcCopy);
        return;
    }
    const auto* entry = reinterpret_cast<const UMenuItem*>(item.data);
    if (!entry)
        return;
    if (gPainter && gPainter->draw(surface, rect, *entry, state))
        return;
    if (entry->isSeparator()) {
        const int32_t mid = (rect.top + rect.bottom) / 2;
        surface.fillRect({rect.left + 2, mid, rect.right - 2, mid + 1}, 0xA0A0A0);
        return;
    }
    const bool selected = (state & Selected) != 0;
    surface.fillRect(rect, selected ? kHighlight : 0xF0F0F0);
    const uint32_t color = (state & Grayed) ? 0x9A9A9A : selected ? 0xFFFFFF : 0x000000;
    int32_t x = rect.left + 2;
    if (UBitmap* icon = entry->getIcon()) {
        if (platform::DrawSurface* pixels = icon->getHandle())
            surface.bitBlt({x, rect.top + 2, x + icon->getWidth(), rect.top + 2 + icon->getHeight()}, *pixels, 0, 0,
                           platform::BlitRop::SrcCopy);
        x += icon->getWidth() + 4;
    } else {
        if (state & Checked)
            surface.fillRect({x + 2, rect.top + 5, x + 8, rect.top + 11}, color);
        x += 14;
    }
    platform::DrawFont font = platform::MenuSystem::menuFont();
    font.bold = (state & Default) != 0;
    surface.setFont(font);
    surface.setTextColor(color);
    surface.setBackOpaque(false);
    surface.setTextAlign(platform::TextAlign::Top);
    const ItemText text = itemText(*entry);
    surface.textOut(x, rect.top + 2, text.label.c_str());
    if (!text.column.empty())
        surface.textOut(std::max(rect.right - 4 - surface.textWidth(text.column.c_str()),
                                 x + surface.textWidth(text.label.c_str()) + 10),
                        rect.top + 2, text.column.c_str());
}

void UMenuClient::menuOpening(platform::MenuHandle menu, bool fromBar)
{
    // Selecting a title of a bar brings its menu's items up to date before it shows.
    if (fromBar)
        if (UMenu* shown = UMenu::fromHandle(menu))
            shown->update();
}

int32_t UMenuClient::menuChar(platform::MenuHandle menu, uint32_t character)
{
    // Owner-drawn entries carry their item, whose mnemonic the layer cannot see in a text.
    platform::MenuSystem& menus = platform::MenuSystem::get();
    for (int32_t i = 0; i < menus.countItems(menu); ++i) {
        platform::MenuItem entry;
        if (!menus.getItem(menu, i, entry) || !(entry.flags & platform::MenuOwnerDraw) || !entry.data)
            continue;
        const auto* item = reinterpret_cast<const UMenuItem*>(entry.data);
        if (item->getMnemonic() && static_cast<uint32_t>(std::toupper(item->getMnemonic())) ==
                                       static_cast<uint32_t>(std::toupper(static_cast<int>(character))))
            return i;
    }
    return -1;
}

void UMenuClient::commandChosen(platform::WindowHandle window, uint32_t id)
{
    UMenuBar* bar = UMenuBar::fromWindow(window);
    if (!bar)
        return;
    // While a modal window runs, the main bar's entries with tags 8 to 15 (the editing commands a
    // dialog may take) go to it first.
    UController* controller = UController::get();
    if (controller && bar == controller->getMenuBar() && (controller->isModal() || controller->isModalLoopRunning()))
        if (UView* modal = modalWindow(*controller))
            for (int32_t i = 0; i < bar->countMenus(); ++i)
                if (UMenuItem* item = bar->getMenu(i)->findItem(static_cast<int32_t>(id), false)) {
                    if (item->getTag() < 8 || item->getTag() > 15)
                        break;
                    FRef<FMessage> offer = FRef<FMessage>::adopt(new FMessage(UMenuItem::kExecute));
                    offer->setInt("Tag", item->getTag());
                    offer->setObject("MenuItem", item, false);
                    if (modal->handleMessage(*offer) != 0)
                        return;
                    break;
                }
    bar->executeCommand(static_cast<int32_t>(id));
}

void UMenuClient::menuIdle()
{
    // Timers and idle work of the program go on while a menu is open.
    if (UController* controller = UController::get())
        controller->flushPaintAndTimers();
}

// The nested loop that runs while a menu is open: the popup windows of the open menus, selection by
// mouse and keyboard, mnemonics, submenus, switching between the menus of a bar, and the choice.
#include <algorithm>

#include "platform/window/menulayout.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

namespace platform {

namespace {
// Framework key codes the loop reacts to.
constexpr uint8_t kReturn = 4, kEscape = 6, kEnd = 9, kHome = 10, kLeft = 11, kUp = 12, kRight = 13, kDown = 14;
constexpr uint8_t kEnter = 19, kAlt = 56;

bool inside(const PixelRect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
uint32_t menuTrackerUpper(uint32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
} // namespace

// Lives on the stack of trackPopup or trackMenuBar for the length of one loop; main thread.
struct MenuTracking {
    struct Level {
        MenuHandle menu = 0;
        WindowHandle window = 0;
        MenuLayout layout;
        PixelRect screen; // the window's rectangle on the screen
        int32_t selected = -1;
    };

    MenuTracking(MenuSystem& menus, WindowSystem& system)
        : menus(menus), system(system), painter(menus.client_ ? *menus.client_ : menus.noClient_)
    {
    }

    MenuSystem& menus;
    WindowSystem& system;
    MenuPainter painter;
    std::vector<Level> levels;
    WindowHandle barWindow = 0; // the top-level window whose bar is being tracked
    int32_t barIndex = -1;
    bool rightButton = false;
    bool done = false;
    uint32_t chosen = 0;

    MenuClient& client() { return menus.client_ ? *menus.client_ : menus.noClient_; }
    const std::vector<MenuItem>* itemsOf(MenuHandle menu) const
    {
        const MenuSystem::Menu* m = menus.find(menu);
        return m ? &m->items : nullptr;
    }

    PixelRect workAreaAt(int32_t x, int32_t y)
    {
        const std::vector<MonitorInfo> monitors = system.getMonitors();
        for (const MonitorInfo& m : monitors)
            if (inside(m.bounds, x, y))
                return m.workArea;
        for (const MonitorInfo& m : monitors)
            if (m.primary)
                return m.workArea;
        return monitors.front().workArea;
    }

    void paint(Level& level)
    {
        const std::vector<MenuItem>* items = itemsOf(level.menu);
        DrawSurface* surface = system.getSurface(level.window);
        if (items && surface)
            painter.paint(*surface, *items, level.layout, level.selected);
    }

    void repaint(Level& level)
    {
        paint(level);
        system.invalidate(level.window);
    }

    // Opens a menu as the next level: at a point, or beside the entry of a submenu (`beside`). The
    // menu's window is named after its title (the bar's or the parent entry's text), so that other
    // programs (a window list, a test driving the program) can tell which menu is open.
    bool open(MenuHandle menu, int32_t x, int32_t y, const PixelRect* beside, const std::string& title)
    {
        client().menuOpening(menu, barWindow && levels.empty());
        const std::vector<MenuItem>* items = itemsOf(menu);
        if (!items || (items->empty() && !barWindow))
            return false;
        Level level;
        level.menu = menu;
        const PixelRect area = workAreaAt(x, y);
        level.layout = painter.layout(*items, area.bottom - area.top);
        const int32_t w = level.layout.width, h = level.layout.height;
        if (beside) {
            x = beside->right - 2;
            y = beside->top - MenuPainter::kBorder;
            if (x + w > area.right)
                x = beside->left - w + 2;
        } else if (x + w > area.right) {
            x -= w;
        }
        if (y + h > area.bottom)
            y = beside || barWindow ? area.bottom - h : y - h;
        x = std::max(x, area.left);
        y = std::max(y, area.top);
        level.screen = {x, y, x + w, y + h};
        WindowDesc desc;
        desc.kind = WindowKind::Popup;
        desc.parent = barWindow;
        desc.rect = level.screen;
        desc.title = title.empty() ? std::string("Menu") : parseMenuText(title).label;
        level.window = system.createWindow(desc);
        if (!level.window)
            return false;
        system.showWindow(level.window, true);
        system.bringToTop(level.window);
        levels.push_back(level);
        repaint(levels.back());
        return true;
    }

    void closeFrom(size_t first)
    {
        while (levels.size() > first) {
            system.destroyWindow(levels.back().window);
            levels.pop_back();
        }
    }

    void select(size_t levelIndex, int32_t item)
    {
        Level& level = levels[levelIndex];
        if (level.selected == item)
            return;
        level.selected = item;
        repaint(level);
    }

    const MenuItem* itemAt(size_t levelIndex, int32_t position) const
    {
        const std::vector<MenuItem>* items = itemsOf(levels[levelIndex].menu);
        if (!items || position < 0 || position >= static_cast<int32_t>(items->size()))
            return nullptr;
        return &(*items)[static_cast<size_t>(position)];
    }

    // The deepest level under a screen point and the entry there (-1 for a separator or border).
    bool locate(int32_t x, int32_t y, size_t& levelIndex, int32_t& item) const
    {
        for (size_t i = levels.size(); i-- > 0;) {
            const Level& level = levels[i];
            if (!inside(level.screen, x, y))
                continue;
            levelIndex = i;
            item = -1;
            const std::vector<MenuItem>* items = itemsOf(level.menu);
            for (size_t n = 0; items && n < level.layout.items.size() && n < items->size(); ++n)
                if (inside(level.layout.items[n], x - level.screen.left, y - level.screen.top) &&
                    !(*items)[n].isSeparator())
                    item = static_cast<int32_t>(n);
            return true;
        }
        return false;
    }

    // Opens the submenu of the selected entry of a level as the level after it.
    bool openSubMenu(size_t levelIndex, bool selectFirst)
    {
        const Level& level = levels[levelIndex];
        const MenuItem* item = itemAt(levelIndex, level.selected);
        if (!item || !item->subMenu || item->isGrayed())
            return false;
        if (levels.size() > levelIndex + 1 && levels[levelIndex + 1].menu == item->subMenu)
            return true;
        closeFrom(levelIndex + 1);
        PixelRect r = level.layout.items[static_cast<size_t>(level.selected)];
        r = {r.left + level.screen.left, r.top + level.screen.top, r.right + level.screen.left,
             r.bottom + level.screen.top};
        if (!open(item->subMenu, r.right, r.top, &r, item->text))
            return false;
        if (selectFirst)
            step(levels.size() - 1, 1);
        return true;
    }

    // Chooses the selected entry of a level: submenus open, grey entries do nothing.
    void activate(size_t levelIndex)
    {
        const MenuItem* item = itemAt(levelIndex, levels[levelIndex].selected);
        if (!item || item->isSeparator())
            return;
        if (item->subMenu) {
            openSubMenu(levelIndex, true);
            return;
        }
        if (item->isGrayed())
            return;
        chosen = item->id;
        done = true;
    }

    // Moves the selection of a level up (-1) or down (1), over separators, wrapping round.
    void step(size_t levelIndex, int32_t direction)
    {
        const std::vector<MenuItem>* items = itemsOf(levels[levelIndex].menu);
        const int32_t count = items ? static_cast<int32_t>(items->size()) : 0;
        int32_t at = levels[levelIndex].selected;
        for (int32_t tries = 0; tries < count; ++tries) {
            at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
            if (!(*items)[static_cast<size_t>(at)].isSeparator()) {
                select(levelIndex, at);
                return;
            }
        }
    }

    // Bars: shows another title hot and opens its menu (grey titles stay closed).
    void switchBar(int32_t index, bool byKeyboard)
    {
        const std::vector<MenuItem>* titles = itemsOf(menus.getWindowMenuBar(barWindow));
        if (!titles || titles->empty())
            return;
        const int32_t count = static_cast<int32_t>(titles->size());
        index = (index % count + count) % count;
        closeFrom(0);
        barIndex = index;
        setBarHot(index);
        const MenuItem& title = (*titles)[static_cast<size_t>(index)];
        if (title.isGrayed() || !title.subMenu)
            return;
        const PixelRect r = menus.getBarItemScreenRect(barWindow, index);
        if (open(title.subMenu, r.left, r.bottom, nullptr, title.text) && byKeyboard)
            step(0, 1);
    }

    void setBarHot(int32_t index)
    {
        const auto it = menus.bars_.find(barWindow);
        if (it == menus.bars_.end())
            return;
        it->second.hot = index;
        menus.paintBar(barWindow);
    }

    void onMouse(const Event& e)
    {
        size_t levelIndex = 0;
        int32_t item = -1;
        const bool onMenu = locate(e.screenX, e.screenY, levelIndex, item);
        const int32_t title = barWindow ? menus.barTitleAt(barWindow, e.screenX, e.screenY) : -1;
        switch (e.type) {
        case EventType::MouseMove:
            if (onMenu) {
                select(levelIndex, item);
                if (item >= 0 && !openSubMenu(levelIndex, false))
                    closeFrom(levelIndex + 1);
            } else if (title >= 0 && title != barIndex) {
                switchBar(title, false);
            }
            break;
        case EventType::MouseDown:
            if (onMenu) {
                select(levelIndex, item);
                openSubMenu(levelIndex, false);
            } else if (title >= 0) {
                if (title == barIndex)
                    done = true; // a second click on the open title closes it
                else
                    switchBar(title, false);
            } else {
                done = true; // a click elsewhere ends the menu without a choice
            }
            break;
        case EventType::MouseUp:
            if (e.button == ButtonRight && !rightButton)
                break;
            if (onMenu && item >= 0) {
                select(levelIndex, item);
                const MenuItem* entry = itemAt(levelIndex, item);
                if (entry && !entry->subMenu)
                    activate(levelIndex);
            }
            break;
        default:
            break;
        }
    }

    void onKey(const Event& e)
    {
        if (levels.empty()) {
            // A bar title is hot but its menu is closed (grey).
            if (e.keyCode == kLeft || e.keyCode == kRight)
                switchBar(barIndex + (e.keyCode == kLeft ? -1 : 1), true);
            else if (e.keyCode == kEscape || e.keyCode == kAlt)
                done = true;
            return;
        }
        const size_t deepest = levels.size() - 1;
        switch (e.keyCode) {
        case kUp: step(deepest, -1); return;
        case kDown: step(deepest, 1); return;
        case kHome:
        case kEnd:
            levels[deepest].selected = -1;
            step(deepest, e.keyCode == kHome ? 1 : -1);
            return;
        case kReturn:
        case kEnter: activate(deepest); return;
        case kEscape:
            if (deepest > 0)
                closeFrom(deepest);
            else
                done = true;
            return;
        case kAlt: done = true; return;
        case kLeft:
            if (deepest > 0)
                closeFrom(deepest);
            else if (barWindow)
                switchBar(barIndex - 1, true);
            return;
        case kRight:
            if (!openSubMenu(deepest, true) && barWindow)
                switchBar(barIndex + 1, true);
            return;
        default:
            break;
        }
        if (e.character)
            onCharacter(deepest, e.character);
    }

    // Mnemonics: one match is chosen (a submenu opens), several are stepped through, none asks the
    // client (owner-drawn menus know their own).
    void onCharacter(size_t levelIndex, uint32_t character)
    {
        const std::vector<MenuItem>* items = itemsOf(levels[levelIndex].menu);
        if (!items)
            return;
        std::vector<int32_t> matches;
        for (size_t i = 0; i < items->size(); ++i)
            if (!(*items)[i].isSeparator() && !((*items)[i].flags & MenuOwnerDraw) &&
                menuMnemonic((*items)[i].text) == menuTrackerUpper(character))
                matches.push_back(static_cast<int32_t>(i));
        if (matches.empty()) {
            const int32_t position = client().menuChar(levels[levelIndex].menu, menuTrackerUpper(character));
            if (position >= 0 && position < static_cast<int32_t>(items->size())) {
                select(levelIndex, position);
                activate(levelIndex);
            }
            return;
        }
        if (matches.size() == 1) {
            select(levelIndex, matches.front());
            activate(levelIndex);
            return;
        }
        const auto next = std::upper_bound(matches.begin(), matches.end(), levels[levelIndex].selected);
        select(levelIndex, next == matches.end() ? matches.front() : *next);
    }

    Level* levelOfWindow(WindowHandle window)
    {
        for (Level& level : levels)
            if (level.window == window)
                return &level;
        return nullptr;
    }

    void run()
    {
        while (!done) {
            Event e;
            if (!system.getEvent(e, 0)) {
                client().menuIdle();
                if (done)
                    break;
                if (!system.getEvent(e, 50))
                    continue;
            }
            switch (e.type) {
            case EventType::MouseMove:
            case EventType::MouseDown:
            case EventType::MouseUp:
                onMouse(e);
                break;
            case EventType::KeyDown:
                onKey(e);
                break;
            case EventType::MouseWheel:
            case EventType::KeyUp:
                break;
            case EventType::Paint:
                if (Level* level = levelOfWindow(e.window)) {
                    paint(*level);
                    break;
                }
                system.dispatch(e);
                break;
            default:
                // The program goes on painting, ticking its timers and taking posted messages.
                system.dispatch(e);
                break;
            }
        }
    }
};

uint32_t MenuSystem::trackPopup(MenuHandle menu, int32_t screenX, int32_t screenY, bool rightButton)
{
    if (!system_ || tracking_ || !find(menu))
        return 0;
    MenuTracking tracking(*this, *system_);
    tracking.rightButton = rightButton;
    tracking_ = &tracking;
    const WindowHandle focus = system_->getFocus();
    uint32_t chosen = 0;
    if (tracking.open(menu, screenX, screenY, nullptr, std::string())) {
        system_->setCapture(tracking.levels.front().window);
        system_->setFocus(tracking.levels.front().window);
        tracking.run();
        chosen = tracking.chosen;
    }
    tracking.closeFrom(0);
    system_->releaseCapture();
    system_->setFocus(system_->isWindow(focus) ? focus : 0);
    tracking_ = nullptr;
    return chosen;
}

bool MenuSystem::trackMenuBar(WindowHandle topLevel, int32_t position, bool byKeyboard)
{
    const auto it = bars_.find(topLevel);
    if (!system_ || tracking_ || it == bars_.end() || position < 0 || position >= countItems(it->second.menu))
        return false;
    MenuTracking tracking(*this, *system_);
    tracking.barWindow = topLevel;
    tracking_ = &tracking;
    const WindowHandle strip = it->second.strip;
    const WindowHandle focus = system_->getFocus();
    // Focus first: it activates (and raises) the window, which must not cover the menu.
    system_->setCapture(strip);
    system_->setFocus(strip);
    tracking.switchBar(position, byKeyboard);
    tracking.run();
    tracking.closeFrom(0);
    system_->releaseCapture();
    system_->setFocus(system_->isWindow(focus) ? focus : 0);
    if (bars_.count(topLevel))
        tracking.setBarHot(-1);
    tracking_ = nullptr;
    if (tracking.chosen)
        (client_ ? *client_ : noClient_).commandChosen(topLevel, tracking.chosen);
    return true;
}

std::vector<WindowHandle> MenuSystem::getOpenWindows() const
{
    std::vector<WindowHandle> out;
    if (tracking_)
        for (const MenuTracking::Level& level : tracking_->levels)
            out.push_back(level.window);
    return out;
}

MenuHandle MenuSystem::getMenuOfWindow(WindowHandle window) const
{
    if (tracking_)
        for (const MenuTracking::Level& level : tracking_->levels)
            if (level.window == window)
                return level.menu;
    return 0;
}

PixelRect MenuSystem::getItemScreenRect(MenuHandle menu, int32_t position) const
{
    if (tracking_)
        for (const MenuTracking::Level& level : tracking_->levels)
            if (level.menu == menu && position >= 0 && position < static_cast<int32_t>(level.layout.items.size())) {
                const PixelRect r = level.layout.items[static_cast<size_t>(position)];
                return {r.left + level.screen.left, r.top + level.screen.top, r.right + level.screen.left,
                        r.bottom + level.screen.top};
            }
    return {};
}

int32_t MenuSystem::getSelectedItem(MenuHandle menu) const
{
    if (tracking_)
        for (const MenuTracking::Level& level : tracking_->levels)
            if (level.menu == menu)
                return level.selected;
    return -1;
}

} // namespace platform

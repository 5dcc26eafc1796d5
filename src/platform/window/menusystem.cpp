// The menu table, the menu bar strips of top-level windows and the events of the menu windows.
#include "platform/window/menusystem.h"

#include <algorithm>

#include "platform/window/menulayout.h"
#include "platform/window/windowsystem.h"

namespace platform {

MenuSystem& MenuSystem::get()
{
    static MenuSystem menus;
    return menus;
}

MenuSystem::MenuSystem() = default;

MenuSystem::~MenuSystem() { attach(nullptr); }

void MenuSystem::attach(WindowSystem* system)
{
    if (system == system_)
        return;
    if (system_) {
        for (auto& [window, bar] : bars_)
            system_->destroyWindow(bar.strip);
        bars_.clear();
        system_->setEventFilter(nullptr);
    }
    system_ = system;
    if (system_)
        system_->setEventFilter([this](const Event& event) { return handleEvent(event); });
}

DrawFont MenuSystem::menuFont()
{
    DrawFont font;
    font.family = "Liberation Sans";
    font.pixelSize = 12;
    return font;
}

int32_t MenuSystem::screenHeight() const
{
    if (!system_)
        return 740;
    for (const MonitorInfo& m : system_->getMonitors())
        if (m.primary)
            return m.workArea.bottom - m.workArea.top;
    const MonitorInfo first = system_->getMonitors().front();
    return first.workArea.bottom - first.workArea.top;
}

// ---- the table ----

MenuSystem::Menu* MenuSystem::find(MenuHandle menu)
{
    const auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : &it->second;
}

const MenuSystem::Menu* MenuSystem::find(MenuHandle menu) const
{
    const auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : &it->second;
}

MenuHandle MenuSystem::createPopupMenu()
{
    const MenuHandle handle = nextHandle_++;
    menus_[handle] = Menu();
    return handle;
}

MenuHandle MenuSystem::createMenuBar()
{
    const MenuHandle handle = createPopupMenu();
    menus_[handle].bar = true;
    return handle;
}

bool MenuSystem::destroyMenu(MenuHandle menu)
{
    if (!find(menu))
        return false;
    for (auto it = bars_.begin(); it != bars_.end(); ++it)
        if (it->second.menu == menu) {
            setWindowMenuBar(it->first, 0);
            break;
        }
    menus_.erase(menu);
    return true;
}

bool MenuSystem::isMenu(MenuHandle menu) const { return find(menu) != nullptr; }

bool MenuSystem::isMenuBar(MenuHandle menu) const
{
    const Menu* m = find(menu);
    return m && m->bar;
}

int32_t MenuSystem::countItems(MenuHandle menu) const
{
    const Menu* m = find(menu);
    return m ? static_cast<int32_t>(m->items.size()) : -1;
}

bool MenuSystem::insertItem(MenuHandle menu, int32_t position, const MenuItem& item)
{
    Menu* m = find(menu);
    if (!m || position < -1 || position > static_cast<int32_t>(m->items.size()))
        return false;
    // A menu never opens itself: that would nest without end.
    if (item.subMenu == menu)
        return false;
    if (position < 0)
        m->items.push_back(item);
    else
        m->items.insert(m->items.begin() + position, item);
    return true;
}

bool MenuSystem::removeItem(MenuHandle menu, int32_t position)
{
    Menu* m = find(menu);
    if (!m || position < 0 || position >= static_cast<int32_t>(m->items.size()))
        return false;
    m->items.erase(m->items.begin() + position);
    return true;
}

bool MenuSystem::getItem(MenuHandle menu, int32_t position, MenuItem& out) const
{
    const Menu* m = find(menu);
    if (!m || position < 0 || position >= static_cast<int32_t>(m->items.size()))
        return false;
    out = m->items[static_cast<size_t>(position)];
    return true;
}

bool MenuSystem::setItem(MenuHandle menu, int32_t position, const MenuItem& item)
{
    Menu* m = find(menu);
    if (!m || position < 0 || position >= static_cast<int32_t>(m->items.size()) || item.subMenu == menu)
        return false;
    m->items[static_cast<size_t>(position)] = item;
    return true;
}

int32_t MenuSystem::findItem(MenuHandle menu, uint32_t id) const
{
    const Menu* m = find(menu);
    if (!m || id == 0)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].id == id && !m->items[i].isSeparator())
            return static_cast<int32_t>(i);
    return -1;
}

MenuHandle MenuSystem::findMenuOfItem(MenuHandle menu, uint32_t id) const
{
    // Breadth first over the submenus, each menu once, so that a cycle cannot hold the search.
    std::vector<MenuHandle> work{menu};
    for (size_t next = 0; next < work.size(); ++next) {
        if (findItem(work[next], id) >= 0)
            return work[next];
        if (const Menu* m = find(work[next]))
            for (const MenuItem& item : m->items)
                if (item.subMenu && std::find(work.begin(), work.end(), item.subMenu) == work.end())
                    work.push_back(item.subMenu);
    }
    return 0;
}

int32_t MenuSystem::findSubMenu(MenuHandle menu, MenuHandle subMenu) const
{
    const Menu* m = find(menu);
    if (!m || !subMenu)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].subMenu == subMenu)
            return static_cast<int32_t>(i);
    return -1;
}

bool MenuSystem::setItemFlags(MenuHandle menu, int32_t position, uint32_t flags, bool on)
{
    Menu* m = find(menu);
    if (!m || position < 0 || position >= static_cast<int32_t>(m->items.size()))
        return false;
    uint32_t& f = m->items[static_cast<size_t>(position)].flags;
    f = on ? (f | flags) : (f & ~flags);
    return true;
}

bool MenuSystem::setDefaultItem(MenuHandle menu, int32_t position)
{
    Menu* m = find(menu);
    if (!m || position < -1 || position >= static_cast<int32_t>(m->items.size()))
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        uint32_t& f = m->items[i].flags;
        f = static_cast<int32_t>(i) == position ? (f | MenuDefault) : (f & ~MenuDefault);
    }
    return true;
}

// ---- bars ----

bool MenuSystem::setWindowMenuBar(WindowHandle topLevel, MenuHandle bar)
{
    if (!system_ || !system_->isWindow(topLevel) || system_->getKind(topLevel) == WindowKind::Child)
        return false;
    if (bar && !isMenuBar(bar))
        return false;
    const auto it = bars_.find(topLevel);
    if (!bar) {
        if (it != bars_.end()) {
            system_->destroyWindow(it->second.strip);
            bars_.erase(it);
        }
        return true;
    }
    // A bar shows in one window at a time.
    for (auto other = bars_.begin(); other != bars_.end(); ++other)
        if (other->second.menu == bar && other->first != topLevel) {
            system_->destroyWindow(other->second.strip);
            bars_.erase(other);
            break;
        }
    Bar& entry = bars_[topLevel];
    entry.menu = bar;
    entry.hot = -1;
    if (!entry.strip || !system_->isWindow(entry.strip)) {
        WindowDesc desc;
        desc.kind = WindowKind::Child;
        desc.parent = topLevel;
        desc.rect = {0, 0, std::max(1, system_->getClientRect(topLevel).right), kMenuHeight};
        desc.title = "Menu Bar";
        entry.strip = system_->createWindow(desc);
        system_->showWindow(entry.strip, true);
    }
    return drawMenuBar(topLevel);
}

MenuHandle MenuSystem::getWindowMenuBar(WindowHandle topLevel) const
{
    const auto it = bars_.find(topLevel);
    return it == bars_.end() ? 0 : it->second.menu;
}

WindowHandle MenuSystem::getMenuBarStrip(WindowHandle topLevel) const
{
    const auto it = bars_.find(topLevel);
    return it == bars_.end() ? 0 : it->second.strip;
}

std::vector<PixelRect> MenuSystem::barLayout(WindowHandle topLevel) const
{
    std::vector<PixelRect> out;
    const auto it = bars_.find(topLevel);
    const Menu* m = it == bars_.end() ? nullptr : find(it->second.menu);
    if (!m)
        return out;
    MenuPainter painter(client_ ? *client_ : const_cast<MenuClient&>(noClient_));
    int32_t x = 0;
    for (const MenuItem& item : m->items) {
        const int32_t width = painter.barTitleWidth(item);
        out.push_back({x, 0, x + width, kMenuHeight});
        x += width;
    }
    return out;
}

void MenuSystem::paintBar(WindowHandle topLevel)
{
    const auto it = bars_.find(topLevel);
    if (it == bars_.end() || !system_)
        return;
    DrawSurface* surface = system_->getSurface(it->second.strip);
    const Menu* m = find(it->second.menu);
    if (!surface || !m)
        return;
    surface->resetClip();
    surface->fillRect(surface->getBounds(), 0xF0F0F0);
    surface->fillRect({0, kMenuHeight - 1, surface->getWidth(), kMenuHeight}, 0xD8D8D8);
    MenuPainter painter(client_ ? *client_ : noClient_);
    const std::vector<PixelRect> titles = barLayout(topLevel);
    for (size_t i = 0; i < titles.size(); ++i)
        painter.paintBarTitle(*surface, titles[i], m->items[i], static_cast<int32_t>(i) == it->second.hot);
    system_->invalidate(it->second.strip);
}

bool MenuSystem::drawMenuBar(WindowHandle topLevel)
{
    const auto it = bars_.find(topLevel);
    if (it == bars_.end() || !system_)
        return false;
    const int32_t width = std::max(1, system_->getClientRect(topLevel).right);
    if (system_->getWindowRect(it->second.strip).right - system_->getWindowRect(it->second.strip).left != width)
        system_->moveWindow(it->second.strip, {0, 0, width, kMenuHeight});
    system_->bringToTop(it->second.strip);
    paintBar(topLevel);
    return true;
}

PixelRect MenuSystem::getBarItemScreenRect(WindowHandle topLevel, int32_t position) const
{
    const std::vector<PixelRect> titles = barLayout(topLevel);
    if (position < 0 || position >= static_cast<int32_t>(titles.size()) || !system_)
        return {};
    PixelRect r = titles[static_cast<size_t>(position)];
    int32_t x = 0, y = 0;
    system_->clientToScreen(getMenuBarStrip(topLevel), x, y);
    return {r.left + x, r.top + y, r.right + x, r.bottom + y};
}

int32_t MenuSystem::barTitleAt(WindowHandle topLevel, int32_t screenX, int32_t screenY) const
{
    const int32_t count = static_cast<int32_t>(barLayout(topLevel).size());
    for (int32_t i = 0; i < count; ++i) {
        const PixelRect r = getBarItemScreenRect(topLevel, i);
        if (screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom)
            return i;
    }
    return -1;
}

bool MenuSystem::handleEvent(const Event& event)
{
    if (!system_)
        return false;
    // A window with a bar that changed its size keeps its strip as wide as itself.
    if (event.type == EventType::Sized && bars_.count(event.window)) {
        drawMenuBar(event.window);
        return false;
    }
    for (auto& [window, bar] : bars_) {
        if (bar.strip != event.window)
            continue;
        switch (event.type) {
        case EventType::Paint:
            paintBar(window);
            system_->validate(bar.strip);
            return true;
        case EventType::MouseDown: {
            const WindowHandle topLevel = window;
            const int32_t title = barTitleAt(topLevel, event.screenX, event.screenY);
            if (title >= 0 && !isTracking())
                trackMenuBar(topLevel, title, false);
            return true;
        }
        default:
            return true; // the strip's other input is its own
        }
    }
    if (tracking_ && getMenuOfWindow(event.window))
        return true; // a menu window's event dispatched from outside the loop
    return false;
}

} // namespace platform

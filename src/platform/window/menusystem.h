// platform::MenuSystem: the layer's native menus: popup menus and menu bars as tables of items, the
// menu bar strip of each top-level window, and the nested tracking loop that shows menus as the
// layer's own popup windows and answers the item the user chose.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/wintypes.h"

namespace platform {

class WindowSystem;
struct MenuTracking;

// Menus are named by handles from the menu system's own table; 0 is no menu. Handles are never
// reused, so a stale one finds nothing.
using MenuHandle = uint32_t;

// Flags of a menu entry.
constexpr uint32_t MenuSeparator = 1;
constexpr uint32_t MenuGrayed = 2;       // shown grey; it cannot be chosen
constexpr uint32_t MenuChecked = 4;      // a check mark in front of the text
constexpr uint32_t MenuDefault = 8;      // drawn bold
constexpr uint32_t MenuOwnerDraw = 0x10; // measured and drawn by the client
constexpr uint32_t MenuColumnBreak = 0x20; // starts a new column (a line between the columns)
constexpr uint32_t MenuIcon = 0x40;      // the client measures and draws an icon in front of the text

// One entry of a menu. In the text "&" marks the next character as the mnemonic ("&&" shows one
// "&"); a tab starts the key text, shown right-aligned in a column of its own.
struct MenuItem {
    uint32_t flags = 0;
    uint32_t id = 0;        // command number; separators and submenu entries may leave it 0
    MenuHandle subMenu = 0; // a submenu entry opens this menu
    std::string text;
    uintptr_t data = 0;     // kept for the client's measuring and drawing

    bool isSeparator() const { return (flags & MenuSeparator) != 0; }
    bool isGrayed() const { return (flags & MenuGrayed) != 0; }
};

// The program's side of the menus: owner-drawn entries and icons, the notice that a menu opens, and
// the command chosen from a menu bar. Installed on the menu system, which does not own it; main thread.
class MenuClient {
public:
    virtual ~MenuClient() = default;

    // State bits handed to drawItem.
    enum DrawState : int32_t { Checked = 1, Default = 2, Disabled = 4, Grayed = 8, Selected = 16 };

    // An owner-drawn entry's size, or an icon's size (MenuIcon).
    virtual void measureItem(const MenuItem& item, int32_t& width, int32_t& height) { (void)item; width = height = 0; }
    // Draws an owner-drawn entry into its rectangle, or an icon into the icon's rectangle.
    virtual void drawItem(DrawSurface& surface, const PixelRect& rect, const MenuItem& item, int32_t state)
    {
        (void)surface; (void)rect; (void)item; (void)state;
    }
    // Just before a menu opens: a menu of a bar (fromBar) or a submenu; the client may change it.
    virtual void menuOpening(MenuHandle menu, bool fromBar) { (void)menu; (void)fromBar; }
    // A typed character that no "&" mnemonic of the open menu takes: the position of the entry to
    // choose, or -1.
    virtual int32_t menuChar(MenuHandle menu, uint32_t character) { (void)menu; (void)character; return -1; }
    // An item of a window's menu bar was chosen; the loop has ended.
    virtual void commandChosen(WindowHandle window, uint32_t id) { (void)window; (void)id; }
    // The tracking loop has no input waiting.
    virtual void menuIdle() {}
};

// The one menu table of the process (get), made on first use; main thread only. Menus exist without
// a window system; showing them (bars and tracking) needs one attached. A menu does not own the
// menus its entries open: each is destroyed by its own owner.
class MenuSystem {
public:
    static MenuSystem& get();

    MenuSystem();
    ~MenuSystem();
    MenuSystem(const MenuSystem&) = delete;
    MenuSystem& operator=(const MenuSystem&) = delete;

    // The window system that shows the menus; null detaches (bars are taken off their windows).
    void attach(WindowSystem* system);
    WindowSystem* getWindowSystem() const { return system_; }
    void setClient(MenuClient* client) { client_ = client; }
    MenuClient* getClient() const { return client_; }

    // Menus and their entries. Positions count from 0; -1 appends.
    MenuHandle createPopupMenu();
    MenuHandle createMenuBar();
    bool destroyMenu(MenuHandle menu);
    bool isMenu(MenuHandle menu) const;
    bool isMenuBar(MenuHandle menu) const;
    int32_t countItems(MenuHandle menu) const; // -1 for no menu
    bool insertItem(MenuHandle menu, int32_t position, const MenuItem& item);
    bool removeItem(MenuHandle menu, int32_t position);
    bool getItem(MenuHandle menu, int32_t position, MenuItem& out) const;
    bool setItem(MenuHandle menu, int32_t position, const MenuItem& item);
    // The first entry with the command number (searching open submenus too when deep), or of the
    // submenu; -1 for none. The deep search reports the menu it found the entry in.
    int32_t findItem(MenuHandle menu, uint32_t id) const;
    MenuHandle findMenuOfItem(MenuHandle menu, uint32_t id) const;
    int32_t findSubMenu(MenuHandle menu, MenuHandle subMenu) const;
    // Sets or clears flags of an entry.
    bool setItemFlags(MenuHandle menu, int32_t position, uint32_t flags, bool on);
    // Makes the entry the menu's only default one (-1: none).
    bool setDefaultItem(MenuHandle menu, int32_t position);

    // Menu bars: a strip at the top of a top-level window's client area (0 takes it away).
    bool setWindowMenuBar(WindowHandle topLevel, MenuHandle bar);
    MenuHandle getWindowMenuBar(WindowHandle topLevel) const;
    WindowHandle getMenuBarStrip(WindowHandle topLevel) const;
    // Lays the strip out again (after the bar or the window changed) and draws it.
    bool drawMenuBar(WindowHandle topLevel);
    // Takes the events of the menu windows (installed as the window system's event filter).
    bool handleEvent(const Event& event);

    // Runs the nested loop of a popup menu at a screen point; the answer is the command number of
    // the chosen entry, 0 when nothing was chosen. Right-button releases choose too when asked.
    uint32_t trackPopup(MenuHandle menu, int32_t screenX, int32_t screenY, bool rightButton = false);
    // Opens a menu of a window's bar (by position) and runs the loop; a chosen entry goes to the
    // client's commandChosen. With the keyboard, the first entry is selected. False when there is
    // nothing to open.
    bool trackMenuBar(WindowHandle topLevel, int32_t position, bool byKeyboard);
    bool isTracking() const { return tracking_ != nullptr; }

    // While tracking: the open menu windows (outermost first), the menu a window shows, an entry's
    // rectangle and the selected entry of an open menu. Empty, 0, empty, -1 otherwise.
    std::vector<WindowHandle> getOpenWindows() const;
    MenuHandle getMenuOfWindow(WindowHandle window) const;
    PixelRect getItemScreenRect(MenuHandle menu, int32_t position) const;
    int32_t getSelectedItem(MenuHandle menu) const;
    // A bar title's rectangle in screen coordinates; empty when the window has no such title.
    PixelRect getBarItemScreenRect(WindowHandle topLevel, int32_t position) const;

    // Metrics: the menu font, the height of the bar and of the shortest entry, and the usable
    // screen height (the primary monitor's work area, 740 without a window system).
    static DrawFont menuFont();
    static constexpr int32_t kMenuHeight = 19;
    int32_t screenHeight() const;

private:
    struct Menu {
        bool bar = false;
        std::vector<MenuItem> items;
    };
    struct Bar {
        MenuHandle menu = 0;
        WindowHandle strip = 0;
        int32_t hot = -1; // the highlighted title
    };
    friend struct MenuTracking;

    Menu* find(MenuHandle menu);
    const Menu* find(MenuHandle menu) const;
    void paintBar(WindowHandle topLevel);
    std::vector<PixelRect> barLayout(WindowHandle topLevel) const;
    int32_t barTitleAt(WindowHandle topLevel, int32_t screenX, int32_t screenY) const;

    WindowSystem* system_ = nullptr;
    MenuClient* client_ = nullptr;
    MenuClient noClient_;
    std::map<MenuHandle, Menu> menus_;
    MenuHandle nextHandle_ = 1;
    std::map<WindowHandle, Bar> bars_;
    MenuTracking* tracking_ = nullptr; // the running loop, if any
};

} // namespace platform

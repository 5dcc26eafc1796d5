// The layer's menus on the headless display: choosing by mouse, keys and mnemonics, grey entries,
// submenus, columns of tall menus, menu bars, and what the open menus show.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/window/headlessdisplay.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

using namespace platform;

namespace {

constexpr uint32_t kDown = 0xff54, kUp = 0xff52, kRight = 0xff53, kLeft = 0xff51, kReturn = 0xff0d, kEscape = 0xff1b;

// Plays one step of input each time the loop waits; when the script runs out it presses Escape,
// so a test that goes wrong ends instead of waiting for ever.
struct ScriptClient : MenuClient {
    WindowSystem* system = nullptr;
    std::deque<std::function<void()>> steps;
    std::vector<std::pair<MenuHandle, bool>> opened;
    std::vector<std::pair<WindowHandle, uint32_t>> chosen;
    int32_t escapes = 0;

    void menuIdle() override
    {
        if (!steps.empty()) {
            auto step = steps.front();
            steps.pop_front();
            step();
            return;
        }
        ++escapes;
        key(kEscape);
    }
    void menuOpening(MenuHandle menu, bool fromBar) override { opened.emplace_back(menu, fromBar); }
    void commandChosen(WindowHandle window, uint32_t id) override { chosen.emplace_back(window, id); }
    void key(uint32_t sym)
    {
        system->headless()->pressKey(sym);
        system->headless()->releaseKey(sym);
    }
};

class MenuSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system = WindowSystem::createHeadless();
        client.system = system.get();
        menus.attach(system.get());
        menus.setClient(&client);
    }
    void TearDown() override { menus.attach(nullptr); }

    MenuHandle build(const std::vector<MenuItem>& items)
    {
        const MenuHandle menu = menus.createPopupMenu();
        for (const MenuItem& item : items)
            menus.insertItem(menu, -1, item);
        return menu;
    }
    static MenuItem item(const char* text, uint32_t id, uint32_t flags = 0, MenuHandle sub = 0)
    {
        MenuItem out;
        out.text = text;
        out.id = id;
        out.flags = flags;
        out.subMenu = sub;
        return out;
    }
    void clickItem(MenuHandle menu, int32_t position)
    {
        client.steps.push_back([this, menu, position] {
            const PixelRect r = menus.getItemScreenRect(menu, position);
            system->headless()->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
    }
    void keys(std::initializer_list<uint32_t> syms)
    {
        for (uint32_t sym : syms)
            client.steps.push_back([this, sym] { client.key(sym); });
    }

    std::unique_ptr<WindowSystem> system;
    MenuSystem menus;
    ScriptClient client;
};

TEST_F(MenuSystemTest, PopupAnswersTheEntryChosenByMouseAndCleansUp)
{
    const MenuHandle sub = build({item("&Red", 21), item("&Blue", 22)});
    const MenuHandle menu = build({item("&Open\tCtrl+O", 11), item("", 0, MenuSeparator), item("&Save", 12),
                                   item("&Print", 13, MenuGrayed), item("Colour", 0, 0, sub)});
    clickItem(menu, 2);
    EXPECT_EQ(menus.trackPopup(menu, 100, 100), 12u);
    EXPECT_TRUE(menus.getOpenWindows().empty());
    EXPECT_EQ(system->getCapture(), 0u);

    // A grey entry and a separator take no click; a click outside ends without a choice.
    clickItem(menu, 3);
    clickItem(menu, 1);
    client.steps.push_back([this] { system->headless()->click(900, 700); });
    EXPECT_EQ(menus.trackPopup(menu, 100, 100), 0u);
    EXPECT_EQ(client.escapes, 0);

    // Pointing at a submenu entry opens it beside the entry; its entries are chosen like any other.
    client.steps.push_back([this, menu] {
        const PixelRect r = menus.getItemScreenRect(menu, 4);
        system->headless()->moveMouse(r.left + 5, r.top + 5);
    });
    client.steps.push_back([this, sub, menu] {
        ASSERT_EQ(menus.getOpenWindows().size(), 2u);
        EXPECT_GE(menus.getItemScreenRect(sub, 0).left, menus.getItemScreenRect(menu, 4).right - 4);
        // A submenu's window is named after its entry, so that other programs can tell it apart.
        EXPECT_EQ(system->getTitle(menus.getOpenWindows()[1]), "Colour");
        EXPECT_EQ(system->getTitle(menus.getOpenWindows()[0]), "Menu");
    });
    clickItem(sub, 1);
    EXPECT_EQ(menus.trackPopup(menu, 100, 100), 22u);
}

TEST_F(MenuSystemTest, KeysMoveOpenAndChoose)
{
    const MenuHandle sub = build({item("&Red", 21), item("&Blue", 22)});
    const MenuHandle menu = build({item("&Open", 11), item("", 0, MenuSeparator), item("&Print", 13, MenuGrayed),
                                   item("&Save", 12), item("&Colour", 0, 0, sub), item("&Stop", 14)});
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        uint32_t expected;
    };
    const std::vector<Case> cases = {
        {"down over the separator", {kDown, kDown, kDown, kReturn}, 12},
        {"up wraps round to the last", {kUp, kReturn}, 14},
        {"a grey entry is not chosen", {kDown, kDown, kReturn, kEscape}, 0},
        {"right opens the submenu", {kDown, kDown, kDown, kDown, kRight, kDown, kReturn}, 22},
        {"left closes the submenu again", {kUp, kUp, kRight, kLeft, kDown, kReturn}, 14},
        {"a single mnemonic chooses", {'o'}, 11},
        {"a mnemonic of a submenu opens it", {'c', 'b'}, 22},
        {"a shared mnemonic steps", {'s', 's', kReturn}, 14},
        {"escape ends without a choice", {kDown, kEscape}, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t sym : c.keys)
            client.steps.push_back([this, sym] { client.key(sym); });
        EXPECT_EQ(menus.trackPopup(menu, 50, 50), c.expected) << c.name;
        EXPECT_EQ(client.escapes, 0) << c.name;
        client.steps.clear();
        client.escapes = 0;
    }
}

TEST_F(MenuSystemTest, TallMenusGetColumnsWithinTheScreen)
{
    std::vector<MonitorInfo> monitors(1);
    monitors[0].bounds = monitors[0].workArea = {0, 0, 640, 200};
    monitors[0].primary = true;
    system->headless()->setMonitors(monitors);
    EXPECT_EQ(menus.screenHeight(), 200);

    std::vector<MenuItem> items;
    for (uint32_t i = 0; i < 30; ++i)
        items.push_back(item(("Entry " + std::to_string(i)).c_str(), 100 + i));
    items[3].flags |= MenuColumnBreak; // an explicit break as well
    const MenuHandle menu = build(items);
    int32_t columns = 0;
    client.steps.push_back([&] {
        int32_t lastLeft = -1;
        for (int32_t i = 0; i < 30; ++i) {
            const PixelRect r = menus.getItemScreenRect(menu, i);
            EXPECT_LE(r.bottom, 200) << i;
            if (r.left != lastLeft)
                ++columns;
            lastLeft = r.left;
        }
        EXPECT_NE(menus.getItemScreenRect(menu, 3).left, menus.getItemScreenRect(menu, 2).left);
    });
    clickItem(menu, 29);
    EXPECT_EQ(menus.trackPopup(menu, 10, 10), 129u);
    EXPECT_GE(columns, 4);
}

TEST_F(MenuSystemTest, OpenMenusShowGreyCheckedAndSelectedEntries)
{
    const MenuHandle menu = build({item("&Plain", 1), item("&Checked", 2, MenuChecked), item("&Grey", 3, MenuGrayed)});
    // Counts the pixels of each entry's rectangle that are darker than the grey text.
    std::vector<int32_t> dark(3), highlighted(3);
    client.steps.push_back([this] { client.key(kDown); });
    client.steps.push_back([&] {
        const std::vector<WindowHandle> open = menus.getOpenWindows();
        ASSERT_EQ(open.size(), 1u);
        auto pixels = system->readPixels(open[0]);
        const PixelRect where = system->getWindowRect(open[0]);
        for (int32_t i = 0; i < 3; ++i) {
            const PixelRect r = menus.getItemScreenRect(menu, i);
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.left + 60; ++x) {
                    const uint32_t p = pixels->getPixel(x - where.left, y - where.top);
                    dark[i] += p == 0x000000;
                    highlighted[i] += p == 0x3399FF;
                }
        }
    });
    EXPECT_EQ(menus.trackPopup(menu, 10, 10), 0u);
    EXPECT_GT(highlighted[0], 100);   // the selected entry
    EXPECT_EQ(highlighted[1], 0);
    EXPECT_GT(dark[1], 0);            // black text and tick
    EXPECT_EQ(dark[2], 0);            // grey text only
}

TEST_F(MenuSystemTest, DisabledEntriesAreNotLitAndTrailingSeparatorsNotDrawn)
{
    MenuItem separator = item("", 0, MenuSeparator);
    const MenuHandle plain = build({item("&Open", 1), item("&Grey", 2, MenuGrayed)});
    const MenuHandle trailing = build({item("&Open", 1), item("&Grey", 2, MenuGrayed), separator, separator});
    // The height of each open menu, and the highlighted pixels of its entries with the pointer on
    // the grey one.
    std::vector<int32_t> heights;
    std::vector<int32_t> lit;
    for (MenuHandle menu : {plain, trailing}) {
        client.steps.push_back([this, menu] {
            const PixelRect r = menus.getItemScreenRect(menu, 1);
            system->headless()->moveMouse((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
        client.steps.push_back([&] {
            const std::vector<WindowHandle> open = menus.getOpenWindows();
            ASSERT_EQ(open.size(), 1u);
            const PixelRect where = system->getWindowRect(open[0]);
            heights.push_back(where.bottom - where.top);
            auto pixels = system->readPixels(open[0]);
            int32_t count = 0;
            for (int32_t y = 0; y < where.bottom - where.top; ++y)
                for (int32_t x = 0; x < where.right - where.left; ++x)
                    count += pixels->getPixel(x, y) == 0x3399FF;
            lit.push_back(count);
        });
        EXPECT_EQ(menus.trackPopup(menu, 10, 10), 0u);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[1], heights[0]) << "separators with nothing after them take no room";
    EXPECT_EQ(lit, (std::vector<int32_t>{0, 0})) << "the grey entry under the pointer is not highlighted";
}

TEST_F(MenuSystemTest, BarOpensItsMenusUpdatesThemAndReportsTheChoice)
{
    WindowDesc desc;
    desc.rect = {100, 100, 500, 400};
    const WindowHandle window = system->createWindow(desc);
    system->showWindow(window, true);
    const MenuHandle file = build({item("&New", 1), item("&Quit", 2)});
    const MenuHandle edit = build({item("&Undo", 3), item("&Redo", 4)});
    const MenuHandle bar = menus.createMenuBar();
    menus.insertItem(bar, -1, item("&File", 0, 0, file));
    menus.insertItem(bar, -1, item("&Edit", 0, 0, edit));
    menus.insertItem(bar, -1, item("&Help", 0, MenuGrayed, menus.createPopupMenu()));
    ASSERT_TRUE(menus.setWindowMenuBar(window, bar));
    const WindowHandle strip = menus.getMenuBarStrip(window);
    ASSERT_NE(strip, 0u);
    EXPECT_EQ(system->getWindowRect(strip).right - system->getWindowRect(strip).left, 400);

    // A click on a title reaches the menus through the window system's dispatch.
    const PixelRect title = menus.getBarItemScreenRect(window, 1);
    system->setHandler([](const Event&) -> intptr_t { return 0; });
    clickItem(edit, 1);
    system->headless()->click(title.left + 3, title.top + 3);
    Event e;
    while (system->getEvent(e, 0))
        system->dispatch(e);
    ASSERT_EQ(client.chosen.size(), 1u);
    EXPECT_EQ(client.chosen[0], std::make_pair(window, 4u));
    ASSERT_FALSE(client.opened.empty());
    EXPECT_EQ(client.opened.front(), std::make_pair(edit, true));

    // From the keyboard: the first entry is selected; right moves to the next menu, past a grey one
    // (which stays closed) round to the first.
    client.opened.clear();
    keys({kRight, kRight, kRight, kDown, kReturn});
    EXPECT_TRUE(menus.trackMenuBar(window, 0, true));
    ASSERT_EQ(client.chosen.size(), 2u);
    EXPECT_EQ(client.chosen[1].second, 2u);
    ASSERT_EQ(client.opened.size(), 3u);
    EXPECT_EQ(client.opened[1].first, edit);

    // Resizing the window keeps the strip as wide as the window.
    system->moveWindow(window, {100, 100, 700, 400});
    while (system->getEvent(e, 0))
        system->dispatch(e);
    EXPECT_EQ(system->getWindowRect(strip).right - system->getWindowRect(strip).left, 600);
    EXPECT_TRUE(menus.setWindowMenuBar(window, 0));
    EXPECT_FALSE(system->isWindow(strip));
}

TEST(MenuTable, EntriesAreKeptByPositionAndStaleHandlesFindNothing)
{
    MenuSystem menus;
    const MenuHandle menu = menus.createPopupMenu();
    MenuItem a, b;
    a.text = "A";
    a.id = 7;
    b.text = "B";
    b.id = 8;
    EXPECT_TRUE(menus.insertItem(menu, -1, a));
    EXPECT_TRUE(menus.insertItem(menu, 0, b));
    EXPECT_FALSE(menus.insertItem(menu, 5, a));
    MenuItem self;
    self.subMenu = menu;
    EXPECT_FALSE(menus.insertItem(menu, -1, self));
    EXPECT_EQ(menus.findItem(menu, 7), 1);
    EXPECT_TRUE(menus.setDefaultItem(menu, 1));
    MenuItem out;
    ASSERT_TRUE(menus.getItem(menu, 1, out));
    EXPECT_TRUE(out.flags & MenuDefault);
    EXPECT_EQ(menus.trackPopup(menu, 0, 0), 0u); // no window system: nothing shows
    EXPECT_TRUE(menus.destroyMenu(menu));
    EXPECT_EQ(menus.countItems(menu), -1);
    EXPECT_FALSE(menus.insertItem(menu, -1, a));
}

} // namespace

// Menus, their items and bars: texts, mnemonics, shortcut texts, enable state through the
// receivers, columns, command numbers, keys, and choosing from a popup or a bar on the headless layer.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenunumbers.h"
#include "platform/draw/drawsurface.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

namespace {

platform::MenuSystem& layer() { return platform::MenuSystem::get(); }

std::string nativeText(UMenu* menu, int32_t position)
{
    platform::MenuItem entry;
    layer().getItem(menu->getHMENU(), position, entry);
    return entry.text;
}

uint32_t nativeFlags(UMenu* menu, int32_t position)
{
    platform::MenuItem entry;
    layer().getItem(menu->getHMENU(), position, entry);
    return entry.flags;
}

// A receiver that logs the messages it gets and answers 1003 as told.
struct MenuReceiver : CmObject {
    std::vector<std::string> log;
    bool enabled = true;
    int32_t handleMessage(FMessage& message) override
    {
        log.push_back(std::to_string(message.getId()) + " " + std::to_string(message.getInt("Tag")));
        if (message.isId(UMenuItem::kQueryEnabled))
            return enabled ? 1 : -1;
        return 0;
    }
};

TEST(UMenu, TextsAreCutSeparatorsKnownAndKeysShownAfterATab)
{
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Test", 0));
    const std::string longText(101, 'x');
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {longText, std::string(96, 'x') + "..."},
        {std::string(100, 'y'), std::string(100, 'y')},
        // Cut before a whole two-byte character, never inside it.
        {std::string(95, 'z') + "\xC3\xA9" + std::string(10, 'z'), std::string(95, 'z') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu->addItem(c.text.c_str())->getText().getText(), c.kept);
    EXPECT_EQ(menu->addItem(nullptr), nullptr);
    EXPECT_TRUE(menu->addItem("~-~")->isSeparator());
    EXPECT_FALSE(menu->addItem("~-~ ")->isSeparator());
    EXPECT_EQ(nativeFlags(menu.get(), 3), platform::MenuSeparator);

    // Insertion hands the text uncut to the native entry (a plain menu shows it as it stands).
    FRef<UMenu> plain = FRef<UMenu>::adopt(new UMenu("Plain", UMenu::kPlain));
    plain->addItem("First");
    plain->insertItem(0, longText.c_str());
    EXPECT_EQ(nativeText(plain.get(), 0), longText);
    EXPECT_EQ(plain->getItem(0)->getText().getText(), std::string(96, 'x') + "...");
    EXPECT_EQ(plain->getItem(1)->getIndex(), 1);

    UKeyCode ctrlS;
    ctrlS.character = 's';
    ctrlS.modifiers = UKeyCode::kCtrl | UKeyCode::kShift;
    UMenuItem* save = menu->addItem("Save");
    save->setKey(ctrlS);
    EXPECT_EQ(nativeText(menu.get(), save->getIndex()), "&Save\tCtrl+Shift+S");
    UMenuItem* plainSave = plain->addItem("Save");
    plainSave->setKey(ctrlS);
    EXPECT_EQ(nativeText(plain.get(), plainSave->getIndex()), "Save");
    UKeyCode del;
    del.code = 22;
    del.modifiers = UKeyCode::kAlt;
    EXPECT_EQ(UMenuItem::keyText(del), "Alt+Del");
}

TEST(UMenu, MnemonicsAreTheFirstFreeLettersAndComeFromEnglishInJapanese)
{
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("File", 0));
    menu->addItem("Save");
    menu->addItem("Save As");
    menu->addItem("Settings");
    menu->addItem("~-~");
    EXPECT_EQ(menu->getItem(0)->getMnemonic(), 'S');
    EXPECT_EQ(menu->getItem(1)->getMnemonic(), 'a');
    EXPECT_EQ(menu->getItem(2)->getMnemonic(), 'e');
    EXPECT_EQ(menu->getItem(3)->getMnemonic(), 0);
    EXPECT_EQ(nativeText(menu.get(), 1), "S&ave As");
    EXPECT_EQ(nativeText(menu.get(), 2), "S&ettings");
    // Removing the first item hands its letter on.
    menu->removeItem(menu->getItem(0));
    EXPECT_EQ(menu->getItem(0)->getMnemonic(), 'S');
    EXPECT_EQ(nativeText(menu.get(), 0), "&Save As");

    UTranslator::get().addTranslation("Xylophone", "\xE9\x96\x8B\xE3\x81\x8F");
    UTranslator::get().addTranslation("Xray", "\xE9\xA0\x86\xE5\xBA\x8F");
    UTranslator::get().setLanguageCode("jp");
    FRef<UMenu> japanese = FRef<UMenu>::adopt(new UMenu("Menu", 0));
    japanese->addItem("\xE9\x96\x8B\xE3\x81\x8F");
    japanese->addItem("\xE9\xA0\x86\xE5\xBA\x8F");
    japanese->addItem("\xE7\x84\xA1");
    UTranslator::get().setLanguageCode("us");
    EXPECT_EQ(japanese->getItem(0)->getMnemonic(), 'X');
    EXPECT_EQ(japanese->getItem(1)->getMnemonic(), 'R');
    EXPECT_EQ(japanese->getItem(2)->getMnemonic(), 0);
    EXPECT_EQ(nativeText(japanese.get(), 1), "\xE9\xA0\x86\xE5\xBA\x8F(&R)");
}

TEST(UMenu, UpdateAsksTheReceiversAndGreysThroughTheLayer)
{
    MenuReceiver on, off;
    off.enabled = false;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Edit", 0));
    UMenuItem* cut = menu->addItem("Cut", 5, &on);
    UMenuItem* paste = menu->addItem("Paste", 6, &off);
    UMenuItem* fixed = menu->addItem("Fixed", 7, &off);
    fixed->setFixedState(true);
    auto* empty = new UMenu("Recent", 0);
    UMenuItem* entry = menu->addSubMenu(empty);

    EXPECT_TRUE(menu->update());
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_TRUE(fixed->isEnabled());
    EXPECT_FALSE(entry->isEnabled()); // a submenu without items disables its entry
    EXPECT_EQ(off.log, std::vector<std::string>{"1003 6"});
    EXPECT_TRUE(nativeFlags(menu.get(), 1) & platform::MenuGrayed);
    EXPECT_FALSE(nativeFlags(menu.get(), 0) & platform::MenuGrayed);
    EXPECT_TRUE(nativeFlags(menu.get(), 3) & platform::MenuGrayed);

    // Check marks, checking one only, greying by force without touching the item's own state.
    cut->setChecked(true);
    paste->checkOnly();
    EXPECT_FALSE(cut->isChecked());
    EXPECT_TRUE(nativeFlags(menu.get(), 1) & platform::MenuChecked);
    EXPECT_FALSE(nativeFlags(menu.get(), 0) & platform::MenuChecked);
    menu->setAllGreyed(true);
    EXPECT_TRUE(nativeFlags(menu.get(), 0) & platform::MenuGrayed);
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_FALSE(menu->update()); // greyed menus are not asked
    menu->setAllGreyed(false);
    EXPECT_FALSE(nativeFlags(menu.get(), 0) & platform::MenuGrayed);

    // A fixed menu reports its state without asking; always-enabled refuses to be disabled.
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(new UMenuBar);
    auto* window = new UMenu("Window", UMenu::kAlwaysEnabled);
    window->addItem("Tile", 1, &off);
    ASSERT_TRUE(bar->addFixedMenu(window));
    off.log.clear();
    EXPECT_TRUE(window->update());
    EXPECT_TRUE(off.log.empty());
    EXPECT_FALSE(window->setEnabled(false));
}

TEST(UMenu, FindingKeysDefaultsAndSubmenuOwnership)
{
    MenuReceiver receiver;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Main", UMenu::kPlain));
    menu->addItem("One", 1, &receiver);
    auto* sub = new UMenu("Sub", 0);
    UMenuItem* deep = sub->addItem("Deep", 2, &receiver);
    UKeyCode key;
    key.character = 'D';
    key.modifiers = UKeyCode::kCtrl;
    deep->setKey(key);
    ASSERT_NE(menu->addSubMenu(sub), nullptr);
    EXPECT_TRUE(sub->isPlain()); // passed on
    EXPECT_EQ(menu->findItemByTag(2), deep);
    EXPECT_EQ(menu->findItem(deep->getCommand(), false), deep);
    EXPECT_EQ(menu->findItemByText("One"), menu->getItem(0));
    EXPECT_EQ(menu->findItemByText("Deep"), nullptr);

    // A submenu has one owner, and no menu goes inside itself.
    EXPECT_EQ(menu->addSubMenu(sub), nullptr);
    EXPECT_EQ(sub->addSubMenu(menu.get()), nullptr);

    UKeyCode pressed;
    pressed.character = 'd';
    pressed.modifiers = UKeyCode::kCtrl;
    EXPECT_TRUE(menu->handleKey(pressed));
    pressed.modifiers = 0;
    EXPECT_FALSE(menu->handleKey(pressed));
    EXPECT_EQ(receiver.log, std::vector<std::string>{"1002 2"});

    EXPECT_TRUE(menu->setDefaultItem(deep));
    EXPECT_TRUE(nativeFlags(menu.get(), 1) & platform::MenuDefault);
    EXPECT_TRUE(nativeFlags(sub, 0) & platform::MenuDefault);
    EXPECT_TRUE(menu->executeCommand(deep->getCommand()));
    EXPECT_FALSE(menu->executeCommand(-5));
}

TEST(UMenuNumbers, NumbersCycleButNeverReachALiveItem)
{
    UMenuNumbers numbers(10, 15); // 11, 12, 13, 14, 10, then 11 again
    std::vector<int32_t> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(numbers.acquire());
    EXPECT_EQ(got, (std::vector<int32_t>{11, 12, 13, 14, 10}));
    EXPECT_EQ(numbers.acquire(), 0); // all in use
    numbers.release(13);
    EXPECT_EQ(numbers.acquire(), 13); // the cycle passes over the live ones
    numbers.release(11);
    numbers.release(12);
    EXPECT_EQ(numbers.acquire(), 11);

    // Items of a rebuilt menu never share a number with an item still alive, however often the
    // cycle wraps.
    FRef<UMenu> kept = FRef<UMenu>::adopt(new UMenu("Kept", 0));
    const int32_t keptNumber = kept->addItem("Kept")->getCommand();
    EXPECT_TRUE(UMenuNumbers::global().isInUse(keptNumber));
    for (int i = 0; i < 2 * 55535; ++i) {
        const int32_t number = UMenuNumbers::global().acquire();
        ASSERT_NE(number, keptNumber);
        UMenuNumbers::global().release(number);
    }
    const int32_t gone = kept->getItem(0)->getCommand();
    kept->removeAllItems();
    EXPECT_FALSE(UMenuNumbers::global().isInUse(gone));
}

TEST(UMenu, ColumnsBreakAboveTheScreenHeight)
{
    auto system = platform::WindowSystem::createHeadless();
    std::vector<platform::MonitorInfo> monitors(1);
    monitors[0].bounds = monitors[0].workArea = {0, 0, 800, 600};
    monitors[0].primary = true;
    system->headless()->setMonitors(monitors);
    layer().attach(system.get());
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Tall", UMenu::kAlwaysBreak));
    EXPECT_EQ(UMenu::getScreenHeight(), 600);
    const int32_t item = UMenu::getItemHeight(), separator = UMenu::getSeparatorHeight();
    EXPECT_GE(item, platform::MenuSystem::kMenuHeight);
    EXPECT_EQ(separator, platform::MenuSystem::kMenuHeight / 2);
    menu->addItem("~-~");
    int32_t height = separator;
    int32_t index = 0;
    while (height + item <= 600) {
        menu->addItem("Entry");
        height += item;
        EXPECT_FALSE(nativeFlags(menu.get(), ++index) & platform::MenuColumnBreak);
    }
    EXPECT_EQ(menu->getColumnHeight(), height);
    menu->addItem("Next column");
    EXPECT_TRUE(nativeFlags(menu.get(), index + 1) & platform::MenuColumnBreak);
    EXPECT_EQ(menu->getColumnHeight(), item);
    // Without the flag the layer breaks the columns itself: no explicit break.
    FRef<UMenu> plain = FRef<UMenu>::adopt(new UMenu("Tall", 0));
    for (int32_t i = 0; i <= index + 1; ++i)
        plain->addItem("Entry");
    EXPECT_FALSE(nativeFlags(plain.get(), index + 1) & platform::MenuColumnBreak);
    layer().attach(nullptr);
}

// Runs scripted input whenever the menu loop is idle (through the controller's idle listeners).
struct MenuScript : CmObject {
    platform::WindowSystem* system = nullptr;
    std::deque<std::function<void()>> steps;
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UController::kIdleMessage) || !platform::MenuSystem::get().isTracking())
            return 0;
        if (steps.empty()) {
            key(0xff1b);
            return 0;
        }
        auto step = steps.front();
        steps.pop_front();
        step();
        return 0;
    }
    void key(uint32_t sym)
    {
        system->headless()->pressKey(sym);
        system->headless()->releaseKey(sym);
    }
};

class UMenuShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        system = platform::WindowSystem::createHeadless();
        layer().attach(system.get());
        script.system = system.get();
        controller.addIdleListener(&script);
    }
    void TearDown() override
    {
        controller.removeIdleListener(&script);
        layer().attach(nullptr);
    }
    void click(UMenu* menu, int32_t position)
    {
        script.steps.push_back([menu, position, this] {
            const platform::PixelRect r = layer().getItemScreenRect(menu->getHMENU(), position);
            system->headless()->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        });
    }

    std::unique_ptr<platform::WindowSystem> system;
    UController controller;
    MenuScript script;
};

TEST_F(UMenuShown, PopupAnswersTheChosenItemAndExecutesIt)
{
    MenuReceiver receiver;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Popup", UMenu::kPlain));
    menu->addItem("Alpha", 10, &receiver);
    menu->addItem("Beta", 20, &receiver);
    menu->addItem("Gamma", 30, &receiver);
    int32_t tag = -7;
    click(menu.get(), 1);
    EXPECT_EQ(menu->popup(UPoint(40, 40), 2, &tag, 30), 1);
    EXPECT_EQ(tag, 20);
    EXPECT_EQ(receiver.log, std::vector<std::string>{"1002 20"});
    EXPECT_TRUE(menu->getItem(2)->isChecked());
    EXPECT_TRUE(nativeFlags(menu.get(), 2) & platform::MenuDefault);

    // By keyboard, and nothing chosen leaves the tag alone.
    script.steps.push_back([this] { script.key(0xff52); }); // up: the last item
    script.steps.push_back([this] { script.key(0xff0d); });
    EXPECT_EQ(menu->popup(UPoint(40, 40), -1, &tag), 2);
    EXPECT_EQ(tag, 30);
    tag = -7;
    EXPECT_EQ(menu->popup(UPoint(40, 40), -1, &tag), -1);
    EXPECT_EQ(tag, -7);
}

TEST_F(UMenuShown, BarMenusAreUpdatedWhenOpenedAndTheirChoiceExecuted)
{
    platform::WindowDesc desc;
    desc.rect = {0, 0, 400, 300};
    const platform::WindowHandle frame = system->createWindow(desc);
    system->showWindow(frame, true);
    UMenuBar::setFrameWindow(frame);

    MenuReceiver on, off;
    off.enabled = false;
    FRef<UMenuBar> bar = FRef<UMenuBar>::adopt(new UMenuBar);
    auto* file = new UMenu("File", 0);
    file->addItem("Open", 1, &on);
    file->addItem("Close", 2, &off);
    auto* edit = new UMenu("Edit", 0);
    edit->addItem("Undo", 3, &on);
    bar->addMenu(file);
    bar->addMenu(edit);
    EXPECT_EQ(file->getMnemonic(), 'F');
    EXPECT_EQ(edit->getMnemonic(), 'E');
    ASSERT_TRUE(bar->attach(nullptr));
    EXPECT_EQ(layer().getWindowMenuBar(frame), bar->getHMENU());
    EXPECT_EQ(UMenuBar::fromWindow(frame), bar.get());

    // The first click on a grey item does nothing; the update before opening greyed it.
    click(file, 1);
    click(file, 0);
    const platform::PixelRect title = layer().getBarItemScreenRect(frame, 0);
    system->headless()->click(title.left + 2, title.top + 2);
    platform::Event e;
    while (system->getEvent(e, 0))
        system->dispatch(e);
    EXPECT_FALSE(file->getItem(1)->isEnabled());
    EXPECT_EQ(off.log, std::vector<std::string>{"1003 2"});
    EXPECT_EQ(on.log, (std::vector<std::string>{"1003 1", "1002 1"}));

    // Greyed while a modal window runs: the title does not open.
    bar->setAllGreyed(true);
    on.log.clear();
    EXPECT_TRUE(bar->trackMenu(0));
    EXPECT_TRUE(on.log.empty());
    bar->setAllGreyed(false);

    UMenu* removed = nullptr;
    EXPECT_TRUE(bar->removeMenu(file));
    removed = file;
    EXPECT_EQ(removed->getOwner(), nullptr);
    removed->release();
    bar->detach();
    EXPECT_EQ(layer().getWindowMenuBar(frame), 0u);
    UMenuBar::setFrameWindow(0);
}

} // namespace

namespace {

TEST_F(UMenuShown, OwnerDrawnEntriesAreMeasuredDrawnAndFoundByTheirMnemonics)
{
    MenuReceiver receiver;
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Drawn", UMenu::kOwnerDrawn));
    menu->addItem("Alpha", 1, &receiver);
    menu->addItem("~-~");
    menu->addItem("Beta", 2, &receiver);
    EXPECT_EQ(menu->getItem(2)->getMnemonic(), 'B');
    EXPECT_EQ(nativeText(menu.get(), 2), "Beta"); // no "&": the layer cannot see the program's drawing
    EXPECT_TRUE(nativeFlags(menu.get(), 2) & platform::MenuOwnerDraw);

    int32_t separatorHeight = 0, entryHeight = 0;
    script.steps.push_back([&] {
        const platform::PixelRect separator = layer().getItemScreenRect(menu->getHMENU(), 1);
        const platform::PixelRect entry = layer().getItemScreenRect(menu->getHMENU(), 2);
        separatorHeight = separator.bottom - separator.top;
        entryHeight = entry.bottom - entry.top;
    });
    script.steps.push_back([this] { script.key('b'); });
    EXPECT_EQ(menu->popup(UPoint(30, 30)), 2);
    EXPECT_EQ(receiver.log, std::vector<std::string>{"1002 2"});
    EXPECT_EQ(separatorHeight, 5);
    EXPECT_GT(entryHeight, 4);
    EXPECT_LT(entryHeight, 30);
}

TEST_F(UMenuShown, IconsShowBesideTheirEntries)
{
    FRef<UBitmap> icon = FRef<UBitmap>::adopt(new UBitmap(UPoint(12, 12)));
    icon->getHandle()->fillRect({0, 0, 12, 12}, 0xFF0000);
    FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Icons", 0));
    menu->addItem("Red", 1, nullptr, icon.get());
    menu->addItem("Plain", 2);
    EXPECT_EQ(icon->getRetainCount(), 2);
    EXPECT_TRUE(nativeFlags(menu.get(), 0) & platform::MenuIcon);
    int32_t red = -1;
    script.steps.push_back([&] {
        const std::vector<platform::WindowHandle> open = layer().getOpenWindows();
        ASSERT_EQ(open.size(), 1u);
        auto pixels = system->readPixels(open[0]);
        red = 0;
        for (int32_t y = 0; y < pixels->getHeight(); ++y)
            for (int32_t x = 0; x < pixels->getWidth(); ++x)
                red += pixels->getPixel(x, y) == 0xFF0000;
    });
    EXPECT_EQ(menu->popup(UPoint(30, 30)), -1);
    EXPECT_EQ(red, 144);
    menu->removeAllItems();
    EXPECT_EQ(icon->getRetainCount(), 1);
}

} // namespace

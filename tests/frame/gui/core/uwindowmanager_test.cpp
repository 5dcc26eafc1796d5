// Window layouts: capture and apply through a factory, menu tags and commands, the settings file.
#include "frame/gui/core/uwindowmanager.h"

#include <cstring>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/unewlayoutdialog.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/storage/fattributes.h"
#include "windowtestsupport.h"

namespace {

// Makes document windows whose names begin with "doc"; their name travels in "Key".
class DocFactory : public UWindowFactory {
public:
    const char* getFactoryID() const override { return "DocFactory"; }
    bool ownsWindow(UWindow* window) override { return std::strncmp(window->getName(), "doc", 3) == 0; }
    bool belongsTo(UWindow* window, CmObject*) override { return ownsWindow(window); }
    UWindow* restoreWindow(FAttributes& attributes, CmObject*) override
    {
        const char* key = attributes.getCString("Key");
        if (!key)
            return nullptr;
        made.emplace_back(key);
        auto* window = new UDocWindow(URect(10, 10, 200, 150), 0x1 | 0x4 | 0x8, key);
        window->restore(attributes);
        window->show();
        return window;
    }
    bool storeWindow(UWindow* window, FAttributes& attributes, CmObject*) override
    {
        attributes.setCString("Key", window->getName());
        return window->store(attributes);
    }
    std::vector<std::string> made;
};

class UWindowManagerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        while (manager.getLayoutCount() > 0)
            manager.removeLayout(0);
        manager.enable();
    }
    void TearDown() override
    {
        UNewLayoutDialog::clearAnswers();
        manager.disable();
        WindowTest::TearDown();
    }
    std::vector<std::string> normalNames() const
    {
        std::vector<std::string> names;
        for (UWindow* window : desktop->getNormalPlane()->getWindows())
            names.emplace_back(window->getName());
        return names;
    }
    int32_t menuItem(int32_t tag)
    {
        FMessage message(UWindowManager::kMenuItemMessage);
        message.setInt("Tag", tag);
        return manager.handleMessage(message);
    }

    UWindowManager& manager = UWindowManager::getInstance();
    DocFactory factory;
};

TEST_F(UWindowManagerTest, CapturedLayoutReopensItsWindowsInOrderAndClosesOthers)
{
    open(URect(20, 20, 220, 170), "docB");
    open(URect(40, 40, 240, 190), "docA");
    open(URect(60, 60, 260, 210), "other"); // no factory owns it: not captured, left alone
    ASSERT_EQ(manager.newLayout(), 0);
    EXPECT_STREQ(manager.getLayoutName(0), "Layout 1");
    EXPECT_EQ(manager.getActiveLayoutIndex(), 0);
    ASSERT_EQ(manager.getLayout(0)->countStates(), 2);

    // Change the arrangement: close docA, open a window of the same kind that the layout lacks.
    for (UWindow* window : desktop->getNormalPlane()->getWindows())
        if (std::strcmp(window->getName(), "docA") == 0)
            window->onCloseRequest();
    open(URect(80, 80, 280, 230), "docExtra");

    ASSERT_TRUE(manager.activateLayout(0));
    EXPECT_EQ(normalNames(), (std::vector<std::string>{"docA", "docB", "other"}));

    EXPECT_FALSE(manager.activateLayout(5));
    EXPECT_STREQ(manager.getLayoutName(5), "Not found");
}

TEST_F(UWindowManagerTest, MenuTagsNeverCollideAndCommandsNeedAnOpenProject)
{
    open(URect(20, 20, 220, 170), "doc1");
    ASSERT_EQ(manager.newLayout(), 0);
    ASSERT_EQ(manager.newLayout(), 1);
    ASSERT_EQ(manager.getActiveLayoutIndex(), 1);
    const int32_t fixed[] = {UWindowManager::kNewTag, UWindowManager::kOrganizeTag, UWindowManager::kRecaptureTag};
    for (int32_t position = 0; position < 9; ++position)
        for (int32_t tag : fixed)
            EXPECT_NE(UWindowManager::kFirstLayoutTag + position, tag);

    // The second layout's item activates it; it does not recapture.
    const int32_t statesBefore = manager.getLayout(1)->countStates();
    open(URect(30, 30, 230, 180), "doc2");
    EXPECT_EQ(menuItem(UWindowManager::kFirstLayoutTag), 1);
    EXPECT_EQ(manager.getActiveLayoutIndex(), 0);
    EXPECT_EQ(menuItem(UWindowManager::kFirstLayoutTag + 1), 1);
    EXPECT_EQ(manager.getActiveLayoutIndex(), 1);
    EXPECT_EQ(manager.getLayout(1)->countStates(), statesBefore);

    open(URect(30, 30, 230, 180), "doc3");
    UNewLayoutDialog::queueAnswer(true); // the name dialog of recapturing, accepted as it is
    EXPECT_EQ(menuItem(UWindowManager::kRecaptureTag), 1);
    EXPECT_EQ(manager.getLayout(1)->countStates(), statesBefore + 1);

    UNewLayoutDialog::queueAnswer(true);
    EXPECT_EQ(menuItem(UWindowManager::kNewTag), 1);
    EXPECT_EQ(manager.getLayoutCount(), 3);
    EXPECT_STREQ(manager.getLayoutName(2), "Layout 3");

    manager.disable();
    EXPECT_EQ(menuItem(UWindowManager::kNewTag), -1);
    EXPECT_EQ(manager.getLayoutCount(), 3);
    FMessage other(4711);
    EXPECT_EQ(manager.handleMessage(other), -1);
}

TEST_F(UWindowManagerTest, LayoutsPersistInTheSettingsFileAndDamageLosesNothing)
{
    open(URect(20, 20, 220, 170), "docP");
    ASSERT_EQ(manager.newLayout(), 0);
    ASSERT_TRUE(manager.renameLayout(0, "Mixing"));
    ASSERT_TRUE(manager.saveSettings());

    manager.removeLayout(0);
    ASSERT_TRUE(manager.loadSettings());
    ASSERT_EQ(manager.getLayoutCount(), 1);
    EXPECT_STREQ(manager.getLayoutName(0), "Mixing");
    ASSERT_EQ(manager.getLayout(0)->countStates(), 1);

    // The layout read back re-creates the window.
    for (UWindow* window : desktop->getNormalPlane()->getWindows())
        window->onCloseRequest();
    ASSERT_TRUE(manager.activateLayout(0));
    EXPECT_EQ(normalNames(), (std::vector<std::string>{"docP"}));

    // A z-order entry without a state is damage: the whole read fails and the list stays.
    auto* layout = new FAttributes;
    layout->setCString("Name", "Broken");
    layout->appendInt("Z-Order", 0);
    FAttributes damaged;
    damaged.appendAttributes("Layouts", layout);
    EXPECT_FALSE(manager.restore(damaged));
    ASSERT_EQ(manager.getLayoutCount(), 1);
    EXPECT_STREQ(manager.getLayoutName(0), "Mixing");
}

TEST_F(UWindowManagerTest, ProjectLayoutFromALargerScreenIsNotApplied)
{
    open(URect(20, 20, 220, 170), "docS");
    std::unique_ptr<UWindowLayout> layout = manager.captureLayout(nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->getScreenWidth(), 1024);

    FAttributes stored;
    layout->store(stored);
    stored.setInt64("ScreenWidth", 1600);
    stored.setInt64("ScreenHeight", 1200);
    UWindowLayout big;
    ASSERT_TRUE(big.restore(stored));
    EXPECT_FALSE(manager.restoreLayout(&big, nullptr));
    EXPECT_FALSE(manager.isApplyingLayout());

    // Read without "ScreenWidth", it applies on any screen.
    UWindowLayout any;
    FAttributes noSize;
    ASSERT_TRUE(any.restore(noSize));
    EXPECT_EQ(any.getScreenWidth(), 0);
    EXPECT_TRUE(manager.restoreLayout(&any, nullptr));
}

} // namespace

namespace {

TEST_F(UWindowManagerTest, LayoutsMenuListsNineLayoutsThenMore)
{
    open(URect(20, 20, 220, 170), "docM");
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(manager.newLayout(), i);
    UMenu* menu = manager.createLayoutsMenu();
    ASSERT_EQ(menu->countItems(), 4 + 9 + 1);
    EXPECT_STREQ(menu->getItem(2)->getText().getText(), "Recapture Layout 10");
    EXPECT_EQ(menu->getItem(2)->getTag(), UWindowManager::kRecaptureTag);
    EXPECT_STREQ(menu->getItem(4)->getText().getText(), "1 - Layout 1");
    EXPECT_STREQ(menu->getItem(12)->getText().getText(), "9 - Layout 9");
    EXPECT_EQ(menu->getItem(12)->getTag(), UWindowManager::kFirstLayoutTag + 8);
    EXPECT_STREQ(menu->getItem(13)->getText().getText(), "More...");
    EXPECT_EQ(menu->getItem(13)->getTag(), UWindowManager::kOrganizeTag);
    menu->release();

    manager.disable();
    menu = manager.createLayoutsMenu();
    EXPECT_EQ(menu->countItems(), 0);
    menu->release();
}

} // namespace

namespace {

TEST_F(UWindowManagerTest, InstalledManagerTakesLayoutCommandsAndFollowsThePreferences)
{
    UWindowManager::install();
    ASSERT_TRUE(UWindowManager::isInstalled());
    open(URect(20, 20, 220, 170), "docK");

    struct Case { const char* category; const char* name; int32_t answer; int32_t layouts; int32_t active; };
    const Case cases[] = {
        {"Window Layout", "New", 1, 1, 0},
        {"Window Layout", "New", 1, 2, 1},
        {"Window Layout", "Layout 1", 1, 2, 0},
        {"Window Layout", "Layout 0", 1, 2, 0},  // numbers below 1 do nothing
        {"Window Layout", "Layout 9", 1, 2, 0},  // no ninth layout
        {"Edit", "New", 0, 2, 0},                // another category is not ours
    };
    UNewLayoutDialog::queueAnswer(true);
    UNewLayoutDialog::queueAnswer(true);
    for (const Case& c : cases) {
        GAction action(c.category, c.name);
        FMessage message(UWindowManager::kActionMessage);
        message.setObject("Action", &action, false);
        EXPECT_EQ(manager.handleMessage(message), c.answer) << c.name;
        EXPECT_EQ(manager.getLayoutCount(), c.layouts) << c.name;
        EXPECT_EQ(manager.getActiveLayoutIndex(), c.active) << c.name;
    }

    // Saved with the preferences at exit, loaded with them at start-up.
    ASSERT_TRUE(pool_.saveAll());
    manager.removeLayout(1);
    manager.removeLayout(0);
    ASSERT_TRUE(pool_.restoreAll());
    EXPECT_EQ(manager.getLayoutCount(), 2);
    EXPECT_STREQ(manager.getLayoutName(1), "Layout 2");
}

} // namespace

namespace {

TEST_F(UWindowManagerTest, OwnersAreCapturedAndReopenedBeforeTheWindowsTheyOwn)
{
    UDocWindow* owner = open(URect(20, 20, 220, 170), "docOwner");
    UDocWindow* owned = open(URect(40, 40, 240, 190), "docOwned"); // in front of its owner
    owner->addChildWindow(owned);
    ASSERT_EQ(manager.newLayout(), 0);
    const UWindowLayout* layout = manager.getLayout(0);
    ASSERT_EQ(layout->countStates(), 2);
    EXPECT_STREQ(layout->getState(0)->getState().getCString("Key"), "docOwner");
    EXPECT_STREQ(layout->getState(1)->getState().getCString("Key"), "docOwned");
    EXPECT_EQ(layout->getZOrder(), (std::vector<int32_t>{1, 0})) << "front to back, as indices of the states";

    for (UWindow* window : desktop->getNormalPlane()->getWindows())
        window->onCloseRequest();
    ASSERT_TRUE(manager.activateLayout(0));
    EXPECT_EQ(factory.made, (std::vector<std::string>{"docOwner", "docOwned"}));
    EXPECT_EQ(normalNames(), (std::vector<std::string>{"docOwned", "docOwner"}));
}

TEST_F(UWindowManagerTest, TheNameDialogNamesNewAndRecapturedLayouts)
{
    open(URect(20, 20, 220, 170), "doc1");
    UNewLayoutDialog::queueAnswer(true, "Editing");
    EXPECT_EQ(manager.newLayout(true), 1);
    EXPECT_STREQ(manager.getLayoutName(0), "Editing");
    UNewLayoutDialog::queueAnswer(false, "Ignored");
    EXPECT_EQ(manager.newLayout(true), -1);
    EXPECT_EQ(manager.getLayoutCount(), 1);
    // Without an answer and without a program loop nobody can be asked: as if cancelled.
    EXPECT_EQ(manager.newLayout(true), -1);

    // Recapturing may rename; cancelled, the layout keeps its name and its windows.
    open(URect(30, 30, 230, 180), "doc2");
    UNewLayoutDialog::queueAnswer(false);
    EXPECT_FALSE(manager.recaptureActiveLayout());
    EXPECT_EQ(manager.getLayout(0)->countStates(), 1);
    UNewLayoutDialog::queueAnswer(true, "Editing 2");
    EXPECT_TRUE(manager.recaptureActiveLayout());
    EXPECT_STREQ(manager.getLayoutName(0), "Editing 2");
    EXPECT_EQ(manager.getLayout(0)->countStates(), 2);

    // The dialog itself: typing edits whole characters, return accepts, escape cancels.
    auto* dialog = new UNewLayoutDialog("New Window Layout", "Mix\xC3\xA9");
    UKeyCode key;
    key.set(0, 1, 0); // backspace removes the two bytes of the accented letter
    EXPECT_TRUE(dialog->onKeyDown(key));
    key.set('X', 0, 0);
    EXPECT_TRUE(dialog->onKeyDown(key));
    EXPECT_EQ(dialog->getText(), "MixX");
    key.set('s', 0, UKeyCode::kCtrl); // not typing
    EXPECT_FALSE(dialog->onKeyDown(key));
    key.set(0, 4, 0);
    EXPECT_TRUE(dialog->onKeyDown(key));
    EXPECT_TRUE(dialog->isAccepted());
    key.set(0, 6, 0);
    EXPECT_TRUE(dialog->onKeyDown(key));
    EXPECT_FALSE(dialog->isAccepted());
    dialog->finish(7); // not a button's value: ignored
    EXPECT_FALSE(dialog->isAccepted());
    dialog->release();
}

} // namespace

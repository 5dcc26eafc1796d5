// Context menus: what a view and its ancestors add, the separators between their parts, stopping
// and cancelling the walk, where the menu opens, and action items reaching the owner.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "platform/window/headlessdisplay.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"
#include "viewtestsupport.h"

namespace {

// A view that adds the items it is told to, answers as told and notes where it was asked.
struct AskedView : UView {
    std::vector<std::string> items;
    int32_t answer = 0;
    std::vector<std::string>* asked;
    UPoint where;
    AskedView(std::vector<std::string>* log, const URect& frame, const char* name) : UView(frame, name), asked(log) {}
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(UContextMenu::kContextMenuRequest))
            return UView::handleMessage(message);
        asked->push_back(getName());
        auto* menu = static_cast<UContextMenu*>(message.getObject("ContextMenu"));
        where = *static_cast<UPoint*>(message.getObject("Where"));
        for (const std::string& text : items)
            menu->addItem(text.c_str());
        return answer;
    }
};

// The window at the root that receives the chosen actions.
struct OwnerWindow : TestWindow {
    std::vector<std::string> actions;
    explicit OwnerWindow(const URect& frame) : TestWindow(frame) {}
    int32_t handleMessage(FMessage& message) override
    {
        if (!message.isId(kActionExecute))
            return 0;
        actions.push_back(static_cast<GAction*>(message.getObject("Action"))->getName().getText());
        return 5;
    }
};

std::vector<std::string> texts(UContextMenu& menu)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < menu.countItems(); ++i)
        out.push_back(menu.getMenu()->getItem(i)->getText().getText());
    return out;
}

class UContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A tree: window > outer (at 10, 20) > inner (at 5, 5).
        window.addView(outer = new AskedView(&asked, URect(10, 20, 200, 200), "outer"));
        outer->addView(inner = new AskedView(&asked, URect(5, 5, 100, 100), "inner"));
    }

    std::vector<std::string> asked;
    OwnerWindow window{URect(0, 0, 300, 300)};
    AskedView* outer = nullptr;
    AskedView* inner = nullptr;
};

TEST_F(UContextMenuTest, ContributionsAreSeparatedAndTheWalkStopsOrCancels)
{
    struct Case {
        const char* name;
        std::vector<std::string> innerItems, outerItems;
        int32_t innerAnswer, outerAnswer;
        std::vector<std::string> expected;
        std::vector<std::string> askedViews;
    };
    const std::vector<Case> cases = {
        {"both add", {"Cut", "Copy"}, {"Zoom"}, 0, 0, {"Cut", "Copy", "~-~", "Zoom"}, {"inner", "outer"}},
        {"only the parent adds", {}, {"Zoom"}, 0, 0, {"Zoom"}, {"inner", "outer"}},
        {"the view stops the walk", {"Cut"}, {"Zoom"}, 1, 0, {"Cut"}, {"inner"}},
    };
    for (const Case& c : cases) {
        asked.clear();
        inner->items = c.innerItems;
        outer->items = c.outerItems;
        inner->answer = c.innerAnswer;
        outer->answer = c.outerAnswer;
        UContextMenu menu("Popup Menu", &window);
        // No window system is attached: the menu is collected, then shows nothing.
        EXPECT_TRUE(menu.popup(inner, false)) << c.name;
        EXPECT_EQ(texts(menu), c.expected) << c.name;
        EXPECT_EQ(asked, c.askedViews) << c.name;
    }

    // Cancelled after the child added: nothing is shown.
    inner->items = {"Cut"};
    inner->answer = 0;
    outer->answer = -1;
    UContextMenu cancelled("Popup Menu", &window);
    EXPECT_FALSE(cancelled.popup(inner, false));

    // Nobody adds: false, unless a view answered 1.
    inner->items.clear();
    outer->items.clear();
    outer->answer = 0;
    UContextMenu nothing("Popup Menu", &window);
    EXPECT_FALSE(nothing.popup(inner, false));
    inner->answer = 1;
    UContextMenu taken("Popup Menu", &window);
    EXPECT_TRUE(taken.popup(inner, false));

    // Items added before count as a part of their own; the menu is plain.
    inner->answer = 0;
    inner->items = {"Cut"};
    UContextMenu early("Popup Menu", &window);
    early.addItem("Early");
    early.popup(inner, false);
    EXPECT_EQ(texts(early), (std::vector<std::string>{"Early", "~-~", "Cut"}));
    EXPECT_TRUE(early.getMenu()->isPlain());
}

TEST_F(UContextMenuTest, WhereIsTheCornerInEachAskedViewsCoordinates)
{
    UContextMenu menu("Popup Menu", &window);
    menu.popup(inner, false);
    EXPECT_EQ(inner->where.x, 0);
    EXPECT_EQ(inner->where.y, 0);
    EXPECT_EQ(outer->where.x, 5);
    EXPECT_EQ(outer->where.y, 5);
}

TEST_F(UContextMenuTest, ChosenActionItemSendsItsActionToTheOwner)
{
    auto system = platform::WindowSystem::createHeadless();
    platform::MenuSystem::get().attach(system.get());
    UController controller;
    struct Chooser : CmObject {
        platform::WindowSystem* system;
        UContextMenu* menu = nullptr;
        int32_t handleMessage(FMessage& message) override
        {
            if (message.isId(UController::kIdleMessage) && platform::MenuSystem::get().isTracking()) {
                const platform::PixelRect r =
                    platform::MenuSystem::get().getItemScreenRect(menu->getMenu()->getHMENU(), 2);
                system->headless()->click(r.left + 4, r.top + 4);
            }
            return 0;
        }
    } chooser;
    chooser.system = system.get();
    controller.addIdleListener(&chooser);

    UContextMenu menu("Popup Menu", &window);
    chooser.menu = &menu;
    const char* names[] = {"First", "Second", "Third"};
    for (const char* name : names) {
        auto* action = new GAction("Edit", name);
        UMenuItem* item = menu.addAction(action, name);
        EXPECT_EQ(item->getTag(), menu.countActions() - 1);
        EXPECT_EQ(item->getReceiver(), &menu);
        action->release(); // the context menu keeps its own reference
    }
    EXPECT_EQ(menu.addAction(nullptr, "None"), nullptr);
    EXPECT_EQ(menu.addCommand("File", "Save"), nullptr); // no editing application
    EXPECT_TRUE(menu.popup(nullptr, false));
    EXPECT_EQ(window.actions, std::vector<std::string>{"Third"});

    FMessage outside(1002);
    outside.setInt("Tag", 3);
    EXPECT_EQ(menu.handleMessage(outside), 0);
    outside.setInt("Tag", 0);
    EXPECT_EQ(menu.handleMessage(outside), 5);
    controller.removeIdleListener(&chooser);
    platform::MenuSystem::get().attach(nullptr);
}

} // namespace

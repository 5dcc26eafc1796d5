// Edit modifiers: the select tool's combinations and the drag filter, the settings file saved and
// read back, and the preference page assigning combinations with its conflict question (whose
// translated text is used as a format only when it asks for what the English one does).
#include <gtest/gtest.h>

#include "frame/base/utranslator.h"
#include "frame/graphed/app/geditmodifierpage.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umessagequeue.h"
#include "frame/storage/fattributes.h"
#include "rectedit.h"

namespace {

class Modifiers : public ::testing::Test {
protected:
    void SetUp() override
    {
        input.controller = &controller;
        controller.setMessageSource(&input);
        pool().removeAll();
        GSelectTool::registerDragModifiers(2, 3, 4);
        GSelectTool::addModifier("Slip Event", 6);
        GSizeManipulator::registerModifiers();
        UAlert::clearAnswers();
        UAlert::clearShownTexts();
    }
    void TearDown() override
    {
        pool().removeAll();
        controller.setMessageSource(nullptr);
    }
    static GEditModifierPool& pool() { return GEditModifierPool::getGlobal(); }
    static GEditModifiers& dragAndDrop() { return *pool().findModifiers("Drag & Drop"); }

    rectedit::HeldInput input;
    UController controller;
};

} // namespace

TEST_F(Modifiers, TheSelectToolReadsItsCombinationsAndFallsBackWithoutThem)
{
    EXPECT_EQ(GSelectTool::getCopyModifier(), 2);
    dragAndDrop().setModifier("Copy", 4 | 1);
    EXPECT_EQ(GSelectTool::getCopyModifier(), 5);
    // Actions in name order.
    EXPECT_STREQ(dragAndDrop().getActionName(0), "Constraint Direction");
    EXPECT_EQ(dragAndDrop().getActionName(3), nullptr);

    input.modifiers = 6;
    EXPECT_TRUE(GSelectTool::isModifierHeld("Slip Event"));
    input.modifiers = 7; // an extra key
    EXPECT_FALSE(GSelectTool::isModifierHeld("Slip Event"));
    pool().findModifiers("Select Tool")->setModifier("Slip Event", 0);
    input.modifiers = 0;
    EXPECT_FALSE(GSelectTool::isModifierHeld("Slip Event"));

    pool().removeAll();
    EXPECT_EQ(GSelectTool::getCopyModifier(), 2);
    EXPECT_EQ(GSelectTool::getSharedCopyModifier(), 3);
    EXPECT_EQ(GSelectTool::getConstraintModifier(), 4);
}

TEST_F(Modifiers, TheDragFilterCopiesExactlyAndConstrainsWithExtraKeys)
{
    GDragModifierFilter filter(2, 3, 4);
    const struct {
        int32_t held;
        bool copy, constrained;
    } cases[] = {{0, false, false}, {2, true, false}, {3, true, false}, {4, false, true},
                 {6, false, true},  {7, false, true}, {1, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(filter.isCopy(c.held), c.copy) << c.held;
        EXPECT_EQ(filter.isConstrained(c.held), c.constrained) << c.held;
    }
    EXPECT_FALSE(GDragModifierFilter(0, 0, 0).isConstrained(0));
}

TEST_F(Modifiers, SnappingIsOffWhileADisableSnappingKeyIsHeld)
{
    GSizeManipulator manipulator(nullptr, UPoint(), 4, URect(), URect(), nullptr);
    EXPECT_TRUE(manipulator.isSnapping());
    input.modifiers = 4 | 1;
    EXPECT_FALSE(manipulator.isSnapping());
    GSizeManipulator never(nullptr, UPoint(), 4 | GSizeManipulator::kNoSnapping, URect(), URect(), nullptr);
    input.modifiers = 0;
    EXPECT_FALSE(never.isSnapping());
}

TEST_F(Modifiers, TheSettingsFileKeepsTheCombinationsAndIgnoresUnknownActions)
{
    GEditModifierPreference preference;
    dragAndDrop().setModifier("Copy", 4);
    pool().findModifiers("Select Tool")->setModifier("Slip Event", 0);
    ASSERT_TRUE(preference.saveSettings());

    dragAndDrop().setModifier("Copy", 2);
    pool().findModifiers("Select Tool")->setModifier("Slip Event", 6);
    ASSERT_TRUE(preference.loadSettings());
    EXPECT_EQ(dragAndDrop().getModifier("Copy"), 4);
    EXPECT_EQ(pool().findModifiers("Select Tool")->getModifier("Slip Event"), 0);

    // Names in either order; an action that is not registered is ignored.
    FAttributes stored;
    FAttributes* select = new FAttributes;
    select->setCString("Slip Event", "Ctrl+Alt");
    select->setCString("Fly Away", "Shift");
    stored.setAttributes("Select Tool", select);
    ASSERT_TRUE(pool().restore(stored));
    EXPECT_EQ(pool().findModifiers("Select Tool")->getModifier("Slip Event"), 6);
    EXPECT_EQ(pool().findModifiers("Select Tool")->countActions(), 1);
}

TEST_F(Modifiers, ThePageAssignsTheHeldKeysAndAsksAboutAConflict)
{
    GEditModifierPreference preference;
    UView* page = preference.createView(URect(0, 0, 200, 300));
    auto* view = static_cast<GEditModifierView*>(page);
    EXPECT_EQ(page->getWidth(), 350);
    ASSERT_EQ(view->getCurrentCategory()->getName(), std::string("Drag & Drop"));
    GEditModifiers& shown = *view->getCurrentCategory();
    UMatrixView* table = view->getActionTable();
    // Row 0 "Constraint Direction" (4), 1 "Copy" (2), 2 "Shared Copy" (3).
    auto assignHeld = [&](int32_t row, int32_t keys) {
        table->selectNone();
        if (row >= 0)
            table->selectRow(row);
        input.modifiers = keys;
        view->onIdle();
        view->assign();
    };
    assignHeld(1, 0); // nothing held: "(none)" without a question
    EXPECT_EQ(shown.getModifier("Copy"), 0);
    EXPECT_TRUE(UAlert::getShownTexts().empty());

    UAlert::queueAnswer(2); // Cancel
    assignHeld(1, 4);
    EXPECT_EQ(shown.getModifier("Copy"), 0);
    EXPECT_EQ(shown.getModifier("Constraint Direction"), 4);
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_NE(UAlert::getShownTexts()[0].find("used by Constraint Direction."), std::string::npos);

    UAlert::queueAnswer(1); // Overwrite
    assignHeld(1, 4);
    EXPECT_EQ(shown.getModifier("Copy"), 4);
    EXPECT_EQ(shown.getModifier("Constraint Direction"), 0);
    assignHeld(1, 4); // its own combination: no question
    EXPECT_EQ(UAlert::getShownTexts().size(), 2u);
    assignHeld(-1, 1); // no row: nothing changes
    EXPECT_EQ(shown.getModifier("Copy"), 4);
    // Used in another category only: no question.
    assignHeld(2, 6);
    EXPECT_EQ(UAlert::getShownTexts().size(), 2u);

    // The page edits a working copy: the tools see the change only after apply.
    EXPECT_EQ(dragAndDrop().getModifier("Copy"), 2);
    preference.apply();
    EXPECT_EQ(dragAndDrop().getModifier("Copy"), 4);
    page->release();
    preference.endEdit();
}

TEST_F(Modifiers, ATranslatedQuestionIsAFormatOnlyWhenItAsksForOneText)
{
    // A translation that asks for a number (and more) than the English text gives.
    ASSERT_TRUE(UTranslator::get().addTranslation("This modifier combination is used by %s.\nDo you want to overwrite it?",
                                                  "Schon belegt von %d %s %n."));
    GEditModifierPreference preference;
    UView* page = preference.createView(URect(0, 0, 400, 300));
    auto* view = static_cast<GEditModifierView*>(page);
    view->getActionTable()->selectNone();
    view->getActionTable()->selectRow(1);
    input.modifiers = 4;
    view->onIdle();
    UAlert::queueAnswer(2);
    view->assign();
    ASSERT_EQ(UAlert::getShownTexts().size(), 1u);
    EXPECT_EQ(UAlert::getShownTexts()[0], "This modifier combination is used by Constraint Direction.\nDo you want to overwrite it?");
    page->release();
}

// The colour set-up dialog's controller on its built-in layout (accept, cancel, insert, remove,
// apply, the RGB and HLS fields) and the colour selector's dialog (standard colours, brightness,
// the colour field, Apply), without running their modal loops.
#include <string>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/colors/ucolorpickers.h"
#include "frame/gui/colors/ucolorselector.h"
#include "frame/gui/colors/ucolorsetcontroller.h"
#include "frame/gui/colors/ucolorsetup.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"

namespace {

struct Counter : CmObject {
    int changes = 0;
    void update(CmObject*, int32_t code) override { changes += code == 1; }
};

struct SetupDialog : ::testing::Test {
    void SetUp() override
    {
        edited->setColor("Red", UColor(0xFF0000u), -1);
        edited->setColor("Green", UColor(0x00FF00u), -1);
        edited->setColor("Blue", UColor(0x0000FFu), -1);
        edited->commit(); // what reset goes back to
        edited->addDependent(&counter);
        setup = new UColorSetupController(nullptr, edited, UColorSetupController::kDefaultTemplate);
        content = UIWizard::getInstance()->createView(UColorSetupController::kDefaultTemplate, setup, nullptr);
        ASSERT_NE(content, nullptr);
    }
    void TearDown() override
    {
        if (content)
            content->release();
        setup->release();
        edited->removeDependent(&counter);
        edited->release();
    }
    void press(const char* name) { setup->getValue(name)->setUserValue(1); }
    int32_t number(const char* name) { return setup->getValue(name)->getValue(); }
    void select(int32_t index)
    {
        FMessage click("ColorCell Selected");
        click.setObject("ColorCell", setup->getCustomController()->getCell(index), false);
        click.setInt("Select Only", 1);
        setup->getCustomController()->handleMessage(click);
    }

    UColorSet* edited = new UColorSet("Event Colors");
    Counter counter;
    UColorSetupController* setup = nullptr;
    UView* content = nullptr;
};

TEST_F(SetupDialog, BuildsItsElementsAndTitle)
{
    EXPECT_NE(setup->getChooseCell(), nullptr);
    EXPECT_NE(setup->getRoundSelector(), nullptr);
    EXPECT_NE(setup->getLumSelector(), nullptr);
    ASSERT_NE(setup->getStandardController(), nullptr);
    EXPECT_EQ(setup->getStandardController()->countCells(), 30);
    EXPECT_EQ(setup->getCustomController()->countCells(), 3);
    CmCString title;
    setup->getTitle(title);
    EXPECT_EQ(std::string(title.getText()), std::string(UTranslator::get().translate("Event Colors")) + " " + UTranslator::get().translate("Setup"));
}

TEST_F(SetupDialog, CancelLeavesTheSetAndAcceptReplacesItOnce)
{
    press("insert");
    select(0);
    press("remove");
    EXPECT_EQ(edited->countColors(), 3);
    EXPECT_EQ(counter.changes, 0) << "only the working copy changed";
    auto* cancel = new UValue;
    cancel->setTarget(setup, -1);
    cancel->setUserValue(1);
    EXPECT_FALSE(setup->isAccepted());
    EXPECT_EQ(edited->countColors(), 3);

    auto* accept = new UValue;
    accept->setTarget(setup, 1);
    accept->setUserValue(1);
    EXPECT_TRUE(setup->isAccepted());
    EXPECT_EQ(counter.changes, 1);
    ASSERT_EQ(edited->countColors(), 3);
    EXPECT_STREQ(edited->getColorName(0).getText(), "Green");
    EXPECT_STREQ(edited->getColorName(2).getText(), "New Color");
    cancel->release();
    accept->release();
}

TEST_F(SetupDialog, InsertGoesBeforeTheSelectionOrAtTheEnd)
{
    press("insert");
    EXPECT_STREQ(setup->getWorkingSet()->getColorName(3).getText(), "New Color");
    select(1);
    press("insert");
    EXPECT_STREQ(setup->getWorkingSet()->getColorName(1).getText(), "New Color");
    EXPECT_STREQ(setup->getWorkingSet()->getColorName(2).getText(), "Green");
    EXPECT_EQ(setup->getCustomController()->countCells(), 5) << "the grid follows the set";
    EXPECT_EQ(setup->getCustomController()->getSelectedIndex(), 1);
}

TEST_F(SetupDialog, RedGreenBlueAndHlsFollowEachOther)
{
    setup->getValue("green")->setUserValue(0);
    setup->getValue("blue")->setUserValue(0);
    EXPECT_EQ(number("hue"), 0);
    EXPECT_EQ(number("lum"), 127);
    EXPECT_EQ(number("sat"), 255);
    EXPECT_EQ(setup->getChooseCell()->getColor().getRGB(), 0xFF0000u);
    URoundSelector* circle = setup->getRoundSelector();
    const URect& marker = circle->getMarker()->getRect();
    EXPECT_EQ(marker.left + 5, circle->getWidth() / 2);
    EXPECT_EQ(marker.top + 5, 0) << "pure red sits straight up on the rim";

    setup->getValue("lum")->setUserValue(255);
    EXPECT_EQ(number("red"), 255);
    EXPECT_EQ(number("green"), 255);
    EXPECT_EQ(setup->getLumSelector()->lum, 255);

    select(2);
    press("apply");
    EXPECT_EQ(setup->getWorkingSet()->getPacked(2), 0xFFFFFFu);
    press("reset");
    EXPECT_EQ(setup->getWorkingSet()->getPacked(2), 0x0000FFu) << "reset goes back to the set as it came";
}

TEST_F(SetupDialog, RemovingTheOnlyEntryLeavesNoSelectionAndAFixedSetRefusesInserts)
{
    for (int i = 0; i < 3; ++i) {
        select(0);
        press("remove");
    }
    EXPECT_EQ(setup->getWorkingSet()->countColors(), 0);
    EXPECT_EQ(setup->getCustomController()->getSelectedIndex(), -1);

    auto* fixed = new UColorSet("Pitch Colors");
    fixed->setFixed(true);
    auto* other = new UColorSetupController(nullptr, fixed, UColorSetupController::kDefaultTemplate);
    EXPECT_FALSE(other->getValue("insert")->isEnabled());
    EXPECT_FALSE(other->getValue("remove")->isEnabled());
    EXPECT_TRUE(other->getValue("apply")->isEnabled());
    other->release();
    fixed->release();
}

// ---- the colour selector's dialog ---------------------------------------------------------------

struct SelectorDialog : ::testing::Test {
    void TearDown() override { dialog->release(); }
    UColorSelector selector{UColor(0xFF8000u), 0};
    UColorSelectorDialog* dialog = new UColorSelectorDialog(URect(0, 0, 400, 310), &selector);
    uint32_t components() const
    {
        return static_cast<uint32_t>(dialog->getRed()->getValue() << 16 | dialog->getGreen()->getValue() << 8 | dialog->getBlue()->getValue());
    }
};

TEST_F(SelectorDialog, StartsFromTheSelectorsColour)
{
    EXPECT_EQ(components(), 0xFF8000u);
    EXPECT_EQ(dialog->getBrightness()->getValue(), 255);
    EXPECT_EQ(dialog->getPreview()->getColor().getRGB(), 0xFF8000u);
}

TEST_F(SelectorDialog, BlackMakesTheBaseWhiteSoBrightnessGivesGreys)
{
    dialog->getStandardIndex()->setUserValue(0);
    EXPECT_EQ(components(), 0u);
    EXPECT_EQ(dialog->getBrightness()->getValue(), 0);
    EXPECT_EQ(dialog->getBaseColor().getRGB(), 0xFFFFFFu);
    dialog->getBrightness()->setUserValue(128);
    EXPECT_EQ(components(), 0x808080u);
}

TEST_F(SelectorDialog, BrightnessScalesTheBaseColour)
{
    dialog->getColorText()->setText("#FF8000");
    dialog->getBrightness()->setUserValue(128);
    EXPECT_EQ(components(), 0x804000u);
    EXPECT_STREQ([&] {
        static CmCString text;
        dialog->getColorText()->getText(text);
        return text.getText();
    }(), "#804000");
}

TEST_F(SelectorDialog, TheColourFieldReadsHexAndDecimalAndIgnoresTheRest)
{
    struct Case {
        const char* text;
        uint32_t expected;
        int32_t brightness;
    };
    for (const Case& c : {Case{"#00FF00", 0x00FF00u, 255}, Case{"255", 0x0000FFu, 255}, Case{"xyz", 0x0000FFu, 255},
                          Case{"", 0x0000FFu, 255}, Case{"99999999", 0xFFFFFFu, 255}}) {
        dialog->getColorText()->setText(c.text);
        EXPECT_EQ(components(), c.expected) << c.text;
        EXPECT_EQ(dialog->getBrightness()->getValue(), c.brightness) << c.text;
    }
    auto* value = new UColorValue;
    value->setValue(65408);
    CmCString text;
    value->getText(text);
    EXPECT_STREQ(text.getText(), "#00FF80");
    value->release();
}

TEST_F(SelectorDialog, ApplyGivesTheSelectorTheColourAndTellsItsDependents)
{
    Counter counter;
    selector.addDependent(&counter);
    dialog->getColorText()->setText("#102030");
    EXPECT_EQ(selector.getColor().getRGB(), 0xFF8000u) << "nothing reaches the selector before Apply";
    auto* apply = new UValue;
    apply->setTarget(dialog, UColorSelectorDialog::kApplyTag);
    apply->setUserValue(1);
    EXPECT_EQ(selector.getColor().getRGB(), 0x102030u);
    EXPECT_EQ(counter.changes, 1);
    selector.removeDependent(&counter);
    apply->release();
}

} // namespace

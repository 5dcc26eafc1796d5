// Option toggles stepping and wrapping their values, with and without the edit bracket, and the
// relation slider view following its slider.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/base/fref.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/gui/skinned/urelationsliderview.h"
#include "frame/gui/skinned/uslider.h"
#include "skinnedtestsupport.h"

namespace {

class Toggles : public SkinnedTest {};

struct Dependent : CmObject {
    int32_t changes = 0;
    void update(CmObject*, int32_t code) override { changes += code == 1 ? 1 : 0; }
};

} // namespace

TEST_F(Toggles, PressesStepAndWrap)
{
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 2));
    auto* toggle = new UOptionToggle(URect(10, 10, 60, 30), 0, value.get(), nullptr, 0);
    window->addView(toggle);
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(toggle->onMouseDown(UPoint(1, 1)));
        seen.push_back(value->getValue());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0, 1}));

    // The default value alternates off and on.
    auto* plain = new UOptionToggle(URect(10, 40, 60, 60), 0, nullptr, nullptr, 0);
    window->addView(plain);
    plain->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(plain->getValue(), 1);
    plain->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(plain->getValue(), 0);

    value->setEnabled(false);
    toggle->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(value->getValue(), 1);
}

TEST_F(Toggles, EditBracketTellsOldNewAndNewAgain)
{
    RecordingTarget target;
    FRef<UIntValue> value = FRef<UIntValue>::adopt(new UIntValue(0, 3));
    value->setTarget(&target, 7);
    auto* toggle = new UOptionToggle(URect(10, 10, 60, 30), UOptionToggle::kEditBracket, value.get(), nullptr, 0);
    window->addView(toggle);
    controller.setMouseState(UPoint(0, 0), 0); // the button is already up
    toggle->onMouseDown(UPoint(1, 1));
    EXPECT_EQ(target.told, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {7, 1}, {7, 1}}));
    EXPECT_FALSE(value->isEditing());
    value->setTarget(nullptr, 0);
}

TEST_F(Toggles, RelationSliderSetsTheRatioAndBothPercentages)
{
    struct Case {
        double ratio;
        int32_t left, right;
    };
    for (const Case& c : {Case{0.25, 25, 75}, Case{0.333, 33, 66}}) {
        double ratio = c.ratio;
        FRef<URelationSliderView> view =
            FRef<URelationSliderView>::adopt(new URelationSliderView(UPoint(5, 5), &ratio, nullptr, nullptr, nullptr));
        EXPECT_EQ(view->getLeftDisplay()->getValue(), c.left);
        EXPECT_EQ(view->getRightDisplay()->getValue(), c.right);
        EXPECT_EQ(view->getSlider()->getValue(), c.right);
        EXPECT_EQ(view->getSize().getWidth(), 220);
        EXPECT_EQ(view->getSize().getHeight(), 65);
    }
    double ratio = 0.5;
    auto* view = new URelationSliderView(UPoint(5, 5), &ratio, "Dry", nullptr, "Wet");
    window->addView(view);
    Dependent dependent;
    view->addDependent(&dependent);
    view->getSlider()->getValueObject()->setUserValue(0);
    FDependencies::flushDeferred();
    EXPECT_DOUBLE_EQ(ratio, 1.0);
    EXPECT_EQ(view->getLeftDisplay()->getValue(), 100);
    EXPECT_EQ(view->getRightDisplay()->getValue(), 0);
    EXPECT_EQ(dependent.changes, 1);
    view->removeDependent(&dependent);

    // Without a title the middle label reads "Relation".
    bool titled = false;
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child))
        titled = titled || (child->getName() && std::string(child->getName()) == "Relation");
    EXPECT_TRUE(titled);
}

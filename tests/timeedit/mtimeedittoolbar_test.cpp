// The editors' tool bar: the skin's controls bound to the controller's switches and the units'
// values, its tool group and marker views, and the row layout around "standardControls".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editorfixture.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimesnapper.h"

using namespace editortest;

namespace {

UView* child(UView* parent, const char* name)
{
    for (UView* each = parent ? parent->getFirstView() : nullptr; each; each = parent->getNextView(each))
        if (std::strcmp(each->getName(), name) == 0)
            return each;
    return nullptr;
}

// The skin names its controls by their titles: they are found by the value they show.
UView* showing(UView* parent, UValue* value)
{
    for (UView* each = parent ? parent->getFirstView() : nullptr; each; each = parent->getNextView(each))
        if (auto* control = fCast<UControl>(each); control && control->getValueObject() == value)
            return each;
    return nullptr;
}

bool hasToolGroup(UView* parent)
{
    for (UView* each = parent ? parent->getFirstView() : nullptr; each; each = parent->getNextView(each))
        if (each->isKindOf<GToolGroup>())
            return true;
    return false;
}

// A unit with a value of its own for the tool bar.
class ValueUnit : public PartUnit {
public:
    ValueUnit(MContext* context) : PartUnit(context), own(fAdopt<UValue>(new UIntValue(0, 1))) {}
    UValue* getValue(const char* name) override { return std::strcmp(name, "unitValue") == 0 ? own.get() : nullptr; }
    FRef<UValue> own;
};

// Views of the given widths in a row; names as given, "tools" a tool group.
FRef<UView> rowOf(const std::vector<std::pair<const char*, int32_t>>& children)
{
    auto row = fAdopt(new UView(URect(0, 0, 600, 30), "row"));
    int32_t x = 0;
    for (const auto& [name, width] : children) {
        UView* view = std::strcmp(name, "tools") == 0 ? new GToolGroup(x) : new UView(URect(), name);
        (void)view->setSize(URect(x, 0, x + width, 30), false);
        row->addView(view);
        x += width + 2;
    }
    return row;
}

int32_t leftOf(UView* row, const char* name) { return child(row, name)->getSize().left; }
int32_t topOf(UView* row, const char* name) { return child(row, name)->getSize().top; }

} // namespace

TEST(EditorToolBar, ChildrenAfterTheToolsAreSpacedAndEachAfterTheMarkerOpensARow)
{
    constexpr int32_t gap = 8;
    {
        // Nothing after the marker: one row, the height kept.
        FRef<UView> row = rowOf({{"before", 20}, {"tools", 60}, {"snap", 20}, {"standardControls", 10}});
        EXPECT_EQ(MTimeEditController::layoutToolBar(row.get(), gap), 0);
        EXPECT_EQ(leftOf(row.get(), "before"), 0);
        EXPECT_EQ(leftOf(row.get(), "snap"), 82 + 3 * gap);                   // the tools end at 82
        EXPECT_EQ(leftOf(row.get(), "standardControls"), 82 + 20 + 9 * gap); // 3 gaps before, 3 after "snap"
        EXPECT_EQ(row->getSize().getHeight(), 30);
    }
    {
        FRef<UView> row = rowOf({{"tools", 60}, {"standardControls", 10}, {"a", 40}, {"b", 40}, {"c", 700}});
        EXPECT_EQ(MTimeEditController::layoutToolBar(row.get(), gap), 3);
        const int32_t afterMarker = 60 + 3 * gap + 10 + 3 * gap;
        EXPECT_EQ(leftOf(row.get(), "a"), afterMarker);
        EXPECT_EQ(topOf(row.get(), "a"), 0);
        EXPECT_EQ(leftOf(row.get(), "b"), 0);
        EXPECT_EQ(topOf(row.get(), "b"), gap + 30);
        EXPECT_EQ(leftOf(row.get(), "c"), 0);
        EXPECT_EQ(topOf(row.get(), "c"), 2 * (gap + 30));
        EXPECT_EQ(row->getSize().getHeight(), 3 * (gap + 30));
        EXPECT_EQ(row->getSize().getWidth(), 700); // widened to the widest child
    }
}

TEST_F(EditorTest, TheToolBarShowsTheControllersSwitchesFromTheSkin)
{
    UIWizard* wizard = UIWizard::getInstance();
    wizard->setDescription(nullptr);
    ASSERT_TRUE(wizard->addDescriptionText(
        "<template name=\"MultiEditToolbar\" size=\"0,0,400,30\">"
        "<checkbox name=\"soloButton\" size=\"0,0,30,30\"/><checkbox name=\"infoButton\" size=\"32,0,30,30\"/>"
        "<view name=\"toolGroup\" size=\"64,0,60,30\"/><checkbox name=\"autoScrollButton\" size=\"130,0,30,30\"/>"
        "<checkbox name=\"snapOnOff\" size=\"162,0,30,30\"/><optmenu name=\"snapModeMenu\" size=\"194,4,90,22\"/>"
        "<view name=\"standardControls\" size=\"290,0,4,30\"/><checkbox name=\"unitValue\" size=\"300,0,30,30\"/>"
        "</template>"));
    Project project;
    auto controller = fAdopt(new MTimeEditController);
    auto* unit = new ValueUnit(project.contexts["Intro"].get());
    controller->addUnit(unit);
    controller->addUnit(new ValueUnit(project.contexts["Line"].get()));

    FRef<UView> toolBar = FRef<UView>::adopt(controller->createToolBar());
    ASSERT_NE(toolBar.get(), nullptr);
    EXPECT_STREQ(toolBar->getName(), "Tools");
    UView* built = toolBar->getFirstView();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(showing(built, controller->getSoloValue()), nullptr);
    EXPECT_NE(showing(built, controller->getInfoVisibleValue()), nullptr);
    EXPECT_NE(showing(built, controller->getSwitchValue()), nullptr);
    EXPECT_NE(showing(built, controller->getSnapState()), nullptr);
    UView* unitControl = showing(built, unit->own.get()); // the first unit answers
    ASSERT_NE(unitControl, nullptr);
    EXPECT_TRUE(hasToolGroup(built));
    ASSERT_NE(child(built, "standardControls"), nullptr);
    // The only child after the marker stays in the first row, to its right.
    EXPECT_GT(unitControl->getSize().left, child(built, "standardControls")->getSize().right);
    EXPECT_EQ(unitControl->getSize().top, 0);

    // Without the program's snapper there is no snap mode to show; unknown names find nothing.
    EXPECT_EQ(controller->getValue("snapModeMenu"), nullptr);
    EXPECT_EQ(controller->getValue("nothing of that name"), nullptr);

    // A skin without the template gives an empty tool bar.
    wizard->setDescription(nullptr);
    FRef<UView> empty = FRef<UView>::adopt(controller->createToolBar());
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->getViewCount(), 0);
}

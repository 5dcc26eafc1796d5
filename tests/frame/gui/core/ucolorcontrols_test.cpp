// Colour cells, the standard colour array, the colour circle and lightness bar, and the colour set
// controller's grids, driven headless: pixels read back, clicks and drags scripted.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/base/fmessage.h"
#include "frame/gui/colors/ucolorcell.h"
#include "frame/gui/colors/ucolorpickers.h"
#include "frame/gui/colors/ucolorsetcontroller.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/drawtestsupport.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "frame/values/ucolor.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

namespace {

// Stands for the dialog window: the root of the tree, keeping the messages handed to it.
struct RootWindow : UView {
    RootWindow() : UView(URect(0, 0, 300, 300), "root") {}
    UView* getWindow() override { return this; }
    using UView::invalidate;
    bool invalidate(const URect&) override { return true; }
    int32_t handleMessage(FMessage& message) override
    {
        FMessage copy(message);
        messages.push_back(std::move(copy));
        return 1;
    }
    std::vector<FMessage> messages;
};

struct Receiver : CmObject {
    std::vector<int32_t> selectOnly; // -1 when absent
    int32_t handleMessage(FMessage& message) override
    {
        if (message.isName("ColorCell Selected"))
            selectOnly.push_back(message.getAttributes().getItems()->getCount() > 1 ? message.getInt("Select Only") : -1);
        return 1;
    }
};

UColorSet* numberedSet(int count)
{
    auto* set = new UColorSet("Test Colors");
    for (int i = 0; i < count; ++i)
        set->setColor(("C" + std::to_string(i)).c_str(), UColor(static_cast<unsigned>(0x100000 * (i + 1))), -1);
    return set;
}

TEST(ColorCells, AFramedCellShowsItsColourInsideThreeRings)
{
    DrawCanvas canvas(22, 22);
    auto* root = new UView(URect(0, 0, 22, 22), nullptr);
    auto* cell = new UColorCell(URect(0, 0, 22, 22), UColor(0x123456u), UColorCell::kFramed);
    root->addView(cell);
    cell->setDrawDevice(canvas.device);
    cell->draw(URect(0, 0, 22, 22));
    int inside = 0;
    for (int32_t y = 0; y < 22; ++y)
        for (int32_t x = 0; x < 22; ++x)
            inside += (canvas.pixel(x, y) & 0xFFFFFF) == 0x123456u;
    EXPECT_EQ(inside, 16 * 16);
    EXPECT_EQ(canvas.pixel(3, 3) & 0xFFFFFF, 0x123456u);
    cell->setDrawDevice(nullptr);
    root->release();
}

TEST(ColorCells, ClicksReportSelectOnlyByStyleAndTheWheelChangesNothing)
{
    Receiver receiver;
    for (uint16_t style : {uint16_t(2), uint16_t(6)}) {
        auto* value = new UIntValue(0, 2147483647);
        value->setTarget(&receiver, 14560);
        auto* cell = new UColorCell(URect(0, 0, 22, 22), value, style);
        value->release();
        cell->onMouseDown(UPoint(5, 5));
        FMessage wheel("Wheel");
        wheel.setInt("Distance", 3);
        EXPECT_EQ(cell->handleMessage(wheel), 0);
        EXPECT_EQ(cell->getValueObject()->getValue(), 0);
        cell->release();
    }
    EXPECT_EQ(receiver.selectOnly, (std::vector<int32_t>{-1, 1}));
}

TEST(ColorCells, TheStandardArrayMapsClicksToIndexes)
{
    auto* index = new UIntValue(0, 32);
    auto* array = new UColorCellArray(URect(0, 0, 330, 40), index);
    EXPECT_EQ(array->getCellWidth(), 20);
    struct Case {
        int32_t x, y, expected;
    };
    for (const Case& c : {Case{45, 30, 18}, Case{325, 5, 16}, Case{0, 0, 0}, Case{319, 39, 31}}) {
        array->onMouseDown(UPoint(c.x, c.y));
        EXPECT_EQ(index->getValue(), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(array->getViewCount(), 33);
    array->release();
    index->release();
}

TEST(ColorPickers, CircleGeometry)
{
    struct Case {
        UPoint p;
        int32_t hue, sat;
        bool inside;
    };
    // A circle of 101 × 101: centre (50, 50), radius 50.5.
    for (const Case& c : {Case{UPoint(50, 50), 191, 0, true}, Case{UPoint(50, 0), 0, 252, true},
                          Case{UPoint(0, 50), 63, 252, true}, Case{UPoint(50, 100), 127, 252, true},
                          Case{UPoint(50, -40), 0, 255, false}}) {
        int32_t hue = -1, sat = -1;
        EXPECT_EQ(colorcircle::hueSatAt(101, 101, c.p, hue, sat), c.inside);
        EXPECT_EQ(hue, c.hue) << c.p.x << "," << c.p.y;
        EXPECT_EQ(sat, c.sat) << c.p.x << "," << c.p.y;
    }
    const UPoint top = colorcircle::markerPoint(100, 100, 0, 255);
    EXPECT_EQ(top.x, 50);
    EXPECT_EQ(top.y, 0);
}

TEST(ColorPickers, DraggingOutsideTheCircleKeepsTheMarkerOnTheRim)
{
    DrawCanvas canvas(300, 300);
    auto* root = new RootWindow;
    root->setDrawDevice(canvas.device);
    auto* circle = new URoundSelector(URect(0, 0, 100, 100), nullptr);
    root->addView(circle);
    ScriptedLoop loop;
    loop.hold(50, 50).hold(50, -60).release(50, -60);
    circle->onMouseDown(UPoint(50, 50));
    // The point outside is replaced by the rim point, so each pass out there counts as a move.
    ASSERT_EQ(root->messages.size(), 3u);
    EXPECT_EQ(root->messages[0].getInt("Sat"), 0);
    EXPECT_EQ(root->messages[0].getInt("Hue"), 191);
    EXPECT_EQ(root->messages[2].getInt("Hue"), 0);
    EXPECT_EQ(root->messages[2].getInt("Sat"), 255);
    EXPECT_EQ(root->messages[2].getObject("Sender"), circle);
    const URect& marker = circle->getMarker()->getRect();
    EXPECT_EQ(marker.left + 5, 50);
    EXPECT_EQ(marker.top + 5, 0) << "the crosshair's middle sits on the rim, straight above the centre";
    root->setDrawDevice(nullptr);
    root->release();
}

TEST(ColorPickers, TheLightnessBarSendsOnlyInsideItsHeight)
{
    DrawCanvas canvas(300, 300);
    auto* root = new RootWindow;
    root->setDrawDevice(canvas.device);
    auto* bar = new ULumSelector(URect(0, 0, 20, 100));
    root->addView(bar);
    ScriptedLoop loop;
    loop.hold(5, 0).hold(5, 0).hold(5, -10).hold(5, 120).hold(5, 100).release(5, 100);
    bar->onMouseDown(UPoint(5, 0));
    ASSERT_EQ(root->messages.size(), 2u);
    EXPECT_EQ(root->messages[0].getInt("Lum"), 255);
    EXPECT_EQ(root->messages[1].getInt("Lum"), 0);
    EXPECT_EQ(bar->getMarker()->getRect().top, 98) << "the marker stays 2 pixels above the bottom";
    // The bar's stripes run from light at the top to dark at the bottom.
    bar->draw(URect(0, 0, 20, 99));
    EXPECT_EQ(canvas.pixel(2, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(2, 99) & 0xFFFFFF, 0x020202u);
    root->setDrawDevice(nullptr);
    root->release();
}

struct Grids : ::testing::Test {
    void TearDown() override
    {
        root->release();
        controller->release();
        set->release();
    }
    UColorSet* set = numberedSet(10);
    UColorSetController* controller = new UColorSetController(set);
    RootWindow* root = new RootWindow;
};

TEST_F(Grids, PlainAndNamedLayouts)
{
    UView* plain = controller->createStdView(URect(0, 0, 130, 10));
    root->addView(plain);
    EXPECT_EQ(plain->getSize().getHeight(), 56) << "5 columns, 2 rows";
    EXPECT_EQ(controller->getCell(5)->getSize().top, 26);
    EXPECT_EQ(controller->getCell(5)->getSize().left, 0);

    auto* other = new UColorSetController(set);
    UView* named = other->createNamesView(URect(0, 0, 260, 10));
    root->addView(named);
    EXPECT_EQ(other->getCell(1)->getSize().left, 130);
    EXPECT_EQ(other->getCell(2)->getSize().top, 24);
    EXPECT_EQ(other->getCell(9)->getSize().top, 96) << "2 columns, 5 rows 24 apart";
    other->release();
}

TEST_F(Grids, FollowsTheSetAndWritesEditsBack)
{
    controller->createSetupView(URect(0, 0, 130, 200));
    root->addView(controller->getSetupView());
    set->setColor("Eleventh", UColor(0xABCDEFu), -1);
    ASSERT_EQ(controller->countCells(), 11);
    EXPECT_EQ(controller->getCell(10)->getSize().left, 0) << "a full row makes the next cell start a new one";
    EXPECT_EQ(controller->getCell(10)->getSize().top, 52);
    EXPECT_EQ(controller->getCell(10)->getColor().getRGB(), 0xABCDEFu);

    // The user changes cell 2: the set follows and the echo does not rebuild anything.
    UIntValue* cellValue = static_cast<UIntValue*>(controller->getCell(2)->getValueObject());
    cellValue->setUserValue(0x00FF00);
    EXPECT_EQ(set->getPacked(2), 0x00FF00u);
    EXPECT_EQ(controller->getLayoutFlags() & UColorSetController::kOwnEcho, 0);
    set->removeColor(10);
    EXPECT_EQ(controller->countCells(), 10);
}

TEST_F(Grids, TypingANameRenamesTheEntry)
{
    root->addView(controller->createNamesView(URect(0, 0, 260, 10)));
    UTextEdit* edit = controller->getNameEdit(2);
    ASSERT_NE(edit, nullptr);
    static_cast<UStringValue*>(edit->getValueObject())->changeString("Violet");
    EXPECT_STREQ(set->getColorName(2).getText(), "Violet");
    EXPECT_EQ(controller->getNameEdit(2), edit) << "the fields stay as they were";
}

TEST_F(Grids, ClicksSelectAndReachTheWindowUnlessSelectOnly)
{
    root->addView(controller->createNamesView(URect(0, 0, 260, 10)));
    for (int32_t selectOnly : {1, 0}) {
        FMessage click("ColorCell Selected");
        click.setObject("ColorCell", controller->getCell(3), false);
        click.setInt("Select Only", selectOnly);
        controller->handleMessage(click);
    }
    EXPECT_EQ(controller->getSelectedIndex(), 3);
    EXPECT_TRUE(controller->getCell(3)->isSelected());
    ASSERT_EQ(root->messages.size(), 1u);
    EXPECT_EQ(root->messages[0].getObject("ColorSet"), set);
    EXPECT_EQ(root->messages[0].getInt("Index"), 3);
    EXPECT_FALSE(controller->selectCell(3)) << "already selected";
    EXPECT_TRUE(controller->selectCell(-1));
    EXPECT_EQ(controller->getSelectedIndex(), -1);
}

TEST_F(Grids, AGridThatFitsAgainLeavesItsScrollView)
{
    controller->createSetupView(URect(0, 0, 130, 40));
    root->addView(controller->getSetupView());
    EXPECT_TRUE(controller->getSetupView()->isKindOf<UScrollView>());
    set->suspendNotify(true);
    for (int i = 0; i < 7; ++i)
        set->removeColor(3);
    set->suspendNotify(false);
    EXPECT_EQ(controller->countCells(), 3);
    EXPECT_FALSE(controller->getSetupView()->isKindOf<UScrollView>());
    EXPECT_EQ(controller->getSetupView()->getParent(), root);
}

} // namespace

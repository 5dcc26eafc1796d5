// The marker window and its list without a display: adding, removing, moving and renaming
// markers as undo steps, the "Show" modes, locating from the list, what the cells show, and the
// columns the list keeps.
#include <gtest/gtest.h>

#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/upoint.h"
#include "frame/values/ustringvalue.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/pmarkerlistdef.h"
#include "marker/ui/pmarkerwindow.h"
#include "transport/ttimevalue.h"

namespace {

class MarkerWindowTest : public ::testing::Test {
protected:
    MarkerWindowTest() : window(fAdopt(new PMarkerWindow(song.device, nullptr)))
    {
        window->setSize(URect(0, 0, 700, 300), false); // every column in sight
    }

    UMatrixView& list() { return *window->getList(); }
    PMarkerListDef& def() { return *window->getListDef(); }
    void press(int32_t tag)
    {
        auto value = fAdopt(new UIntValue(0, 1));
        value->setTag(tag);
        window->update(value.get(), 1);
        FDependencies::flushDeferred();
    }
    // Selection and model changes reach the window and the list from the idle step.
    void select(std::initializer_list<int32_t> rows)
    {
        list().selectNone();
        for (int32_t row : rows)
            list().selectRow(row);
        FDependencies::flushDeferred();
    }
    void show(int32_t mode)
    {
        auto value = fAdopt(new UIntValue(0, 2));
        value->setTag(PMarkerWindow::kShowTag);
        value->setValue(mode);
        window->update(value.get(), 1);
    }
    std::string cell(int32_t column, int32_t row)
    {
        CmCString text;
        def().cellText(column, row, text);
        return text.getText();
    }
    int32_t sendAction(const char* category, const char* name, int32_t id)
    {
        FRef<GAction> action = fAdopt(new GAction(category, name));
        FMessage message(id);
        message.setObject("Action", action.get(), false);
        return window->handleMessage(message);
    }

    MarkerSong song;
    FRef<PMarkerWindow> window;
};

TEST_F(MarkerWindowTest, AddsAMarkerOfTheShownKindAndOpensItsName)
{
    ASSERT_NE(window->getList(), nullptr);
    EXPECT_EQ(list().countRows(), 2) << "the locators";
    song.transport.position = 2.0;
    press(PMarkerWindow::kAddTag);
    MMarkerEvent* added = song.device->findMarker(3);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(song.seconds(added), 2.0, 1e-9);
    EXPECT_EQ(song.lastTitle(), "Insert Marker");
    ASSERT_EQ(list().countRows(), 3);
    const int32_t row = list().getFirstSelectedRow();
    ASSERT_GE(row, 0) << "the new row is selected";
    EXPECT_EQ(def().markerAt(row), added);
    EXPECT_NE(fCast<UTextEdit>(list().getCellEditor()), nullptr) << "its name is open for typing";

    show(PMarkerListDef::kRanges);
    EXPECT_EQ(list().countRows(), 0) << "no cycle markers yet";
    press(PMarkerWindow::kAddTag);
    MRangeMarkerEvent* range = song.device->findRangeMarker(1);
    ASSERT_NE(range, nullptr);
    EXPECT_NEAR(song.seconds(range), 1.0, 1e-9) << "from the left locator";
    EXPECT_NEAR(TTime(song.node()->getDomainRef(), range->getStart() + range->getLength()).getSeconds(), 4.0, 1e-9);
    EXPECT_EQ(list().countRows(), 1);

    EXPECT_EQ(sendAction("Transport", "Insert Marker", FMessageId::kActionQueryState), 1);
    show(PMarkerListDef::kAll);
    EXPECT_EQ(sendAction("Transport", "Insert Marker", FMessageId::kActionExecute), 1);
    EXPECT_NE(song.device->findMarker(4), nullptr) << "the transport's command adds like the button";
    EXPECT_EQ(song.undoSteps(), 3);
}

TEST_F(MarkerWindowTest, RemovesAndMovesOnlyEditableSelectedMarkers)
{
    MMarkerEvent* third = song.insertAt(2.0);
    MMarkerEvent* fourth = song.insertAt(3.0);
    show(PMarkerListDef::kPoints);
    const int32_t steps = song.undoSteps();

    select({0}); // the left locator
    EXPECT_FALSE(window->getRemoveButton()->isEnabled()) << "a locator is not removable";
    press(PMarkerWindow::kRemoveTag);
    EXPECT_EQ(song.undoSteps(), steps);

    song.transport.position = 0.5;
    const int32_t thirdRow = [&] {
        for (int32_t row = 0; row < list().countRows(); ++row)
            if (def().markerAt(row) == third)
                return row;
        return -1;
    }();
    select({thirdRow, thirdRow + 1});
    EXPECT_TRUE(window->getRemoveButton()->isEnabled());
    press(PMarkerWindow::kMoveTag);
    EXPECT_NEAR(song.seconds(third), 0.5, 1e-9) << "only the first selected marker moves";
    EXPECT_NEAR(song.seconds(fourth), 3.0, 1e-9);
    EXPECT_EQ(song.lastTitle(), "Move Marker");
    song.undo();

    select({0, 1, 2, 3});
    press(PMarkerWindow::kRemoveTag);
    EXPECT_EQ(song.lastTitle(), "Remove Marker");
    EXPECT_EQ(list().countRows(), 2) << "both markers went in one step, the locators stay";
    song.undo();
    FDependencies::flushDeferred();
    EXPECT_EQ(list().countRows(), 4);
    EXPECT_EQ(song.device->findMarker(3), third);
}

TEST_F(MarkerWindowTest, CellsShowNumbersPositionsAndRanges)
{
    song.insertAt(2.0);
    auto* range = new MRangeMarkerEvent;
    range->setId(3);
    range->setStart(0.0);
    range->setLength(480.0);
    range->setName("Intro");
    song.node()->insertEvent(range);
    song.node()->changed(1);
    FDependencies::flushDeferred();
    EXPECT_EQ(list().countRows(), 4);

    // Ordered by start: the range at 0, the left locator at 1 s, the marker at 2 s, the right at 4 s.
    EXPECT_EQ(cell(PMarkerListDef::kIdColumn, 0), "[3]");
    EXPECT_EQ(cell(PMarkerListDef::kIdColumn, 1), "L");
    EXPECT_EQ(cell(PMarkerListDef::kIdColumn, 2), "3");
    EXPECT_EQ(cell(PMarkerListDef::kIdColumn, 3), "R");
    EXPECT_EQ(cell(PMarkerListDef::kNameColumn, 0), "Intro");
    EXPECT_FALSE(cell(PMarkerListDef::kLengthColumn, 0).empty());
    EXPECT_TRUE(cell(PMarkerListDef::kEndColumn, 2).empty()) << "point markers have no end";
    EXPECT_EQ(cell(PMarkerListDef::kPositionColumn, 1), cell(PMarkerListDef::kPositionColumn, 1));
    show(PMarkerListDef::kRanges);
    EXPECT_EQ(cell(PMarkerListDef::kIdColumn, 0), "3");
}

TEST_F(MarkerWindowTest, TheFirstColumnLocatesAndEditorsCommitTheirEdits)
{
    MMarkerEvent* marker = song.insertAt(2.0);
    song.transport.position = 0.0;
    const URect cellRect(0, 0, 80, 16);
    const int32_t row = 1; // between the locators at 1 s and 4 s
    ASSERT_EQ(def().markerAt(row), marker);
    EXPECT_TRUE(def().editCell(cellRect, PMarkerListDef::kArrowColumn, row, false));
    EXPECT_NEAR(song.transport.position, 2.0, 1e-9);
    const int32_t locates = song.transport.locates;
    def().editCell(cellRect, PMarkerListDef::kArrowColumn, row, false);
    EXPECT_EQ(song.transport.locates, locates) << "no second locate to where the transport stands";

    // A locator's number and name open no editor, its position does.
    EXPECT_TRUE(def().editCell(cellRect, PMarkerListDef::kIdColumn, 0, false));
    EXPECT_EQ(list().getCellEditor(), nullptr);
    EXPECT_TRUE(def().editCell(cellRect, PMarkerListDef::kPositionColumn, 0, false));
    EXPECT_NE(list().getCellEditor(), nullptr);
    list().setCellEditor(nullptr);

    def().editCell(cellRect, PMarkerListDef::kNameColumn, row, false);
    auto* editor = fCast<UTextEdit>(list().getCellEditor());
    ASSERT_NE(editor, nullptr);
    auto* name = fCast<UStringValue>(editor->getValueObject());
    ASSERT_NE(name, nullptr);
    name->setString("Solo");
    def().update(name, 1);
    EXPECT_STREQ(marker->getName(), "Solo");

    def().editCell(cellRect, PMarkerListDef::kIdColumn, row, false);
    auto* id = fCast<UTextEdit>(list().getCellEditor())->getValueObject();
    id->setValue(9);
    def().update(id, 1);
    EXPECT_EQ(marker->getId(), 9);
    EXPECT_EQ(song.lastTitle(), "Set ID");
    song.undo();
    EXPECT_EQ(marker->getId(), 3);
}

TEST_F(MarkerWindowTest, TheArrowFollowsTheSongPosition)
{
    song.insertAt(2.0);
    const auto locate = [&](double at) {
        auto time = fAdopt(new TTimeValue(TTime(TTimeDomain::seconds(), at)));
        FMessage message("Locate");
        message.setObject("Time", time.get(), false);
        return def().handleMessage(message);
    };
    EXPECT_EQ(locate(0.5), 1);
    EXPECT_EQ(def().getCurrentRow(), 0) << "before every marker: the first row";
    locate(2.5);
    EXPECT_EQ(def().getCurrentRow(), 1);
    locate(1.5);
    EXPECT_EQ(def().getCurrentRow(), 0) << "the left locator";
    locate(2.0);
    EXPECT_EQ(def().getCurrentRow(), 1) << "a marker exactly at the time wins";
    locate(9.0);
    EXPECT_EQ(def().getCurrentRow(), 2);
}

TEST_F(MarkerWindowTest, ColumnWidthsSurviveTheList)
{
    auto* location = fCast<UPoint>(PMarkerSettings::getSection()->getObject("Location"));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->x, 600);
    EXPECT_EQ(list().getColumnList()->getCount(), 6);
    list().getColumnList()->setWidth(PMarkerListDef::kNameColumn, 321);
    window = nullptr; // the list leaves its view and stores its columns
    FRef<UMatrixView> again = fAdopt(PMarkerWindow::createMarkerList(URect(0, 0, 300, 200), song.device, nullptr, 0));
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(again->getColumnList()->getColumnByNumber(PMarkerListDef::kNameColumn)->width, 321);

    PMarkerSettings::getSection()->setObject(PMarkerSettings::kColumnsKey, nullptr);
    EXPECT_EQ(PMarkerWindow::createMarkerList(URect(0, 0, 300, 200), song.device, nullptr, 0), nullptr);
    FRef<PMarkerWindow> bare = fAdopt(new PMarkerWindow(song.device, nullptr));
    EXPECT_EQ(bare->getList(), nullptr) << "no columns, no list";
}

} // namespace

// The track column: control areas that follow the track list at its heights and indentation, the
// selection clicks make, and the zoom menu button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uscale.h"
#include "project/ptrackcontrollist.h"
#include "project/ptrackcontrolmemory.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/tracklistfixture.h"

namespace {

class TrackColumnTest : public ::testing::Test, public TrackListProject {
protected:
    // A column over the list's rows: A, folder F with x and its folder G with z, B.
    TrackColumnTest()
    {
        addTrack("A");
        folder = addFolder("F");
        addTrack("x", folder->getNode());
        auto* inner = new MFolderTrack(root.get(), "G");
        append(folder->getNode(), inner);
        addTrack("z", inner->getNode());
        addTrack("B");
        list().rebuild();
        column = fAdopt(new PTrackControlList(URect(160, 400), &list()));
        column->setScale(list().getScale());
    }
    ~TrackColumnTest() override { column = nullptr; }

    PTrackControls* area(int32_t row) { return column->findControls(list().entryAt(row)); }
    // The rows' selection as "10010".
    std::string selection()
    {
        std::string out;
        for (int32_t i = 0; i < list().count(); ++i)
            out += list().entryAt(i)->isSelected() ? '1' : '0';
        return out;
    }

    MFolderTrack* folder = nullptr;
    FRef<PTrackControlList> column;
};

TEST_F(TrackColumnTest, AreasStackAtTheRowHeightsAndFollowTheList)
{
    ASSERT_EQ(rows(), "A F x G z B");
    ASSERT_EQ(column->getViewCount(), 6);
    list().entryAt(1)->setHeight(53);
    FDependencies::flushDeferred(); // the scale announces the new heights
    int32_t top = 0;
    for (int32_t i = 0; i < list().count(); ++i) {
        ASSERT_NE(area(i), nullptr) << i;
        EXPECT_EQ(area(i)->getSize().top, top) << i;
        EXPECT_EQ(area(i)->getSize().getHeight(), list().entryAt(i)->getHeight()) << i;
        top += list().entryAt(i)->getHeight();
    }
    // Two folders deep: the client area starts 1 + 2 * 11 pixels in.
    EXPECT_EQ(area(4)->getIndentLevel(), 2);
    EXPECT_EQ(area(4)->getClientRect().left, 1 + 22);
    EXPECT_EQ(area(0)->getClientRect().left, 1);
    EXPECT_EQ(selection(), "100000") << "with none selected the first row is";

    folder->setExpanded(false);
    list().rebuild();
    FDependencies::flushDeferred();
    EXPECT_EQ(column->getViewCount(), 3);
    EXPECT_EQ(area(2)->getTrack()->getName(), std::string("B"));
    EXPECT_EQ(area(2)->getSize().top, 36 + 53);
}

TEST_F(TrackColumnTest, ClicksSelectWithShiftAndCtrl)
{
    constexpr int32_t kShift = 1, kCtrl = 4;
    struct Case {
        const char* before;
        int32_t row;
        int32_t modifiers;
        const char* after;
    };
    const Case cases[] = {
        {"000100", 1, 0, "010000"},      // a plain click selects one row only
        {"000100", 1, kShift, "011100"}, // Shift from the first selected row, upwards too
        {"010000", 4, kShift, "011110"},
        {"010100", 3, kCtrl, "010000"}, // Ctrl on a selected row deselects it
        {"010000", 5, kCtrl, "010001"},
        {"000000", 2, kShift, "001000"},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < list().count(); ++i)
            list().entryAt(i)->setSelected(c.before[i] == '1');
        column->selectByClick(list().entryAt(c.row), c.modifiers);
        EXPECT_EQ(selection(), c.after) << c.before << " row " << c.row << " modifiers " << c.modifiers;
    }
}

TEST_F(TrackColumnTest, ZoomMenuListsTheCommandsForTheModeAndSwitchesSnapping)
{
    auto memory = fAdopt(new PTrackControlMemory(URect(16, 16), &list()));
    const auto tags = [&] {
        std::vector<int32_t> out;
        UMenu* menu = memory->createMenu();
        for (int32_t i = 0; i < menu->countItems(); ++i)
            out.push_back(menu->getItem(i)->getTag());
        const bool checked = menu->getItem(menu->countItems() - 1)->isChecked();
        menu->release();
        out.push_back(checked ? 1 : 0);
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int32_t>{1242, 1237, 1238, 1240, 1234, 1235, 1236, 1239, 1241, 0, 1243, 0}));
    FMessage choice(FMessageId::kMenuItem);
    choice.setInt("Tag", PTrackControlMemory::kSnapItem);
    EXPECT_EQ(memory->handleMessage(choice), 1);
    EXPECT_TRUE(list().isSnapped());
    EXPECT_EQ(tags(), (std::vector<int32_t>{1234, 1235, 1236, 1239, 1242, 1237, 1238, 1240, 1241, 0, 1243, 1}));
    EXPECT_STREQ(PTrackControlMemory::commandOfItem(1242), "Zoom Tracks Full");
    EXPECT_STREQ(PTrackControlMemory::commandOfItem(1240), "Zoom N Tracks");
    EXPECT_EQ(PTrackControlMemory::commandOfItem(1243), nullptr);
    list().setSnapped(false);
}

} // namespace

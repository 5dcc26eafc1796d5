// Copying events into transfer matrices and pasting them through the clipboard: the span of a
// copy, fresh copies on every paste, pasting into another editor, the value placement and its
// bounds, and pasting time.
#include <gtest/gtest.h>

#include "editprojectfixture.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mtransfermatrix.h"
#include "engine/mtransfertrack.h"
#include "frame/gui/controls/uclipboard.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/prangeselection.h"

namespace {

std::vector<MEvent*> eventsOf(MListNode& node)
{
    std::vector<MEvent*> out;
    FRef<MAccessor> accessor = fAdopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out.push_back(event);
    return out;
}

// The clipboard holds the one matrix for the test.
struct ClipboardMatrix {
    explicit ClipboardMatrix(MTransferMatrix* matrix)
    {
        UClipboard::instance().removeAll();
        UClipboard::instance().addObject(matrix);
    }
    ~ClipboardMatrix() { UClipboard::instance().removeAll(); }
    ClipboardMatrix(const ClipboardMatrix&) = delete;
    ClipboardMatrix& operator=(const ClipboardMatrix&) = delete;
};

int32_t paste(MEventViewer& viewer, double at, bool query = false, bool time = false)
{
    FRef<GAction> action = fAdopt(new GAction("Edit", time ? "Paste Time" : "Paste"));
    return viewer.pasteClipboard(viewer.getSelection(), at, action.get(), time, query, false, nullptr);
}

} // namespace

TEST(MEditContextOwnerTransfer, CopiesSpanTheSelectionAndPastesFreshCopiesIntoAnotherEditor)
{
    EditProjectFixture f;
    UClipboard::instance().removeAll();
    EXPECT_EQ(paste(*f.viewers[1], 0.0, true), -1) << "an empty clipboard offers nothing";

    auto notes = f.fill(0, {new KeyNote(1.0, 2.0, 60), new KeyNote(2.0, 0.5, 64), new KeyNote(4.0, 1.0, 50)});
    f.viewers[0]->selectEvent(notes[0], true);
    f.viewers[0]->selectEvent(notes[1], true);
    notes[2]->setDuplicable(false);
    f.viewers[0]->selectEvent(notes[2], true);
    FRef<MTransferMatrix> matrix = fAdopt(f.viewers[0]->createTransferMatrix(false));
    ASSERT_TRUE(matrix);
    EXPECT_DOUBLE_EQ(matrix->getOrigin(), 1.0);
    EXPECT_DOUBLE_EQ(matrix->getLength(), 2.0) << "from the earliest start to the latest end of what may be copied";
    ASSERT_EQ(matrix->countTracks(), 1);
    EXPECT_EQ(matrix->getFirstTrack()->countEvents(), 2);
    EXPECT_EQ(matrix->getFirstTrack()->getFirstEvent()->getStart(), 0.0);

    ClipboardMatrix clipboard(matrix.get());
    EXPECT_EQ(f.viewers[1]->getClipboardFirstItem(), matrix->getFirstTrack()->getFirstEvent());
    EXPECT_EQ(paste(*f.viewers[1], 0.0, true), 1);
    const std::string empty = f.savedForm();
    const int32_t steps = f.undoSteps();
    EXPECT_EQ(paste(*f.viewers[1], 10.0), 1);
    EXPECT_EQ(f.undoSteps(), steps + 1);
    EXPECT_EQ(f.lastTitle(), "Paste");
    const std::string once = f.savedForm();
    EXPECT_EQ(paste(*f.viewers[1], 20.0), 1);
    std::vector<MEvent*> pasted = eventsOf(*f.lanes[1]);
    ASSERT_EQ(pasted.size(), 4u);
    EXPECT_EQ(pasted[0]->getStart(), 10.0);
    EXPECT_EQ(pasted[3]->getStart(), 21.0);
    for (size_t i = 0; i < pasted.size(); ++i) {
        EXPECT_NE(pasted[i], notes[0]);
        EXPECT_NE(pasted[i], matrix->getFirstTrack()->getFirstEvent()) << "the matrix keeps its own events";
        for (size_t j = i + 1; j < pasted.size(); ++j)
            EXPECT_NE(pasted[i], pasted[j]) << "two pastes never share an event";
    }
    EXPECT_EQ(eventsOf(*f.lanes[0]).size(), 3u) << "the source editor is untouched";
    f.undo();
    EXPECT_EQ(f.savedForm(), once);
    f.undo();
    EXPECT_EQ(f.savedForm(), empty);
    f.redo();
    EXPECT_EQ(f.savedForm(), once);
}

// The value the highest pasted note lands on (60 and 64 copied): kept intervals, never below 0,
// never above the viewer's maximum (127); by the lowest note in a viewer whose values grow downwards.
TEST(MEditContextOwnerTransfer, PastedValuesKeepTheirIntervalsWithinTheAxis)
{
    struct Case {
        int32_t target;
        bool downwards;
        int32_t low;
        int32_t high;
    } cases[] = {{40, false, 36, 40}, {2, false, 0, 4}, {200, false, 123, 127}, {40, true, 40, 44},
                 {125, true, 123, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EditProjectFixture f;
        auto notes = f.fill(0, {new KeyNote(1.0, 1.0, 60), new KeyNote(1.0, 1.0, 64)});
        for (NoteEvent* note : notes)
            f.viewers[0]->selectEvent(note, true);
        FRef<MTransferMatrix> matrix = fAdopt(f.viewers[0]->createTransferMatrix(false));
        f.viewers[1]->setEditFlag(MEventViewer::kValuesDownwards, c.downwards);
        FRef<MMacroCommand> macro = fAdopt(new MMacroCommand);
        ASSERT_TRUE(f.viewers[1]->pasteTransferMatrix(*matrix, 5.0, macro.get(), c.target, 0, nullptr));
        macro->performDirect();
        std::vector<MEvent*> pasted = eventsOf(*f.lanes[1]);
        ASSERT_EQ(pasted.size(), 2u);
        EXPECT_EQ(std::min(pasted[0]->getVerticalValue(), pasted[1]->getVerticalValue()), c.low);
        EXPECT_EQ(std::max(pasted[0]->getVerticalValue(), pasted[1]->getVerticalValue()), c.high);
        EXPECT_TRUE(pasted[0]->isSelected()) << "pasted events are selected while events are";
    }
}

TEST(MEditContextOwnerTransfer, PasteTimeMovesLaterEventsByTheMatrixLength)
{
    EditProjectFixture f;
    auto source = f.fill(0, {new KeyNote(1.0, 1.0, 1)});
    f.fill(1, {new KeyNote(0.5, 0.5, 1), new KeyNote(6.0, 1.0, 2)});
    f.viewers[0]->selectEvent(source[0], true);
    FRef<MTransferMatrix> matrix = fAdopt(f.viewers[0]->createTransferMatrix(false));
    ClipboardMatrix clipboard(matrix.get());
    const std::string before = f.savedForm();
    EXPECT_EQ(paste(*f.viewers[1], 3.0, false, true), 1);
    std::vector<MEvent*> after = eventsOf(*f.lanes[1]);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]->getStart(), 0.5);
    EXPECT_EQ(after[1]->getStart(), 3.0);
    EXPECT_EQ(after[2]->getStart(), 7.0);
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
}

TEST(MEditContextOwnerTransfer, ARangeCopiesOnlyWhatLiesInsideIt)
{
    EditProjectFixture f;
    f.fill(0, {new KeyNote(1.0, 1.0, 1), new KeyNote(2.5, 1.0, 2), new KeyNote(5.0, 1.0, 3)});
    auto* range = new PRangeSelection(f.viewers[0], nullptr);
    f.viewers[0]->setSelection(range); // the viewer owns it
    range->setRangeFlag(PRangeSelection::kAllRows, true);
    range->setCollectObjects(true);
    range->setTimes(TTime(TTimeDomain::seconds(), 1.5), TTime(TTimeDomain::seconds(), 3.0));
    FRef<MTransferMatrix> matrix = fAdopt(f.viewers[0]->MEditContextOwner::createTransferMatrix(range, false));
    ASSERT_TRUE(matrix);
    EXPECT_DOUBLE_EQ(matrix->getOrigin(), 1.5);
    EXPECT_DOUBLE_EQ(matrix->getLength(), 1.5);
    ASSERT_EQ(matrix->countTracks(), 1);
    std::vector<std::pair<double, double>> cut;
    for (CmIDLink* link = matrix->getFirstTrack()->getFirstEvent(); link; link = link->getNext())
        cut.emplace_back(static_cast<MEvent*>(link)->getStart(), static_cast<MEvent*>(link)->getLength());
    EXPECT_EQ(cut, (std::vector<std::pair<double, double>>{{0.0, 0.5}, {1.0, 0.5}})) << "both notes cut at the borders";
}

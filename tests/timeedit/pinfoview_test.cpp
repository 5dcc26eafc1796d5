// The info line headless: the row built from the controller registered for the selected notes,
// when it is rebuilt and when only its colour changes, the messages, the range row, editing a
// relative time through a field, the root's changes and the place in the editor frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/mroot.h"
#include "frame/base/cmcstring.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uscheme.h"
#include "infolinefixture.h"
#include "timeedit/editors/peventinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimerangeview.h"
#include "transport/tdefaulttracks.h"
#include "transport/ttimevalue.h"

namespace {

struct InfoLine {
    InfoLine()
    {
        registerInfoNoteComponents();
        for (int i = 0; i < 3; ++i) {
            notes[i] = new InfoNote(1.0 + i, 0.5, 60 + i);
            editor.node->insertEvent(notes[i]);
        }
        info->setDisplayDomain(TTimeDomain::seconds());
    }
    ~InfoLine() { info->setSelection(nullptr, nullptr); }

    // A selection of the given notes.
    FRef<GSelectionList> select(std::initializer_list<MEvent*> events)
    {
        auto selection = fAdopt(new GSelectionList);
        for (MEvent* event : events)
            selection->add(event);
        return selection;
    }
    PEventInfoView* row() const { return fCast<PEventInfoView>(info->getShownView()); }
    std::string message() const
    {
        auto* label = fCast<ULabel>(info->getShownView());
        return label ? label->getName() : "";
    }
    UTextDisplay* field(int32_t index) const
    {
        UView* child = row() ? row()->getFirstView() : nullptr;
        for (int32_t i = 0; child && i < index; ++i)
            child = row()->getNextView(child);
        return fCast<UTextDisplay>(child);
    }

    TestTimeEditor editor;
    InfoNote* notes[3]; // the node's
    FRef<PSelectionInfoView> info = fAdopt(new PSelectionInfoView(URect(0, 0, 640, 28)));
};

TEST(PSelectionInfoView, OneNoteShowsTheFieldsOfItsController)
{
    InfoLine line;
    auto one = line.select({line.notes[0]});
    ASSERT_TRUE(line.info->setSelection(one.get(), line.editor.view));
    PEventInfoView* row = line.row();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getLabels(), (std::vector<std::string>{"Length", "Lock", "Hidden"}));
    EXPECT_EQ(row->getViewCount(), 2); // no field for the hidden parameter
    EXPECT_EQ(row->getControllerContext(), line.editor.context.get());

    const int32_t margin = row->getScheme()->getMetric(0);
    const URect length = line.field(0)->getSize();
    const URect lock = line.field(1)->getSize();
    EXPECT_EQ((std::vector<int32_t>{length.left, length.top, length.right, length.bottom}),
              (std::vector<int32_t>{margin, row->getHeight() / 2, margin + 75, row->getHeight() - 2}));
    EXPECT_EQ(lock.left, length.right + margin);
    EXPECT_EQ(lock.getWidth(), 75);
    EXPECT_GE(PEventInfoView::getTimeFieldWidth(row), 75);

    CmCString text;
    line.field(1)->getText(text);
    EXPECT_STREQ(text.getText(), " - ");
}

TEST(PSelectionInfoView, EditsTheNoteThroughARelativeTimeField)
{
    InfoLine line;
    auto one = line.select({line.notes[1]});
    line.info->setSelection(one.get(), line.editor.view);
    UTextDisplay* length = line.field(0);
    ASSERT_NE(length, nullptr);
    ASSERT_TRUE(length->getValueObject()->isKindOf<MRelativeTimeValue>());

    TTimeValue typed(TTime(TTimeDomain::seconds(), 1.25), true);
    typed.setAbsolute(true);
    CmCString text;
    typed.getShortText(text);
    EXPECT_TRUE(length->setText(text.getText()));
    EXPECT_DOUBLE_EQ(line.notes[1]->getLength(), 1.25);

    // In a musical display the same field reads bars and beats (2.5 beats at the default tempo).
    auto tempo = fAdopt(new TDefaultTempoTrack);
    line.info->setDisplayDomain(TTimeDomain(tempo.get(), nullptr));
    length->getText(text);
    EXPECT_STREQ(text.getText(), "0.2.2.0");
    EXPECT_TRUE(length->setText("0.1"));
    EXPECT_DOUBLE_EQ(line.notes[1]->getLength(), 0.5);
}

TEST(PSelectionInfoView, RebuildsOnlyWhenTheKindOfSelectionChanges)
{
    InfoLine line;
    auto selection = line.select({line.notes[0]});
    line.info->setSelection(selection.get(), line.editor.view);
    PEventInfoView* single = line.row();
    line.info->setSelection(selection.get(), line.editor.view);
    EXPECT_EQ(line.row(), single); // the same note again: the row stays

    selection->add(line.notes[1]);
    line.info->setSelection(selection.get(), line.editor.view);
    PEventInfoView* several = line.row();
    ASSERT_NE(several, nullptr);
    EXPECT_NE(several, single);
    EXPECT_EQ(several->getLabels(), std::vector<std::string>{"Notes"});
    const UColor yellow(0xffff, 0xffff, 0xa0a0);
    EXPECT_TRUE(line.field(0)->getOwnFont().getColor().isEqual(yellow));

    selection->add(line.notes[2]);
    line.info->setSelection(selection.get(), line.editor.view);
    selection->remove(line.notes[2]);
    line.info->setSelection(selection.get(), line.editor.view);
    EXPECT_EQ(line.row(), several); // three to two: same kind, same row
    EXPECT_TRUE(line.field(0)->getOwnFont().getColor().isEqual(yellow));
    EXPECT_EQ(line.info->getShownCount(), 2);
}

TEST(PSelectionInfoView, ShowsAMessageWhenNoRowCanBeMade)
{
    InfoLine line;
    line.info->setSelection(nullptr, line.editor.view);
    EXPECT_EQ(line.message(), "No Object Selected");
    UView* shown = line.info->getShownView();
    auto empty = line.select({});
    line.info->setSelection(empty.get(), line.editor.view);
    EXPECT_EQ(line.info->getShownView(), shown); // cleared again while nothing is shown: nothing to do

    TestNote plain(0.0, 1.0, 10); // no controller registered for its class
    auto unknown = line.select({&plain});
    line.info->setSelection(unknown.get(), line.editor.view);
    EXPECT_EQ(line.message(), "Unknown Object Selected");

    auto mixed = line.select({line.notes[0], &plain});
    line.info->setSelection(mixed.get(), line.editor.view);
    EXPECT_EQ(line.message(), "Multiple Objects Selected");
}

TEST(PSelectionInfoView, ShowsTheRangeSelectionRow)
{
    InfoLine line;
    auto one = line.select({line.notes[0]});
    line.info->setSelection(one.get(), line.editor.view);
    auto range = fAdopt(new PRangeSelection(line.editor.view, nullptr));
    range->setTimes(TTime(TTimeDomain::seconds(), 2.0), TTime(TTimeDomain::seconds(), 3.5));
    const TTime origin(TTimeDomain::seconds(), 1.0);
    line.info->setRangeSelection(range.get(), origin, false);
    auto* shown = fCast<PRangeSelectionView>(line.info->getShownView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSelection(), range.get());
    EXPECT_DOUBLE_EQ(shown->getOffset(), 1.0);

    line.info->setRangeSelection(range.get(), origin, false);
    EXPECT_EQ(line.info->getShownView(), shown); // the same range: nothing to do
    line.info->setRangeSelection(range.get(), origin, true);
    EXPECT_NE(line.info->getShownView(), shown); // forced: built again
    EXPECT_TRUE(line.info->getShownView()->isKindOf<PRangeSelectionView>());
    line.info->setRangeSelection(nullptr, origin, false);
    EXPECT_EQ(line.message(), "No Object Selected");
    // The note shown before the range comes back as a row, not as a refresh of the message.
    line.info->setSelection(one.get(), line.editor.view);
    EXPECT_NE(line.row(), nullptr);
}

TEST(PSelectionInfoView, PassesOnTheRootsChangesOnly)
{
    InfoLine line;
    auto one = line.select({line.notes[0]});
    line.info->setSelection(one.get(), line.editor.view);
    auto* controller = static_cast<InfoNoteController*>(line.row()->getController());
    line.info->update(line.editor.node.get(), 1); // not the root
    EXPECT_EQ(controller->othersHeard, 0);
    line.info->update(line.editor.root.get(), 1);
    EXPECT_EQ(controller->othersHeard, 1);
}

TEST(PSelectionInfoView, SitsInTheEditorFrame)
{
    registerInfoNoteComponents();
    TestTimeEditor notes;
    auto* note = new InfoNote(2.0, 1.0, 64);
    notes.node->insertEvent(note);
    auto controller = fAdopt(new InfoFrameController);
    auto* unit = new TestNoteUnit(notes);
    controller->addUnit(unit);
    UView* frame = controller->createFrame(URect(0, 0, 800, 400));
    auto* info = fCast<PSelectionInfoView>(controller->getInfoView());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSize().top, 0);
    EXPECT_EQ(info->getSize().getHeight(), PTimeEditController::kInfoLineHeight);

    auto selection = fAdopt(new GSelectionList);
    selection->add(note);
    info->setSelection(selection.get(), unit->view);
    EXPECT_TRUE(info->getShownView()->isKindOf<PEventInfoView>());
    info->setSelection(nullptr, nullptr);
    releaseFrame(*controller, frame);
}

} // namespace

// Sizing, nudging, splitting, gluing, stacking, deleting, the clipboard and locks in an event viewer:
// each edit is one undo step with its name, and undo and redo give back the saved project exactly.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "collect/cmlinkedlist.h"
#include "editprojectfixture.h"
#include "engine/commands/maccessor.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/pparamdialog.h"
#include "transport/tgtransport.h"
#include "transport/ttempotrack.h"

// A note that joins with another of its kind into one reaching to the other's end.
class GluedNote : public KeyNote {
    OX_CLASS(GluedNote, KeyNote)
public:
    using KeyNote::KeyNote;
    GluedNote(const GluedNote& other) = default;
    MEvent* glue(MContext*, MEvent* other) override
    {
        const double end = std::max(getStart() + getLength(), other->getStart() + other->getLength());
        return new GluedNote(getStart(), end - getStart(), getVerticalValue());
    }
};

OX_REGISTER_CLASS(GluedNote, 0)

namespace {

struct Note {
    double start;
    double length;
    int32_t value;
    bool operator==(const Note& o) const
    {
        return std::fabs(start - o.start) < 1e-9 && std::fabs(length - o.length) < 1e-9 && value == o.value;
    }
};

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{" << n.start << ", " << n.length << ", " << n.value << "}";
}

using EventViewerEditLayout = std::vector<Note>;

EventViewerEditLayout layoutOf(MListNode& node)
{
    EventViewerEditLayout out;
    FRef<MAccessor> accessor = fAdopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out.push_back({event->getStart(), event->getLength(), event->getVerticalValue()});
    return out;
}

std::vector<uint16_t> locksOf(MListNode& node)
{
    std::vector<uint16_t> out;
    FRef<MAccessor> accessor = fAdopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        out.push_back(event->getFlags() & (MEvent::kPositionLocked | MEvent::kSizeLocked | MEvent::kOthersLocked));
    return out;
}

// Sends the action; an answer of 2 leaves the performing to the sender, as the command manager does.
int32_t send(EditProjectFixture& f, MEventViewer& viewer, GAction& action)
{
    FMessage message(FMessageId::kActionExecute);
    message.setObject("Action", &action, false);
    const int32_t answer = viewer.handleMessage(message);
    if (answer == 2 && action.countSubActions(false) > 0)
        f.root->getActionProcessor()->perform(&action);
    return answer;
}

// A scripted lock dialog: the rows it opened with, then the rows set and OK pressed.
struct LockScript {
    static inline int32_t shownMask = -1;
    static inline int32_t chosenMask = 0;
    static inline bool confirm = true;
    static void run(PParamDialog& dialog)
    {
        shownMask = dialog.getLockMask();
        for (int32_t bit = 0; bit < 3; ++bit)
            dialog.getRowValue(bit)->setValue((chosenMask >> bit) & 1);
        if (!confirm)
            return;
        FRef<UValue> ok = fAdopt(new UValue);
        ok->setTag(PParamDialog::kOk);
        ok->setValue(1);
        dialog.update(ok.get(), 1);
    }
};

struct EditCase {
    const char* label;
    const char* category;
    const char* name;
    std::function<void(EditProjectFixture&, GAction&)> prepare; // selection, attributes, viewer state
    int32_t answer;
    EventViewerEditLayout after; // lane 0
    const char* title;
};

void selectAll(EditProjectFixture& f)
{
    FRef<MAccessor> accessor = fAdopt(f.lanes[0]->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        f.viewers[0]->selectEvent(event, true);
}

MEvent* noteAt(EditProjectFixture& f, int32_t index)
{
    FRef<MAccessor> accessor = fAdopt(f.lanes[0]->createAccessor(MAccessor::kRead));
    return accessor->getAt(index);
}

// The events a split tool hands over; the action does not own the list.
CmLinkedList& splitObjects()
{
    static CmLinkedList list;
    return list;
}

void sizeDrag(GAction& action, MEvent* event, URect from, URect to)
{
    action.addObject("OldSize", new URect(from), true);
    action.addObject("NewSize", new URect(to), true);
    action.addObject("Object", event, false);
}

} // namespace

TEST(MEventViewerEdit, EveryEditIsOneNamedUndoStepAndUndoRedoGiveBackTheSavedProject)
{
    // Lane 0 holds notes at 1 s (0.5 s, value 2) and 2 s (0.5 s, value 4); 100 px a second.
    const EventViewerEditLayout start = {{1.0, 0.5, 2}, {2.0, 0.5, 4}};
    const EditCase cases[] = {
        {"size the end of the grabbed note", "Edit", "Size",
         [](EditProjectFixture& f, GAction& a) { sizeDrag(a, noteAt(f, 0), {100, 20, 150, 30}, {100, 20, 200, 30}); },
         1, {{1.0, 1.0, 2}, {2.0, 0.5, 4}}, "Size Events"},
        {"size the start of the selection, cut at the earliest start", "Edit", "Size",
         [](EditProjectFixture& f, GAction& a) {
             selectAll(f);
             sizeDrag(a, noteAt(f, 1), {200, 40, 250, 50}, {50, 40, 250, 50});
             a.setInt("SizeSelection", 1);
         },
         1, {{0.0, 1.5, 2}, {1.0, 1.5, 4}}, "Size Events"},
        {"an end dragged before the start keeps the shortest length", "Edit", "Size",
         [](EditProjectFixture& f, GAction& a) { sizeDrag(a, noteAt(f, 0), {100, 20, 150, 30}, {100, 20, 20, 30}); },
         1, {{1.0, 0.0001, 2}, {2.0, 0.5, 4}}, "Size Events"},
        {"sizing that moves contents", "Edit", "Size",
         [](EditProjectFixture& f, GAction& a) {
             f.viewers[0]->setSizingMode(MTimeView::kSizingMovesContents);
             sizeDrag(a, noteAt(f, 0), {100, 20, 150, 30}, {125, 20, 150, 30});
         },
         1, {{1.25, 0.25, 2}, {2.0, 0.5, 4}}, "Size Events"},
        {"nudge right", "Nudge", "Right", [](EditProjectFixture& f, GAction&) { selectAll(f); }, 1,
         {{2.0, 0.5, 2}, {3.0, 0.5, 4}}, "Nudge"},
        {"nudge left stops at the range start", "Nudge", "Left",
         [](EditProjectFixture& f, GAction&) { f.viewers[0]->selectEvent(noteAt(f, 0), true); }, 1,
         {{0.0, 0.5, 2}, {2.0, 0.5, 4}}, "Nudge"},
        {"nudge the end right", "Nudge", "End Right", [](EditProjectFixture& f, GAction&) { selectAll(f); }, 1,
         {{1.0, 1.5, 2}, {2.0, 1.5, 4}}, "Nudge"},
        {"nudge the start left", "Nudge", "Start Left",
         [](EditProjectFixture& f, GAction&) { f.viewers[0]->selectEvent(noteAt(f, 1), true); }, 1,
         {{1.0, 0.5, 2}, {1.0, 1.5, 4}}, "Nudge"},
        {"nudge the values up", "Nudge", "Top", [](EditProjectFixture& f, GAction&) { selectAll(f); }, 1,
         {{1.0, 0.5, 3}, {2.0, 0.5, 5}}, "Nudge"},
        {"split at a point", "Edit", "Split",
         [](EditProjectFixture& f, GAction& a) {
             splitObjects().removeAll();
             splitObjects().add(noteAt(f, 0));
             a.addObject("Objects", &splitObjects(), false);
             a.addObject("Point", new UPoint(125, 20), true);
         },
         1, {{1.0, 0.25, 2}, {1.25, 0.25, 2}, {2.0, 0.5, 4}}, "Split"},
        {"split loop splits every note crossing a locator", "Edit", "Split Loop",
         [](EditProjectFixture&, GAction&) {
             TGTransport::get()->setLocators(TTime(TTimeDomain::seconds(), 1.25), TTime(TTimeDomain::seconds(), 2.25));
         },
         2, {{1.0, 0.25, 2}, {1.25, 0.25, 2}, {2.0, 0.25, 4}, {2.25, 0.25, 4}}, "Split Loop"},
        {"delete the selection", "Edit", "Delete",
         [](EditProjectFixture& f, GAction&) { f.viewers[0]->selectEvent(noteAt(f, 1), true); }, 1,
         {{1.0, 0.5, 2}}, "Delete"},
        {"cut the selection", "Edit", "Cut",
         [](EditProjectFixture& f, GAction&) { f.viewers[0]->selectEvent(noteAt(f, 0), true); }, 1,
         {{2.0, 0.5, 4}}, "Delete"},
        {"paste the copied notes at the cursor (the range start)", "Edit", "Paste",
         [](EditProjectFixture& f, GAction&) {
             selectAll(f);
             FRef<GAction> copy = fAdopt(new GAction("Edit", "Copy"));
             EXPECT_EQ(send(f, *f.viewers[0], *copy), 1);
             f.viewers[0]->selectAll(false);
         },
         1, {{0.0, 0.5, 2}, {1.0, 0.5, 2}, {1.0, 0.5, 4}, {2.0, 0.5, 4}}, "Paste"},
    };
    TGTransport transport;
    TGTransport::set(&transport);
    splitObjects().removeAll();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.label);
        EditProjectFixture f;
        f.viewers[0]->setEditFlag(MEventViewer::kNudgeable, true);
        f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(2.0, 0.5, 4)});
        FRef<GAction> action = fAdopt(new GAction(c.category, c.name));
        c.prepare(f, *action);
        const std::string before = f.savedForm();
        const int32_t steps = f.undoSteps();

        EXPECT_EQ(send(f, *f.viewers[0], *action), c.answer);
        EXPECT_EQ(layoutOf(*f.lanes[0]), c.after);
        EXPECT_EQ(f.undoSteps(), steps + 1);
        EXPECT_EQ(f.lastTitle(), c.title);
        const std::string after = f.savedForm();
        f.undo();
        EXPECT_EQ(layoutOf(*f.lanes[0]), start);
        EXPECT_EQ(f.savedForm(), before);
        f.redo();
        EXPECT_EQ(f.savedForm(), after);
    }
    TGTransport::set(nullptr);
    splitObjects().removeAll();
    UClipboard::instance().removeAll();
}

TEST(MEventViewerEdit, RefusedAndEmptyEditsChangeNothing)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(0.0, 0.5, 127), new KeyNote(2.0, 0.5, 4)});
    f.viewers[0]->setEditFlag(MEventViewer::kNudgeable, true);
    for (NoteEvent* note : notes)
        f.viewers[0]->selectEvent(note, true);
    const std::string before = f.savedForm();
    auto perform = [&](const char* category, const char* name) {
        FRef<GAction> action = fAdopt(new GAction(category, name));
        return send(f, *f.viewers[0], *action);
    };
    EXPECT_EQ(perform("Nudge", "Left"), -1) << "the earliest note is at the range start";
    EXPECT_EQ(perform("Nudge", "Sideways"), -1);
    f.viewers[0]->setSizingMode(MTimeView::kSizingTimeStretch);
    EXPECT_EQ(perform("Nudge", "End Right"), -1) << "no nudged sizes in time-stretch mode";
    f.viewers[0]->setSizingMode(MTimeView::kNormalSizing);
    EXPECT_EQ(perform("Edit", "Size"), 0) << "no rectangles";
    EXPECT_EQ(perform("Edit", "Move to Front"), 0) << "only in value-ordered views";
    EXPECT_EQ(perform("Edit", "Lock"), 0) << "a viewer that is not lockable";
    EXPECT_EQ(f.savedForm(), before);
    EXPECT_EQ(f.undoSteps(), 0);

    // The value at the top of the axis stays while the other moves.
    EXPECT_EQ(perform("Nudge", "Top"), 1);
    EXPECT_EQ(layoutOf(*f.lanes[0]), (EventViewerEditLayout{{0.0, 0.5, 127}, {2.0, 0.5, 5}}));

    // An event locked for other edits cancels a split at a point.
    notes[1]->setFlag(MEvent::kOthersLocked, true);
    FRef<GAction> split = fAdopt(new GAction("Edit", "Split"));
    CmLinkedList objects;
    objects.add(notes[0]);
    objects.add(notes[1]);
    split->addObject("Objects", &objects, false);
    split->addObject("Point", new UPoint(25, 0), true);
    EXPECT_EQ(send(f, *f.viewers[0], *split), -1);
    EXPECT_EQ(layoutOf(*f.lanes[0]).size(), 2u);

    // Copy with nothing copyable leaves the clipboard as it was.
    UClipboard::instance().removeAll();
    for (NoteEvent* note : notes)
        note->setDuplicable(false);
    EXPECT_EQ(perform("Edit", "Copy"), 0);
    EXPECT_EQ(perform("Edit", "Cut"), 0);
    EXPECT_EQ(UClipboard::instance().countObjects(), 0);
}

TEST(MEventViewerEdit, LockSetsExactlyTheChosenLocksAndUnlockClearsThemAll)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(1.0, 0.5, 2), new KeyNote(2.0, 0.5, 4), new KeyNote(3.0, 0.5, 6)});
    f.viewers[0]->setEditFlag(MEventViewer::kLockable, true);
    notes[0]->setFlag(MEvent::kPositionLocked, true);
    notes[1]->setFlag(MEvent::kSizeLocked, true);
    f.viewers[0]->selectEvent(notes[0], true);
    f.viewers[0]->selectEvent(notes[1], true);
    PParamDialog::setRunner(LockScript::run);
    const std::string before = f.savedForm();
    auto perform = [&](const char* name) {
        FRef<GAction> action = fAdopt(new GAction("Edit", name));
        return send(f, *f.viewers[0], *action);
    };

    LockScript::confirm = false;
    EXPECT_EQ(perform("Lock"), -1) << "cancelled";
    EXPECT_EQ(f.savedForm(), before);

    // The dialog opens with the union of the present locks; both events get exactly the choice.
    LockScript::confirm = true;
    LockScript::chosenMask = 5;
    EXPECT_EQ(perform("Lock"), 1);
    EXPECT_EQ(LockScript::shownMask, 3);
    const uint16_t chosen = MEvent::kPositionLocked | MEvent::kOthersLocked;
    EXPECT_EQ(locksOf(*f.lanes[0]), (std::vector<uint16_t>{chosen, chosen, 0}));
    EXPECT_EQ(f.lastTitle(), "Lock Events");
    f.undo();
    EXPECT_EQ(f.savedForm(), before);
    f.redo();

    EXPECT_EQ(perform("Unlock"), 1);
    EXPECT_EQ(locksOf(*f.lanes[0]), (std::vector<uint16_t>{0, 0, 0}));
    EXPECT_EQ(f.lastTitle(), "Unlock Events");

    // Nothing locked yet and no preference manager: the dialog asks, starting with no lock.
    f.viewers[0]->selectAll(false);
    f.viewers[0]->selectEvent(notes[2], true);
    LockScript::chosenMask = 2;
    EXPECT_EQ(perform("Lock"), 1);
    EXPECT_EQ(LockScript::shownMask, 0);
    EXPECT_EQ(locksOf(*f.lanes[0]), (std::vector<uint16_t>{0, 0, MEvent::kSizeLocked}));
    PParamDialog::setRunner(nullptr);
}

TEST(MEventViewerEdit, GlueJoinsTheNextNoteOfTheSameValueAndStackingWalksDown)
{
    EditProjectFixture f;
    auto notes = f.fill(0, {new GluedNote(1.0, 0.5, 2), new GluedNote(1.5, 0.5, 2), new GluedNote(1.2, 0.2, 3)});
    FRef<GAction> glue = fAdopt(new GAction("Edit", "Glue"));
    glue->addObject("Object", notes[0], false);
    glue->addObject("Point", new UPoint(110, 20), true);
    const std::string before = f.savedForm();
    EXPECT_EQ(send(f, *f.viewers[0], *glue), 1);
    EXPECT_EQ(layoutOf(*f.lanes[0]), (EventViewerEditLayout{{1.0, 1.0, 2}, {1.2, 0.2, 3}}));
    EXPECT_EQ(f.lastTitle(), "Glue");
    f.undo();
    EXPECT_EQ(f.savedForm(), before);

    // Three stacked notes of one value: the top one goes below, and the one beneath it is selected.
    EditProjectFixture g;
    auto stack = g.fill(0, {new KeyNote(1.0, 1.0, 5), new KeyNote(1.2, 0.5, 5), new KeyNote(1.4, 0.2, 5)});
    for (int32_t i = 0; i < 3; ++i)
        stack[size_t(i)]->setPriority(g.lanes[0]->nextEventId()); // as inserting gives them
    g.viewers[0]->setViewerFlag(MTimeView::kValueOrdered, true);
    g.viewers[0]->selectEvent(stack[2], true);
    const std::string stacked = g.savedForm();
    FRef<GAction> back = fAdopt(new GAction("Edit", "Move to Back"));
    EXPECT_EQ(send(g, *g.viewers[0], *back), 1);
    EXPECT_LT(stack[2]->getPriority(), 0);
    EXPECT_EQ(g.lastTitle(), "Move to Back");
    EXPECT_FALSE(stack[2]->isSelected());
    EXPECT_TRUE(stack[1]->isSelected()) << "the note directly beneath";
    FRef<GAction> front = fAdopt(new GAction("Edit", "Move to Front"));
    EXPECT_EQ(send(g, *g.viewers[0], *front), 1);
    EXPECT_GT(stack[1]->getPriority(), stack[0]->getPriority());
    EXPECT_EQ(g.lastTitle(), "To Front");
    g.undo();
    g.undo();
    EXPECT_EQ(g.savedForm(), stacked);
}

TEST(MEventViewerEdit, LockingUnlockedEventsTakesThePreferenceWithoutADialog)
{
    GPreferenceManager::create();
    ASSERT_TRUE(PParamDialog::registerLockPreference());
    PParamDialog::setRunner([](PParamDialog&) { ADD_FAILURE() << "no dialog when nothing is locked"; });
    EditProjectFixture f;
    auto notes = f.fill(0, {new KeyNote(1.0, 0.5, 2)});
    f.viewers[0]->setEditFlag(MEventViewer::kLockable, true);
    f.viewers[0]->selectEvent(notes[0], true);
    FRef<GAction> lock = fAdopt(new GAction("Edit", "Lock"));
    EXPECT_EQ(send(f, *f.viewers[0], *lock), 1);
    EXPECT_EQ(locksOf(*f.lanes[0]),
              (std::vector<uint16_t>{MEvent::kPositionLocked | MEvent::kSizeLocked | MEvent::kOthersLocked}));
    PParamDialog::setRunner(nullptr);
    GPreferenceManager::destroy();
}

// 120 beats a minute for the first 1920 ticks (2 s), 240 after them.
class TempoChange : public TTempoTrack {
    OX_CLASS(TempoChange, TTempoTrack)
public:
    double musicalToSeconds(double ticks) const override
    {
        return ticks <= 1920.0 ? ticks / 960.0 : 2.0 + (ticks - 1920.0) / 1920.0;
    }
    double secondsToMusical(double seconds) const override
    {
        return seconds <= 2.0 ? seconds * 960.0 : 1920.0 + (seconds - 2.0) * 1920.0;
    }
};
OX_UNREGISTERED_CLASS(TempoChange)

TEST(MEventViewerEdit, RepeatStepsByTheSelectionsMusicalLengthAcrossATempoChange)
{
    EditProjectFixture f;
    FRef<TempoChange> tempo = fAdopt(new TempoChange);
    const TTimeDomain ticks(tempo.get(), nullptr);
    f.root->setInterfaces(tempo.get(), nullptr);
    f.lanes[0]->setDomainValue(ticks);
    f.contexts[0]->setDomain(ticks);
    auto notes = f.fill(0, {new KeyNote(0.0, 240.0, 2), new KeyNote(480.0, 240.0, 4)});
    for (NoteEvent* note : notes)
        f.viewers[0]->selectEvent(note, true);
    f.viewers[0]->repeatCount = 3;
    FRef<GAction> repeat = fAdopt(new GAction("Edit", "Repeat"));
    EXPECT_EQ(send(f, *f.viewers[0], *repeat), 1);
    // The selection spans 720 ticks; the third copy lies past the tempo change, still 720 ticks on.
    std::vector<double> starts;
    for (const Note& note : layoutOf(*f.lanes[0]))
        starts.push_back(std::round(note.start * 1000.0) / 1000.0);
    EXPECT_EQ(starts, (std::vector<double>{0.0, 480.0, 720.0, 1200.0, 1440.0, 1920.0, 2160.0, 2640.0}));
}

// The MIDI tests' project.
#include "midisong.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mtracklist.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "midi/ui/mmidifunctions.h"
#include "transport/ttimedomain.h"

MidiSong::MidiSong() : root(FRef<MRoot>::adopt(new MRoot))
{
    root->setLength(100000.0);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    list->release();
    track = new MMidiTrackEvent(root.get(), "Keys");
    list->insertEvent(track);
    rootContext = FRef<MContext>::adopt(new MContext(root.get()));
    trackContext = FRef<MContext>::adopt(new MContext(rootContext.get(), track));
    part = addPart(0.0, 1920.0);
}

MidiSong::~MidiSong()
{
    trackContext = nullptr;
    rootContext = nullptr;
    root = nullptr;
    FDependencies::flushDeferred();
}

MMidiPartEvent* MidiSong::addPart(double start, double length, std::initializer_list<std::pair<double, double>> notes)
{
    auto* made = new MMidiPartEvent("Riff");
    made->setDomain(TTimeDomain(nullptr, nullptr));
    made->setStart(start);
    made->setLength(length);
    made->setSelected(true);
    FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kWrite))->insert(made);
    for (const auto& [noteStart, noteLength] : notes)
        (void)note(made, noteStart, noteLength);
    return made;
}

MMidiNote* MidiSong::note(MMidiPartEvent* into, double start, double length, int32_t key)
{
    auto* made = new MMidiNote(key, 100);
    made->setStart(start);
    made->setLength(length);
    return add(into, made);
}

int32_t MidiSong::runFunction(const char* name, bool checkOnly)
{
    TestOwner owner(trackContext.get());
    FRef<GAction> action = FRef<GAction>::adopt(new GAction("MIDI", name));
    return mmidifunctions::handleMidiFunction(owner, *action, checkOnly);
}

std::string MidiSong::lastStep() const
{
    GAction* action = root->getActionProcessor()->getUndoAction();
    return action ? action->getTitle().getText() : "";
}

void MidiSong::insert(MMidiPartEvent* into, MEvent* event)
{
    FRef<MAccessor>::adopt(into->getNode()->createAccessor(MAccessor::kWrite))->insert(event);
}

namespace {
template <class Read>
std::vector<double> noteValues(MMidiPartEvent* part, Read read)
{
    std::vector<double> values;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(part->getNode()->createAccessor(MAccessor::kRead));
    accessor->toFirst();
    while (MEvent* event = accessor->getNext())
        if (event->isKindOf<MMidiNote>())
            values.push_back(read(event));
    return values;
}
} // namespace

std::vector<double> MidiSong::starts(MMidiPartEvent* part)
{
    return noteValues(part, [](MEvent* event) { return event->getStart(); });
}

std::vector<double> MidiSong::lengths(MMidiPartEvent* part)
{
    return noteValues(part, [](MEvent* event) { return event->getLength(); });
}

int32_t MidiSong::undoCount() const { return root->getActionProcessor()->getUndoStack().getCount(); }
void MidiSong::undo() { root->getActionProcessor()->undo(); }
void MidiSong::redo() { root->getActionProcessor()->redo(); }

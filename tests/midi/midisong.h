// A project for the MIDI model tests: a root with one MIDI track holding one MIDI part in musical
// time (ticks), the contexts an owner edits it through, and the undo history's length.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"
#include "midi/mmiditrackevent.h"
#include "timeedit/editors/meditcontextowner.h"

// An owner without a view: the project window's case (the selected parts) or, on a part's
// context, an editor's.
class TestOwner : public MEditContextOwner {
public:
    using MEditContextOwner::MEditContextOwner;
    UView* getView() override { return nullptr; }
};

class MidiSong {
public:
    MidiSong();
    MidiSong(const MidiSong&) = delete;
    MidiSong& operator=(const MidiSong&) = delete;
    ~MidiSong();

    // A further part on the track at the tick, selected, holding notes of (start, length) at key 60.
    MMidiPartEvent* addPart(double start, double length, std::initializer_list<std::pair<double, double>> notes = {});
    // Inserted into the part (the part's node takes the reference).
    template <class Event>
    Event* add(MMidiPartEvent* into, Event* event)
    {
        insert(into, event);
        return event;
    }
    MMidiNote* note(MMidiPartEvent* into, double start, double length, int32_t key = 60);
    // The starts (lengths) of the part's notes in list order.
    static std::vector<double> starts(MMidiPartEvent* part);
    static std::vector<double> lengths(MMidiPartEvent* part);

    // A MIDI menu function on the selected parts, as the project window sends it.
    int32_t runFunction(const char* name, bool checkOnly = false);
    // The title of the step Edit > Undo would take back (empty without one).
    std::string lastStep() const;
    int32_t undoCount() const;
    void undo();
    void redo();

    FRef<MRoot> root;
    MMidiTrackEvent* track; // held by the root's track list
    MMidiPartEvent* part;   // the first part: at 0, 1920 ticks (a bar) long
    FRef<MContext> rootContext;
    FRef<MContext> trackContext;

private:
    void insert(MMidiPartEvent* into, MEvent* event);
};

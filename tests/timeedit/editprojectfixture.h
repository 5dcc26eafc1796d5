// A project for the edit command tests: a root with two lanes of stored notes, an event viewer over
// each lane (100 pixels a second, value rows 10 pixels high), the root's undo history and the
// project's saved form.
#pragma once

#include <string>

#include "eventviewfixture.h"
#include "engine/mroot.h"
#include "frame/graphed/actions/gaction.h"

// A note that the project file stores with its value and number.
class KeyNote : public NoteEvent {
    OX_CLASS(KeyNote, NoteEvent)
public:
    using NoteEvent::NoteEvent;
    KeyNote(const KeyNote& other) = default;
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
};

// Repeat asks no user: the count is set beforehand.
class ScriptedViewer : public GridViewer {
    OX_CLASS(ScriptedViewer, GridViewer)
public:
    using GridViewer::GridViewer;
    ScriptedViewer(const ScriptedViewer& other) = default;
    int32_t askRepeatCount() override { return repeatCount; }
    int32_t repeatCount = 1;
};

struct EditProjectFixture {
    EditProjectFixture();
    ~EditProjectFixture();
    EditProjectFixture(const EditProjectFixture&) = delete;
    EditProjectFixture& operator=(const EditProjectFixture&) = delete;

    // Inserts the notes into the lane (0 or 1) and answers them in order.
    std::vector<NoteEvent*> fill(int32_t lane, std::initializer_list<NoteEvent*> notes);
    // Sends the ("Edit", name) action to the viewer (message 2000, or 2001 when queried).
    int32_t perform(MEventViewer& viewer, const char* name, bool query = false);
    // A drag of the selection from one point to another, as the drop handler hands it over.
    int32_t drag(MEventViewer& viewer, const char* name, UPoint from, UPoint to, bool light = false);
    std::string savedForm();
    int32_t undoSteps();
    std::string lastTitle();
    void undo();
    void redo();

    FRef<MRoot> root;
    FRef<MListNode> lanes[2];
    FRef<MContext> contexts[2];
    FRef<PTimeScale> scale;
    ScriptedViewer* viewers[2]; // counted
};

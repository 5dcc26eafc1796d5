// MMidiEditorContructor (its stored name keeps this spelling): the one constructor that groups the
// editors able to open MIDI parts by their command names, opens parts with the default one (the
// drum editor for parts on drum-map tracks), and serves the "Edit" commands named after them.
#pragma once

#include <cstdint>

#include "timeedit/editors/meditorconstructor.h"

class GAction;
class MEditContextOwner;

// Made by the first registration at start-up, kept until the program ends; main thread.
class MMidiEditorContructor : public MMultiEditorConstructor {
    OX_CLASS(MMidiEditorContructor, MMultiEditorConstructor)
public:
    static constexpr const char* kDrumEditorName = "Open Drum Editor";

    MMidiEditorContructor() = default;
    MMidiEditorContructor(const MMidiEditorContructor& other) = default;

    // The drum editor for a part on a track with a drum map (when one is registered and is not
    // the current editor), else the current editor.
    bool createEditor(const MContextList& contexts, MWindowList& result) override;

    // The program's constructor; null before the first registration.
    static MMidiEditorContructor* get();
    // Adds the editor under its command name (as current: at the head, current and default). The
    // second registration adds the "Default Edit Action" preference and answers whether it was
    // placed; otherwise the number of editors.
    static int32_t registerMidiEditor(MEditorConstructor* constructor, const char* name, bool asCurrent);
    // An "Edit" command named after a registered editor opens it through the owner: its answer,
    // or 0 for other commands.
    static int32_t openByCommand(MEditContextOwner& owner, GAction& action, bool checkOnly);
    // Makes the editor at the index current; an index outside the list changes nothing.
    bool setCurrentIndex(int32_t index);
    int32_t getCurrentIndex() const { return indexOfEntry(getCurrentConstructor()); }
    int32_t getDefaultIndex() const { return indexOfEntry(getDefaultConstructor()); }

    // For tests: forgets the program's constructor.
    static void reset();
};

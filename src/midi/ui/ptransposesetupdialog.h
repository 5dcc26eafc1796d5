// PTransposeSetupDialog: the Transpose function's settings: semitones, and the range the notes are
// kept in by octaves, between an upper and a lower barrier that push each other.
#pragma once

#include "frame/base/fref.h"
#include "midi/ui/pmidifunctiondialog.h"

class PMidiNoteValue;
class UIntValue;

// Made, run and released by askSettings; main thread. OK writes the settings back.
class PTransposeSetupDialog : public PMidiFunctionDialog {
    OX_CLASS(PTransposeSetupDialog, PMidiFunctionDialog)
public:
    enum Tag : int32_t { kTopNote = 1001, kBottomNote = 1002, kKeepInRange = 1003 };

    // The complete dialog, loaded from "MidiTranspose".
    PTransposeSetupDialog();
    PTransposeSetupDialog(const PTransposeSetupDialog& other) = default;

    // True after OK; the settings are then stored.
    static bool askSettings();
    // Start-up: the defaults into an empty "MidiTranspose".
    static bool initDefaults();

    UIntValue* getSemitones() const { return semitones_.get(); }
    PMidiNoteValue* getTopNote() const { return topNote_.get(); }
    PMidiNoteValue* getBottomNote() const { return bottomNote_.get(); }
    UValue* getKeepInRange() const { return keepInRange_.get(); }

protected:
    void accept() override;
    void valueChanged(UValue& value) override;

private:
    FRef<UIntValue> semitones_;
    FRef<PMidiNoteValue> topNote_;
    FRef<PMidiNoteValue> bottomNote_;
    FRef<UValue> keepInRange_;
};

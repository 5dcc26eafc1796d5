// PRemoveNotesSetupDialog: the Delete Notes function's settings: the shortest length and the lowest
// velocity a note may have, each test switchable, and whether a note must fail both or one of them.
#pragma once

#include "frame/base/fref.h"
#include "midi/ui/pmidifunctiondialog.h"

class UIntValue;
class UStringListValue;

// Made, run and released by askSettings; main thread. OK writes the settings back. At least one of
// the two tests stays on; the combination is offered only while both are.
class PRemoveNotesSetupDialog : public PMidiFunctionDialog {
    OX_CLASS(PRemoveNotesSetupDialog, PMidiFunctionDialog)
public:
    enum Tag : int32_t { kUseLength = 1004, kUseVelocity = 1005 };

    // The complete dialog, loaded from "RemoveNotesDefaults".
    PRemoveNotesSetupDialog();
    PRemoveNotesSetupDialog(const PRemoveNotesSetupDialog& other) = default;

    static bool askSettings();
    static bool initDefaults();

    UIntValue* getMinimumLength() const { return minimumLength_.get(); }
    UIntValue* getMinimumVelocity() const { return minimumVelocity_.get(); }
    UValue* getUseLength() const { return useLength_.get(); }
    UValue* getUseVelocity() const { return useVelocity_.get(); }
    UStringListValue* getCombination() const { return combination_.get(); }

protected:
    void accept() override;
    void valueChanged(UValue& value) override;

private:
    // One test switched: its value and the combination follow; the other test comes on when both
    // would be off.
    void testSwitched(UValue& use, UValue& minimum, UValue& other);

    FRef<UIntValue> minimumLength_;
    FRef<UIntValue> minimumVelocity_;
    FRef<UValue> useLength_;
    FRef<UValue> useVelocity_;
    FRef<UStringListValue> combination_;
};

// PMidiMergeOptionsDialog: the switches of Merge Midi in Loop: whether the track's insert and send
// effects are rendered (offered once MIDI effects exist) and whether the merged part replaces what
// lies under the loop.
#pragma once

#include "frame/base/fref.h"
#include "midi/ui/pmidifunctiondialog.h"

// Made, run and released by Merge Midi in Loop; main thread. Every switch opens off.
class PMidiMergeOptionsDialog : public PMidiFunctionDialog {
    OX_CLASS(PMidiMergeOptionsDialog, PMidiFunctionDialog)
public:
    PMidiMergeOptionsDialog();
    PMidiMergeOptionsDialog(const PMidiMergeOptionsDialog& other) = default;

    bool includesInserts() const { return includeInserts_->getValue() != 0; }
    bool includesSends() const { return includeSends_->getValue() != 0; }
    bool erasesDestination() const { return eraseDestination_->getValue() != 0; }
    UValue* getIncludeInserts() const { return includeInserts_.get(); }
    UValue* getIncludeSends() const { return includeSends_.get(); }
    UValue* getEraseDestination() const { return eraseDestination_.get(); }

private:
    FRef<UValue> includeInserts_;
    FRef<UValue> includeSends_;
    FRef<UValue> eraseDestination_;
};

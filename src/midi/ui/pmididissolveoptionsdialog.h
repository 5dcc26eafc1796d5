// PMidiDissolveOptionsDialog: whether Dissolve Part separates the parts' channels or their keys;
// only what the selected parts mix is offered.
#pragma once

#include "midi/ui/pmidifunctiondialog.h"

class URadioGroup;

// Made, run and released by Dissolve Part; main thread.
class PMidiDissolveOptionsDialog : public PMidiFunctionDialog {
    OX_CLASS(PMidiDissolveOptionsDialog, PMidiFunctionDialog)
public:
    enum Choice : int32_t { kSeparateChannels = 0, kSeparatePitches = 1 };

    // A bare dialog (creation by class name).
    PMidiDissolveOptionsDialog() = default;
    PMidiDissolveOptionsDialog(bool channelsAvailable, bool pitchesAvailable);
    PMidiDissolveOptionsDialog(const PMidiDissolveOptionsDialog& other) = default;

    // The separation chosen: kSeparateChannels or kSeparatePitches.
    int32_t getChoice() const;
    URadioGroup* getChoiceGroup() const { return choice_; }

private:
    URadioGroup* choice_ = nullptr; // held by the frame
};

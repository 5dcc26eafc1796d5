// The Merge Midi options dialog: three switches in a frame.
#include "midi/ui/pmidimergeoptionsdialog.h"

#include <utility>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PMidiMergeOptionsDialog, 0)

namespace {
UTranslatableString mergeOptionsTitle("Midi Merge Options");
UTranslatableString includeInsertsText("Include Inserts");
UTranslatableString includeSendsText("Include Sends");
UTranslatableString eraseDestinationText("Erase Destination");
constexpr int32_t kSwitchWidth = 220;

FRef<UValue> makeSwitch(bool enabled)
{
    FRef<UValue> value = fAdopt(new UValue);
    value->setMax(1);
    value->setEnabled(enabled);
    return value;
}
} // namespace

PMidiMergeOptionsDialog::PMidiMergeOptionsDialog()
    : PMidiFunctionDialog(300, 7 * UScheme::getDialogScheme()->getMetric(1), 0x400F2, mergeOptionsTitle.getText()),
      // No MIDI effects are rendered yet: the two include switches stay grey and off.
      includeInserts_(makeSwitch(false)),
      includeSends_(makeSwitch(false)),
      eraseDestination_(makeSwitch(true))
{
    const Metrics m = metrics();
    UFrame* frame = addFrame(3);
    URect row(m.margin, m.margin, m.margin + kSwitchWidth, m.margin + m.switchRow);
    for (auto [value, text] : {std::pair{includeInserts_.get(), &includeInsertsText},
                               std::pair{includeSends_.get(), &includeSendsText},
                               std::pair{eraseDestination_.get(), &eraseDestinationText}}) {
        frame->addView(new UCheckBox(row, value, text->getText()));
        row.offset(0, m.switchRow + m.margin);
    }
    addButtons("midi/merge midi", true);
}

// The Dissolve Part dialog: two radio buttons, preselected from what the parts mix.
#include "midi/ui/pmididissolveoptionsdialog.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uradiogroup.h"

OX_REGISTER_CLASS(PMidiDissolveOptionsDialog, 0)

namespace {
UTranslatableString dissolvePartTitle("Dissolve Part");
UTranslatableString separateChannelsText("Separate Channels");
UTranslatableString separatePitchesText("Separate Pitches");
constexpr int32_t kButtonWidth = 190;
} // namespace

PMidiDissolveOptionsDialog::PMidiDissolveOptionsDialog(bool channelsAvailable, bool pitchesAvailable)
    : PMidiFunctionDialog(300, 5 * UScheme::getDialogScheme()->getMetric(1), 0, dissolvePartTitle.getText())
{
    const Metrics m = metrics();
    auto* frame = new UFrame(URect(m.margin, m.margin, getWidth() - m.margin, getHeight() - m.switchRow - 2 * m.margin),
                             2, nullptr);
    frame->setAttachment(0xF00);
    addView(frame);
    choice_ = new URadioGroup(URect(0, 0, frame->getWidth(), frame->getHeight()));
    URect row(m.margin, m.margin, m.margin + kButtonWidth, m.margin + m.switchRow);
    auto* channels = new URadioButton(row, nullptr, separateChannelsText.getText());
    row.offset(0, m.switchRow + m.margin);
    auto* pitches = new URadioButton(row, nullptr, separatePitchesText.getText());
    choice_->addView(channels);
    choice_->addView(pitches);
    frame->addView(choice_);
    if (channelsAvailable)
        choice_->setSelected(kSeparateChannels);
    else
        channels->setEnabled(false);
    if (!pitchesAvailable)
        pitches->setEnabled(false);
    else if (!channelsAvailable)
        choice_->setSelected(kSeparatePitches);
    addButtons("midi/dissolve parts", true);
}

int32_t PMidiDissolveOptionsDialog::getChoice() const
{
    return choice_ && choice_->getSelected() == kSeparatePitches ? kSeparatePitches : kSeparateChannels;
}

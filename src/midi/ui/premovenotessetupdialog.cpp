// The Delete Notes dialog: two switchable tests, the length also on a bar, and their combination.
#include "midi/ui/premovenotessetupdialog.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/values/ustringvalue.h"
#include "midi/mmidifunctionsettings.h"

OX_REGISTER_CLASS(PRemoveNotesSetupDialog, 0)

namespace mf = mmidifunctionsettings;

namespace {
UTranslatableString deleteNotesTitle("Delete Notes");
UTranslatableString minimumLengthLabel("Minimum Length");
UTranslatableString minimumVelocityLabel("Minimum Velocity");
UTranslatableString removeWhenUnderLabel("Remove when under");
UTranslatableString bothText("Both");
UTranslatableString oneOfText("One of");

FInitializer removeNotesDefaults(PRemoveNotesSetupDialog::initDefaults, "PRemoveNotesSetupDialog");

constexpr int32_t kCheckBoxWidth = 30;

UValue* newSwitch(bool on)
{
    auto* value = new UValue;
    value->setMax(1);
    value->setValue(on ? 1 : 0);
    return value;
}
} // namespace

PRemoveNotesSetupDialog::PRemoveNotesSetupDialog()
    : PMidiFunctionDialog(300, 220, kSetupStyle, deleteNotesTitle.getText()),
      minimumLength_(fAdopt(new UIntValue(1, 10000))),
      minimumVelocity_(fAdopt(new UIntValue(0, 127))),
      combination_(fAdopt(new UStringListValue))
{
    mf::RemoveNotes settings;
    (void)mf::read(mf::section(mf::kRemoveNotesSection), settings);
    minimumLength_->setValue(settings.minimumTicks);
    minimumVelocity_->setValue(settings.minimumVelocity);
    useLength_ = fAdopt(newSwitch(settings.useTicks));
    useVelocity_ = fAdopt(newSwitch(settings.useVelocity));
    combination_->addString(bothText.getText());
    combination_->addString(oneOfText.getText());
    combination_->setValue(settings.combination);

    const Metrics m = metrics();
    UFrame* frame = addFrame(3);
    URect check(m.margin, 2 * m.margin, m.margin + kCheckBoxWidth, 2 * m.margin + m.row);
    URect field(m.margin + kCheckBoxWidth, 2 * m.margin, frame->getWidth() - m.margin, 2 * m.margin + m.row);
    frame->addView(new UCheckBox(check, useLength_.get(), nullptr));
    auto* lengthBox = new UValueBox(field, kBoxStyle, minimumLength_.get(), minimumLengthLabel.getText(), m.label);
    frame->addView(lengthBox);
    // The same length on a bar, to set by dragging.
    URect bar = field;
    bar.offset(0, m.row * 3 / 2);
    bar.left = m.margin;
    frame->addView(new UValueBox(bar, UValueBox::kValueBar | UValueBox::kClickSlider | UValueBox::kNoArrows,
                                 minimumLength_.get(), nullptr, 0));
    check.offset(0, m.row * 7 / 2);
    field.offset(0, m.row * 7 / 2);
    frame->addView(new UCheckBox(check, useVelocity_.get(), nullptr));
    frame->addView(new UValueBox(field, kBoxStyle, minimumVelocity_.get(), minimumVelocityLabel.getText(), m.label));
    field.offset(0, 2 * m.row);
    frame->addView(new UOptionToggle(field, kBoxStyle, combination_.get(), removeWhenUnderLabel.getText(), m.label));

    bind(useLength_.get(), kUseLength);
    bind(useVelocity_.get(), kUseVelocity);
    valueChanged(*useLength_);
    valueChanged(*useVelocity_);
    addButtons("midi/remove notes", false);
    setFocusView(lengthBox);
}

bool PRemoveNotesSetupDialog::askSettings()
{
    FRef<PRemoveNotesSetupDialog> dialog = fAdopt(new PRemoveNotesSetupDialog);
    return dialog->run();
}

bool PRemoveNotesSetupDialog::initDefaults() { return mf::initRemoveNotesDefaults(); }

void PRemoveNotesSetupDialog::accept()
{
    mf::RemoveNotes settings;
    settings.minimumTicks = minimumLength_->getValue();
    settings.minimumVelocity = minimumVelocity_->getValue();
    settings.useTicks = useLength_->getValue() != 0;
    settings.useVelocity = useVelocity_->getValue() != 0;
    settings.combination = combination_->getValue();
    mf::write(mf::section(mf::kRemoveNotesSection), settings);
}

void PRemoveNotesSetupDialog::testSwitched(UValue& use, UValue& minimum, UValue& other)
{
    const bool on = use.getValue() != 0;
    minimum.setEnabled(on);
    combination_->setEnabled(on && other.getValue() != 0);
    if (!on && other.getValue() == 0)
        other.setUserValue(1); // tells this dialog in turn
}

void PRemoveNotesSetupDialog::valueChanged(UValue& value)
{
    if (value.getTag() == kUseLength)
        testSwitched(*useLength_, *minimumLength_, *useVelocity_);
    else if (value.getTag() == kUseVelocity)
        testSwitched(*useVelocity_, *minimumVelocity_, *useLength_);
}

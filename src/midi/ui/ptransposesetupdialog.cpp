// The Transpose dialog: its layout, the barriers that push each other, and storing on OK.
#include "midi/ui/ptransposesetupdialog.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/skinned/ucheckbox.h"
#include "midi/mmidifunctionsettings.h"
#include "midi/ui/pmidinotevalue.h"

OX_REGISTER_CLASS(PTransposeSetupDialog, 0)

namespace mf = mmidifunctionsettings;

namespace {
UTranslatableString transposeTitle("Transpose");
UTranslatableString semitonesLabel("Semitones");
UTranslatableString keepInRangeLabel("Keep Notes in Range");
UTranslatableString upperBarrierLabel("Upper Barrier");
UTranslatableString lowerBarrierLabel("Lower Barrier");

FInitializer transposeDefaults(PTransposeSetupDialog::initDefaults, "PTransposeSetupDialog");
} // namespace

PTransposeSetupDialog::PTransposeSetupDialog()
    : PMidiFunctionDialog(270, 200, kSetupStyle, transposeTitle.getText()),
      semitones_(fAdopt(new UIntValue(-127, 127))),
      topNote_(fAdopt(new PMidiNoteValue)),
      bottomNote_(fAdopt(new PMidiNoteValue)),
      keepInRange_(fAdopt(new UValue))
{
    keepInRange_->setMax(1);
    mf::Transpose settings;
    (void)mf::read(mf::section(mf::kTransposeSection), settings);
    semitones_->setValue(settings.amount);
    topNote_->setValue(settings.top);
    bottomNote_->setValue(settings.bottom);
    keepInRange_->setValue(settings.useRange ? 1 : 0);

    const Metrics m = metrics();
    UFrame* frame = addFrame(3);
    URect row(m.margin, m.margin, frame->getWidth() - m.margin, m.margin + m.row);
    auto* semitonesBox = new UValueBox(row, kBoxStyle, semitones_.get(), semitonesLabel.getText(), m.label);
    frame->addView(semitonesBox);
    row.offset(0, 2 * m.row);
    frame->addView(new UCheckBox(row, keepInRange_.get(), keepInRangeLabel.getText()));
    row.offset(0, m.row * 3 / 2);
    frame->addView(new UValueBox(row, kBoxStyle, topNote_.get(), upperBarrierLabel.getText(), m.label));
    row.offset(0, m.row * 3 / 2);
    frame->addView(new UValueBox(row, kBoxStyle, bottomNote_.get(), lowerBarrierLabel.getText(), m.label));

    bind(keepInRange_.get(), kKeepInRange);
    bind(topNote_.get(), kTopNote);
    bind(bottomNote_.get(), kBottomNote);
    addButtons("midi/transpose", false);
    setFocusView(semitonesBox); // typing goes to the amount
    valueChanged(*keepInRange_);
}

bool PTransposeSetupDialog::askSettings()
{
    FRef<PTransposeSetupDialog> dialog = fAdopt(new PTransposeSetupDialog);
    return dialog->run();
}

bool PTransposeSetupDialog::initDefaults() { return mf::initTransposeDefaults(); }

void PTransposeSetupDialog::accept()
{
    mf::Transpose settings;
    settings.amount = semitones_->getValue();
    settings.top = topNote_->getValue();
    settings.bottom = bottomNote_->getValue();
    settings.useRange = keepInRange_->getValue() != 0;
    mf::write(mf::section(mf::kTransposeSection), settings);
}

void PTransposeSetupDialog::valueChanged(UValue& value)
{
    switch (value.getTag()) {
    case kTopNote:
        if (topNote_->getValue() < bottomNote_->getValue())
            bottomNote_->setValue(topNote_->getValue());
        break;
    case kBottomNote:
        if (topNote_->getValue() < bottomNote_->getValue())
            topNote_->setValue(bottomNote_->getValue());
        break;
    case kKeepInRange: {
        const bool on = keepInRange_->getValue() != 0;
        topNote_->setEnabled(on);
        bottomNote_->setEnabled(on);
        break;
    }
    default: break;
    }
}

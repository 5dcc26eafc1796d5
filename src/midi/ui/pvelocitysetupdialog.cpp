// The Velocity dialog: the type chooses the ranges and labels of the two values.
#include "midi/ui/pvelocitysetupdialog.h"

#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ustringvalue.h"
#include "midi/mmidifunctionsettings.h"

OX_REGISTER_CLASS(PVelocitySetupDialog, 0)

namespace mf = mmidifunctionsettings;

namespace {
UTranslatableString velocityTitle("Velocity");
UTranslatableString typeLabel("Type");
UTranslatableString addSubtractText("Add/Subtract");
UTranslatableString compressExpandText("Compress/Expand");
UTranslatableString limitText("Limit");
UTranslatableString amountLabel("Amount");
UTranslatableString ratioLabel("Ratio");
UTranslatableString percentUnit("%");
UTranslatableString upperLabel("Upper");
UTranslatableString lowerLabel("Lower");

FInitializer velocityDefaults(PVelocitySetupDialog::initDefaults, "PVelocitySetupDialog");
} // namespace

PVelocitySetupDialog::PVelocitySetupDialog()
    : PMidiFunctionDialog(300, 150, kSetupStyle, velocityTitle.getText()),
      type_(fAdopt(new UStringListValue)),
      value1_(fAdopt(new UIntValue(0, 1))),
      value2_(fAdopt(new UIntValue(0, 1)))
{
    for (UTranslatableString* text : {&addSubtractText, &compressExpandText, &limitText})
        type_->addString(text->getText());
    mf::Velocity settings;
    (void)mf::read(mf::section(mf::kVelocitySection), settings);
    type_->setValue(settings.type);
    setRanges(type_->getValue());
    value1_->setValue(settings.value1);
    value2_->setValue(settings.value2);

    const Metrics m = metrics();
    UFrame* frame = addFrame(3);
    URect row(m.margin, m.margin, frame->getWidth() - m.margin, m.margin + m.row);
    frame->addView(new UOptionMenu(row, 0x2001, type_.get(), typeLabel.getText(), 2 * m.label));
    row.offset(0, m.row * 3 / 2);
    box1_ = new UValueBox(row, kBoxStyle, value1_.get(), nullptr, m.label);
    frame->addView(box1_);
    row.offset(0, m.row * 3 / 2);
    box2_ = new UValueBox(row, kBoxStyle, value2_.get(), nullptr, m.label);
    frame->addView(box2_);

    bind(type_.get(), kType);
    bind(value1_.get(), kValue1);
    bind(value2_.get(), kValue2);
    addButtons("midi/velocity", false);
    setFocusView(box1_);
    valueChanged(*type_);
}

PVelocitySetupDialog::PVelocitySetupDialog(const PVelocitySetupDialog& other)
    : PMidiFunctionDialog(other), type_(other.type_), value1_(other.value1_), value2_(other.value2_)
{
}

bool PVelocitySetupDialog::askSettings()
{
    FRef<PVelocitySetupDialog> dialog = fAdopt(new PVelocitySetupDialog);
    return dialog->run();
}

bool PVelocitySetupDialog::initDefaults() { return mf::initVelocityDefaults(); }

void PVelocitySetupDialog::setRanges(int32_t type)
{
    if (type < 0 || type >= mf::Velocity::kTypeCount)
        return;
    int32_t min = 0, max = 0;
    mf::velocityRange(type, min, max);
    value1_->setMin(min);
    value1_->setMax(max);
    const bool limit = type == mf::Velocity::kLimit;
    if (limit) {
        value2_->setMin(0);
        value2_->setMax(127);
    }
    value2_->setEnabled(limit);
}

void PVelocitySetupDialog::accept()
{
    mf::Velocity settings;
    settings.type = type_->getValue();
    settings.value1 = value1_->getValue();
    settings.value2 = value2_->getValue();
    mf::write(mf::section(mf::kVelocitySection), settings);
}

void PVelocitySetupDialog::valueChanged(UValue& value)
{
    const bool limit = type_->getValue() == mf::Velocity::kLimit;
    switch (value.getTag()) {
    case kType: {
        const int32_t type = type_->getValue();
        setRanges(type);
        if (!box1_ || !box2_)
            return;
        static UTranslatableString* const kLabels[][2] = {
            {&amountLabel, nullptr}, {&ratioLabel, nullptr}, {&upperLabel, &lowerLabel}};
        if (type < 0 || type >= mf::Velocity::kTypeCount)
            return;
        box1_->setUnitText(type == mf::Velocity::kCompressExpand ? percentUnit.getText() : "");
        box1_->setName(kLabels[type][0]->getText());
        box2_->setName(kLabels[type][1] ? kLabels[type][1]->getText() : "");
        for (UValueBox* box : {box1_, box2_})
            (void)box->invalidate(URect(0, 0, box->getWidth(), box->getHeight()));
        break;
    }
    case kValue1:
        if (limit && value1_->getValue() < value2_->getValue())
            value2_->setValue(value1_->getValue());
        break;
    case kValue2:
        if (limit && value1_->getValue() < value2_->getValue())
            value1_->setValue(value2_->getValue());
        break;
    default: break;
    }
}

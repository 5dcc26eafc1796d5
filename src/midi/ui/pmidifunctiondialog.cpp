// The shared part of the MIDI functions' dialogs.
#include "midi/ui/pmidifunctiondialog.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(PMidiFunctionDialog, 0)

namespace {
PMidiFunctionDialog::Runner gRunner = nullptr;
}

PMidiFunctionDialog::PMidiFunctionDialog(int32_t width, int32_t height, int32_t style, const char* title)
    : UModalDialog(URect(0, 0, width, height), style, title)
{
}

void PMidiFunctionDialog::setRunner(Runner runner) { gRunner = runner; }

bool PMidiFunctionDialog::run()
{
    if (gRunner)
        gRunner(*this);
    else
        (void)runModal();
    return confirmed_;
}

void PMidiFunctionDialog::answer(int32_t button)
{
    FRef<UValue> pressed = fAdopt(new UValue);
    pressed->setTag(button);
    pressed->setValue(1);
    update(pressed.get(), 1);
}

void PMidiFunctionDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value) {
        UModalDialog::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case kOk:
        if (value->getValue() == 0)
            return;
        accept();
        confirmed_ = true;
        (void)close();
        return;
    case kCancel:
        if (value->getValue() != 0)
            (void)close();
        return;
    default: valueChanged(*value);
    }
}

PMidiFunctionDialog::Metrics PMidiFunctionDialog::metrics()
{
    UScheme* scheme = getScheme();
    return {scheme->getMetric(0), scheme->getMetric(1), scheme->getMetric(3), scheme->getMetric(4),
            scheme->getMetric(9)};
}

UFrame* PMidiFunctionDialog::addFrame(int32_t style)
{
    const Metrics m = metrics();
    auto* frame = new UFrame(URect(m.margin, m.margin, getWidth() - m.margin, getHeight() - m.buttonRow - 2 * m.margin),
                             style, nullptr);
    addView(frame);
    return frame;
}

void PMidiFunctionDialog::bind(UValue* value, int32_t tag) { value->setTarget(this, tag); }

void PMidiFunctionDialog::addButtons(const char* helpTopic, bool keepDefault)
{
    addHelpButton(helpTopic);
    addOkCancelButtons(kOk, kCancel);
    if (!keepDefault)
        setDefaultButton(nullptr);
}

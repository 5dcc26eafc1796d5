// The MIDI settings view of a sync device: a source menu for each input, applied on "Apply".
#include "transport/ui/tmidisetupview.h"

#include <string>

#include "devices/pmidiport.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/skinned/umenuvalue.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "transport/tsyncdevices.h"

OX_REGISTER_CLASS(TMidiSetupView, 0)

namespace {
UTranslatableString gMidiSetupViewNotConnected("Not Connected");
} // namespace

TMidiSetupView::TMidiSetupView(const URect& rect, TSyncDevice* device) : UView(rect, "midiSetup"), device_(device)
{
    if (!device_)
        return;
    for (PMidiOutput* output : findStudioMidiOutputs())
        if (output->getOwner() != device_)
            sources_.push_back(output);
    const int32_t width = rect.getWidth(), label = width * 2 / 5;
    for (int32_t i = 0; i < device_->getInputCount(); ++i) {
        FRef<UMenu> menu = FRef<UMenu>::adopt(new UMenu("Source"));
        menu->addItem(gMidiSetupViewNotConnected.getText(), 0);
        const PMidiOutput* current = device_->getInputSource(i);
        int32_t chosen = 0;
        for (size_t j = 0; j < sources_.size(); ++j) {
            auto* owner = fCast<PDevice>(sources_[j]->getOwner());
            const std::string title = std::string(owner ? owner->getName().getText() : "") + ": " +
                                      sources_[j]->getName().getText();
            menu->addItem(title.c_str(), int32_t(j) + 1);
            if (sources_[j] == current)
                chosen = int32_t(j) + 1;
        }
        FRef<UValue> value = FRef<UValue>::adopt(new UMenuValue(menu.get(), false));
        value->setValue(chosen);
        values_.push_back(value);
        const int32_t y = kGap + i * (kRow + kGap);
        addView(new ULabel(URect(kGap, y, label, y + kRow), device_->getInput(i)->getName().getText(),
                           ULabel::kAlignLeft, 0));
        addView(new UOptionMenu(URect(label + kGap, y, width - kGap, y + kRow), 0, value.get(), nullptr, 0));
    }
    const int32_t rows = int32_t(values_.size());
    setSize(URect(rect.left, rect.top, rect.right, rect.top + kGap + rows * (kRow + kGap)), false);
}

TMidiSetupView::~TMidiSetupView() = default;

UValue* TMidiSetupView::getSourceValue(int32_t input) const
{
    return input >= 0 && input < int32_t(values_.size()) ? values_[size_t(input)].get() : nullptr;
}

void TMidiSetupView::apply()
{
    for (size_t i = 0; device_ && i < values_.size(); ++i) {
        const int32_t chosen = values_[i]->getValue();
        PMidiOutput* source = chosen >= 1 && chosen <= int32_t(sources_.size()) ? sources_[size_t(chosen - 1)] : nullptr;
        if (source != device_->getInputSource(int32_t(i)) || !source)
            device_->setInputSource(int32_t(i), source);
    }
}

int32_t TMidiSetupView::handleMessage(FMessage& message)
{
    if (message.isName("Apply")) {
        apply();
        return 0;
    }
    return UView::handleMessage(message);
}

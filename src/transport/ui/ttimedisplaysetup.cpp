// The time display's set-up page: three option menus in a frame, applied to the device's settings.
#include "transport/ui/ttimedisplaysetup.h"

#include "devices/pstudio.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ui/ttimedisplay.h"

OX_REGISTER_CLASS(TimeDisplaySetupView, 0)

namespace {
UTranslatableString gDisplayColor("Display Color");
UTranslatableString gBackgroundColor("Background Color");
UTranslatableString gTimeDisplaySetupTimeFormat("Time Format");

UMenu* makeColorMenu()
{
    auto* menu = new UMenu("Color");
    for (int32_t i = 0; i < UColor::kStandardCount; ++i)
        menu->addItem(UColor::getColorName(i), i + 1);
    return menu;
}

UMenu* makeFormatMenu()
{
    auto* menu = new UMenu("Time Format");
    for (int32_t i = 0; i < TimeDisplayDevice::kFormatCount; ++i)
        menu->addItem(TTimeDomainValue::getFormatName(TimeDisplayDevice::formatOf(i)), i + 1);
    return menu;
}
} // namespace

TimeDisplaySetupView::TimeDisplaySetupView(TimeDisplayDevice* device)
    : UView(URect(0, 0, 250, 350), nullptr), device_(device)
{
    if (device_)
        device_->addDependent(this);
    const int32_t m = getScheme()->getMetric(0);
    const int32_t r = getScheme()->getMetric(3);
    auto* frame = new UFrame(URect(0, 0, getWidth() - m, 3 * r + 4 * m), 3, nullptr);
    const int32_t width = frame->getWidth();
    UOptionMenu** menus[] = {&textColor_, &backColor_, &format_};
    const char* titles[] = {gDisplayColor.getText(), gBackgroundColor.getText(), gTimeDisplaySetupTimeFormat.getText()};
    const int32_t values[] = {device_ ? device_->getTextColor() : 1, device_ ? device_->getBackColor() : 0,
                              device_ ? TimeDisplayDevice::listIndexOf(device_->getTimeFormat()) : 0};
    for (int32_t row = 0; row < 3; ++row) {
        FRef<UMenu> menu = FRef<UMenu>::adopt(row < 2 ? makeColorMenu() : makeFormatMenu());
        const int32_t top = m + row * (r + m);
        auto* control = new UOptionMenu(URect(m, top, m + width, top + r), 0x2001, menu.get(), titles[row], 80, false);
        control->getValueObject()->setValue(values[row]);
        control->getValueObject()->setTarget(this, row);
        frame->addView(control);
        *menus[row] = control;
    }
    addView(frame);
    autoSize(0, 0);
}

TimeDisplaySetupView::TimeDisplaySetupView(const TimeDisplaySetupView& other)
    : UView(other), device_(other.device_), textColor_(other.textColor_), backColor_(other.backColor_),
      format_(other.format_)
{
    if (device_)
        device_->addDependent(this);
}

TimeDisplaySetupView::~TimeDisplaySetupView()
{
    if (device_)
        device_->removeDependent(this);
}

void TimeDisplaySetupView::apply()
{
    if (!device_)
        return;
    const std::string section = device_->getSection();
    PStudio::setSettingValue(section.c_str(), "textColor", textColor_->getValueObject()->getValue());
    PStudio::setSettingValue(section.c_str(), "backColor", backColor_->getValueObject()->getValue());
    device_->setTimeFormat(TimeDisplayDevice::formatOf(format_->getValueObject()->getValue()));
    device_->changed(1);
}

int32_t TimeDisplaySetupView::handleMessage(FMessage& message)
{
    if (!message.isName("Apply"))
        return UView::handleMessage(message);
    apply();
    return 1;
}

void TimeDisplaySetupView::update(CmObject* sender, int32_t code)
{
    if (sender && sender == device_) {
        if (code == 2) {
            device_->removeDependent(this);
            device_ = nullptr;
        }
        return;
    }
    if (sender && (sender == textColor_->getValueObject() || sender == backColor_->getValueObject() ||
                   sender == format_->getValueObject())) {
        changed(1);
        return;
    }
    UView::update(sender, code);
}

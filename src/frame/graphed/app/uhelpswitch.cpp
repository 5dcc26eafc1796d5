// UHelpSwitch: the help topic of a switch, shown when it is switched on.
#include "frame/graphed/app/uhelpswitch.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/uonlinehelp.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UHelpSwitch, 0)

namespace {
UTranslatableString gHelp("Help");
// Momentary without repeating, caption drawn also while disabled.
constexpr int16_t kHelpSwitchMode = 0x403;
} // namespace

UHelpSwitch::UHelpSwitch() = default;

UHelpSwitch::UHelpSwitch(const URect& rect, const char* title, const char* topic, UValue* value)
    : UTextSwitch(rect, nullptr, title ? title : gHelp.getText(), kHelpSwitchMode, value), topic_(topic ? topic : "")
{
    getValueObject()->setTarget(this, 0);
    getValueObject()->removeDependent(this);
}

UHelpSwitch::UHelpSwitch(const UHelpSwitch& other) : UTextSwitch(other), topic_(other.topic_) {}

UHelpSwitch::~UHelpSwitch()
{
    if (getValueObject() && getValueObject()->getTarget() == this)
        getValueObject()->setTarget(nullptr, 0);
}

void UHelpSwitch::setHelpTopic(const char* text)
{
    topic_ = text ? text : "";
    if (auto* window = fCast<UWindow>(getWindow()))
        window->setHelpTopic(topic_.c_str());
}

void UHelpSwitch::update(CmObject* sender, int32_t code)
{
    UValue* value = getValueObject();
    if (sender == value && code == 1 && value->getValue() != 0)
        if (UOnlineHelp* help = UOnlineHelp::get())
            (void)help->showHelp(topic_.c_str());
    UTextSwitch::update(sender, code);
}

void UHelpSwitch::attached(UView* parent)
{
    if (auto* window = fCast<UWindow>(parent ? parent->getWindow() : nullptr))
        window->setHelpTopic(topic_.c_str());
    UTextSwitch::attached(parent);
}

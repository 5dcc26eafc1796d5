// Mixer channels: the display name, the selection, the group and the linking of changed values.
#include "devices/pmixerchannel.h"

#include "devices/pinputmodifiers.h"
#include "devices/pmixerdevice.h"
#include "devices/pmixergroup.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"

OX_UNREGISTERED_CLASS(PMixerChannel)

PMixerChannel::PMixerChannel(const char* name, FNode* parent, int32_t engineIndex)
    : PChannel(name, parent), engineIndex_(engineIndex)
{
}

PMixerChannel::PMixerChannel(const PMixerChannel& other)
    : PChannel(other), selected_(other.selected_), engineIndex_(other.engineIndex_), windowX_(other.windowX_),
      windowY_(other.windowY_), windowMode_(other.windowMode_), name_(other.name_)
{
    soloMute_.setFlags(other.soloMute_.getFlags());
}

PMixerChannel::~PMixerChannel()
{
    (void)setGroup(nullptr);
    closeEditorWindow();
    selected_.setTarget(nullptr, 0);
    name_.setTarget(nullptr, 0);
}

const CmCString& PMixerChannel::getName() const { return name_.getString(); }

void PMixerChannel::setName(const char* text)
{
    name_.setString(text);
    PChannel::setName(text);
}

CmObject* PMixerChannel::getParameter(int32_t tag)
{
    if (tag == kNameTag) {
        name_.setTarget(this, tag);
        return &name_;
    }
    if (UValue* value = getAutomationSwitch(tag))
        return value;
    if (CmObject* listed = PChannel::getParameter(tag))
        return listed;
    if (tag == kSelectedTag) {
        selected_.setTarget(this, tag);
        return &selected_;
    }
    return nullptr;
}

void PMixerChannel::onParameterChanged(UValue* value, double time)
{
    if (value && value->isFlag4000()) {
        const int32_t keys = pinput::getEventModifiers();
        linkValueChange(value, time, (keys & (pinput::kShift | pinput::kAlt)) != 0, nullptr);
    }
    PChannel::onParameterChanged(value, time);
}

void PMixerChannel::setChannelId(int32_t id)
{
    if (id == getChannelId())
        return;
    PChannel::setChannelId(id);
    if (auto* device = fCast<PMixerDevice>(getDevice()))
        device->markUnsorted();
}

void PMixerChannel::linkValueChange(UValue* value, double time, bool relink, const char* className)
{
    if (!group_)
        return;
    if (className)
        group_->propagateValueToClass(this, value, time, relink, className);
    else
        group_->propagateValue(this, value, time, relink);
}

UStringListValue* PMixerChannel::makeViewTypeList(const char* const* names, int32_t count)
{
    auto* list = new UStringListValue;
    for (int32_t i = 0; i < count; ++i)
        list->addString(UTranslator::get().translate(names[i]));
    return list;
}

UStringListValue* PMixerChannel::createViewTypeList(int32_t kind)
{
    if (kind != 1)
        return nullptr;
    static const char* const kTypes[] = {"Narrow", "Wide"};
    return makeViewTypeList(kTypes, 2);
}

void PMixerChannel::setWindowPosition(int32_t x, int32_t y, int32_t mode)
{
    windowX_ = x;
    windowY_ = y;
    if (mode > 0)
        windowMode_ = mode;
}

void PMixerChannel::getWindowPosition(int32_t& x, int32_t& y, int32_t& mode) const
{
    x = windowX_;
    y = windowY_;
    mode = windowMode_;
}

int32_t PMixerChannel::setGroup(PMixerGroup* group)
{
    PMixerGroup* old = group_;
    group_ = nullptr;
    if (old)
        old->remove(this);
    group_ = group;
    groupName_.assign(group ? group->getName().getText() : "");
    return 0;
}

void PMixerChannel::closeEditorWindow()
{
    if (!editorWindow_)
        return;
    // The window clears itself here as it closes; a window that does not is forgotten all the same.
    FMessage close("closeWindow");
    (void)editorWindow_->handleMessage(close);
    editorWindow_ = nullptr;
}

bool PMixerChannel::applyMute(bool mute)
{
    deferChanged(1);
    return mute;
}

bool PMixerChannel::applySolo(bool solo)
{
    deferChanged(1);
    return solo;
}

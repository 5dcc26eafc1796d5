// Channel views and strips: hosting the channel's editor, the strip's number label and its skin's
// answers.
#include "devices/ui/pchannelview.h"

#include <cstring>
#include <string>

#include "devices/pchannel.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PChannelView, 0)
OX_REGISTER_CLASS(PChannelStrip, 0)

PChannelView::PChannelView(const URect& rect, int32_t editorKind, const char* name)
    : UBaseView(rect, 0, name), editorKind_(editorKind)
{
}

void PChannelView::setChannel(PChannel* channel)
{
    if (channel == channel_)
        return;
    channel_ = channel;
    if (UView* shown = getFirstView()) {
        removeView(shown);
        shown->release();
    }
    if (!channel)
        return;
    auto* editor = fCast<UView>(channel->createEditor(editorKind_));
    if (!editor) {
        // Nothing to show: the view keeps its height and takes no room across.
        const URect& frame = getSize();
        setSize(URect(frame.left, frame.top, frame.left, frame.bottom), true);
        return;
    }
    const URect& frame = getSize();
    setSize(URect(frame.left, frame.top, frame.left + editor->getSize().getWidth(),
                  frame.top + editor->getSize().getHeight()),
            true);
    addView(editor);
}

PChannelStrip::PChannelStrip(const URect& rect, const char* name, PChannel*) : PChannelView(rect, kStripKind, name) {}

void PChannelStrip::setChannel(PChannel* channel) { storeChannel(channel); }

void PChannelStrip::setChannelNumber(int32_t number)
{
    channelNumber_ = number;
    if (numberLabel_)
        numberLabel_->setName(std::to_string(number + 1).c_str());
}

UValue* PChannelStrip::getValue(const char* name)
{
    if (name && std::strcmp(name, "recordState") == 0) {
        TTransportDevice* transport = TTransportDevice::get();
        return transport ? fCast<UValue>(transport->getParameter(TTransportDevice::kRecord)) : nullptr;
    }
    PChannel* channel = getChannel();
    return channel ? channel->getValue(name) : nullptr;
}

bool PChannelStrip::hasFlag(const char* name)
{
    PChannel* channel = getChannel();
    if (!channel)
        return false;
    if (channel->hasFlag(name))
        return true;
    PDevice* device = channel->getDevice();
    return device && device->hasFlag(name);
}

UView* PChannelStrip::createView(UIViewTemplate* description, void* context)
{
    PChannel* channel = getChannel();
    return channel ? channel->createView(description, context) : nullptr;
}

UView* PChannelStrip::checkView(UView* view, UIViewTemplate* description)
{
    if (description && std::strcmp(description->getName(), "indexLabel") == 0)
        numberLabel_ = fCast<ULabel>(view);
    return view;
}

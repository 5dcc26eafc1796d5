// PMidiEffectBase: the pass-through effect of a channel slot, its place and its automation tags.
#include "devices/pmidieffectbase.h"

#include <cstring>

#include "devices/pmidievent.h"
#include "devices/pparamevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "devices/pmidichannel.h"

OX_REGISTER_CLASS(PMidiEffectBase, 0)

bool PMidiEffectBase::decodeAutomationTag(int32_t tag, EffectTag& out)
{
    const int32_t b = tag - kFirstEffectTag;
    if (b < 0 || b >= kEffectTagEnd - kFirstEffectTag)
        return false;
    const int32_t slot = b / kTagsPerSlot;
    out.parameter = b % kTagsPerSlot;
    out.send = slot >= kInsertSlots;
    out.index = out.send ? slot - kInsertSlots : slot;
    return true;
}

int32_t PMidiEffectBase::makeAutomationTag(bool send, int32_t index, int32_t parameter)
{
    return kFirstEffectTag + kTagsPerSlot * (send ? index + kInsertSlots : index) + parameter;
}

PMidiEffectBase::PMidiEffectBase(const char* name, PMidiChannel* channel, int32_t index, bool insert, bool send)
    : PDeviceNode(name, nullptr),
      input_(FRef<PMidiInput>::adopt(new PMidiInput(this, "MIDI In", this))),
      output_(FRef<PMidiOutput>::adopt(new PMidiOutput(this, "MIDI Out")))
{
    empty_ = name && std::strcmp(name, kNoEffect) == 0;
    attach(channel, index, insert, send);
}

PMidiEffectBase::PMidiEffectBase(const PMidiEffectBase& other)
    : PMidiEffectBase(other.getName().getText(), other.channel_, other.index_, other.insert_, other.send_)
{
}

PMidiEffectBase::~PMidiEffectBase()
{
    // The receiver goes with the effect: no thread may reach it through the input any more.
    input_->setReceiver(nullptr);
    (void)input_->disconnectAll();
    (void)output_->disconnectAll();
}

void PMidiEffectBase::setName(const char* text)
{
    PDeviceNode::setName(text);
    empty_ = text && std::strcmp(text, kNoEffect) == 0;
}

void PMidiEffectBase::attach(PMidiChannel* channel, int32_t index, bool insert, bool send)
{
    channel_ = channel;
    index_ = index;
    insert_ = insert;
    send_ = send;
}

bool PMidiEffectBase::isBypassed() const
{
    if (!channel_)
        return false;
    if (send_)
        return channel_->areSendsBypassed() || !channel_->isSendOn(index_);
    if (!insert_)
        return false; // a splitter
    return (channel_->areInsertsBypassed() && index_ > 0) || !channel_->isActive() || !channel_->isInsertOn(index_);
}

bool PMidiEffectBase::openEditor(const char*) { return false; }

void PMidiEffectBase::applyParameterEvent(PParamEvent* event, bool now)
{
    if (!event || !channel_ || !now)
        return;
    const bool on = event->startValue != 0.0f;
    if (event->tag == kInsertOnTag && insert_)
        channel_->setInsertOnFlag(index_, on);
    else if (event->tag == kSendOnTag && send_)
        channel_->setSendOnFlag(index_, on);
}

void PMidiEffectBase::receive(int32_t, PEvent* event)
{
    if (event)
        process(event);
}

void PMidiEffectBase::process(PEvent* event) { sendOn(event); }

void PMidiEffectBase::sendOn(PEvent* event)
{
    auto* midi = fCast<PMidiEvent>(event);
    const int32_t sendChannel = send_ && channel_ ? channel_->getSendChannel(index_) : -1;
    if (!midi || sendChannel < 0 || midi->getRawStatus() >= 0xF0 || midi->getChannel() == sendChannel) {
        output_->send(event);
        return;
    }
    // The event is shared with the rest of the chain: the send rewrites a copy of its own, which
    // comes from the MIDI event pool (null only when that is exhausted: the copy is then dropped).
    auto* copy = fCast<PMidiEvent>(midi->clone());
    if (!copy)
        return;
    copy->setChannel(uint8_t(sendChannel));
    output_->send(copy);
    copy->release();
}

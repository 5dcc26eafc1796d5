// The exchange of one value of a MIDI event or part, and the node told of the change.
#include "midi/mmidicommands.h"

#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "midi/mmidievent.h"
#include "midi/mmidipartevent.h"

OX_REGISTER_CLASS(MMidiPitchCommand, 0)
OX_REGISTER_CLASS(MMidiChannelCommand, 0)
OX_REGISTER_CLASS(MMidiData1Command, 0)
OX_REGISTER_CLASS(MMidiData2Command, 0)
OX_REGISTER_CLASS(MMidiData3Command, 0)
OX_REGISTER_CLASS(MMidiCVerticalCommand, 0)
OX_REGISTER_CLASS(MMidiPartTransposeCommand, 0)

namespace mmidifield {
int32_t Channel::get(const MMidiEvent& event) { return event.getChannel(); }
void Channel::set(MMidiEvent& event, int32_t value) { event.setChannel(value); }
int32_t Data1::get(const MMidiEvent& event) { return event.getData1(); }
void Data1::set(MMidiEvent& event, int32_t value) { event.setData1(value); }
int32_t Data2::get(const MMidiEvent& event) { return event.getData2(); }
void Data2::set(MMidiEvent& event, int32_t value) { event.setData2(value); }
int32_t Data3::get(const MMidiEvent& event) { return event.getData3(); }
void Data3::set(MMidiEvent& event, int32_t value) { event.setData3(value); }
int32_t Value::get(const MMidiEvent& event) { return event.getValue(); }
void Value::set(MMidiEvent& event, int32_t value) { event.setValue(value); }
int32_t Transpose::get(const MMidiPartEvent& part) { return part.getTranspose(); }
void Transpose::set(MMidiPartEvent& part, int32_t value) { part.setTranspose(int16_t(value)); }
} // namespace mmidifield

template <class Target, class Field>
void MMidiExchangeCommand<Target, Field>::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, target_);
}

template <class Target, class Field>
void MMidiExchangeCommand<Target, Field>::doIt()
{
    if (!target_) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t old = Field::get(*target_);
    Field::set(*target_, value_);
    value_ = old;
    if (node_) {
        node_->extendRangeToEvent(target_, true);
        node_->changed(1);
    }
}

template <class Target, class Field>
bool MMidiExchangeCommand<Target, Field>::canUnite(MCommand* next)
{
    auto* other = static_cast<MMidiExchangeCommand*>(next);
    return other->target_ == target_ && other->node_ == node_;
}

template class MMidiExchangeCommand<MMidiEvent, mmidifield::Channel>;
template class MMidiExchangeCommand<MMidiEvent, mmidifield::Data1>;
template class MMidiExchangeCommand<MMidiEvent, mmidifield::Data2>;
template class MMidiExchangeCommand<MMidiEvent, mmidifield::Data3>;
template class MMidiExchangeCommand<MMidiEvent, mmidifield::Value>;
template class MMidiExchangeCommand<MMidiPartEvent, mmidifield::Transpose>;

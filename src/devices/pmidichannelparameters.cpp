// PMidiChannel's parameters: the table of the channel's own values, then the automatable
// parameters of the effects in its slots.
#include "devices/pmidichannel.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"

namespace {
namespace label {
UTranslatableString name("Name");
UTranslatableString read("Read Enable");
UTranslatableString write("Write Enable");
UTranslatableString volume("Volume");
UTranslatableString pan("Pan");
UTranslatableString mute("Mute");
UTranslatableString solo("Solo");
UTranslatableString edit("Edit");
UTranslatableString meterMax("Meter Max");
UTranslatableString record("Record");
UTranslatableString monitor("Monitor");
UTranslatableString selected("Selected");
UTranslatableString clip("Clip");
UTranslatableString peak("Peak");
UTranslatableString channel("Channel");
UTranslatableString input("Input");
UTranslatableString output("Output");
UTranslatableString insertsBypass("Inserts Bypass");
UTranslatableString sendsBypass("Sends Bypass");
UTranslatableString tparamsBypass("Track Parameters Bypass");
UTranslatableString tparamsActive("Track Parameters Active");
UTranslatableString enableInsert("Enable Insert");
UTranslatableString panVolume("Pan Volume");
UTranslatableString soloDefeat("Solo Defeat");
UTranslatableString insert("Insert");
UTranslatableString send("Send");
UTranslatableString trackPara("Track Para");
UTranslatableString trackParaOn("TrackPara On/Off");
UTranslatableString trackParaEdit("TrackPara Edit");
} // namespace label
} // namespace

// A table row's accessor of one of the channel's values, named c in the expression.
#define CHANNEL_VALUE(expression)                   \
    [](CmObject& node) -> UValue* {                 \
        auto& c = static_cast<PMidiChannel&>(node); \
        return expression;                          \
    }

// The name and the automation switches belong to the mixer channel and the node; their rows give
// their key and label.
const PParameterRow PMidiChannel::kRows[kTableRows] = {
    {kNameTag, CHANNEL_VALUE(c.getNameValue()), "name", &label::name, nullptr, false, false},
    {kReadEnableTag, CHANNEL_VALUE(c.getReadEnableValue()), "read", &label::read, nullptr, false, false},
    {kWriteEnableTag, CHANNEL_VALUE(c.getWriteEnableValue()), "write", &label::write, nullptr, false, false},
    {kVolumeTag, CHANNEL_VALUE(&c.volume_), "volume", &label::volume, nullptr, true, true},
    {kPanTag, CHANNEL_VALUE(&c.pan_), "pan", &label::pan, nullptr, true, false},
    {kMuteTag, CHANNEL_VALUE(&c.mute_), "mute", &label::mute, nullptr, true, true},
    {kSoloTag, CHANNEL_VALUE(&c.solo_), "solo", &label::solo, nullptr, false, true},
    {kEditTag, CHANNEL_VALUE(&c.edit_), "edit", &label::edit, nullptr, false, false},
    {kMeterMaxTag, CHANNEL_VALUE(&c.meterMax_), "meterMax", &label::meterMax, nullptr, false, false},
    {kRecordTag, CHANNEL_VALUE(&c.recordEnable_), "recordEnable", &label::record, nullptr, false, true},
    {kMonitorTag, CHANNEL_VALUE(&c.monitor_), "monitor", &label::monitor, nullptr, false, true},
    {kSelectedTag, CHANNEL_VALUE(c.getSelectedValue()), "selected", &label::selected, nullptr, false, true},
    {kClipTag, CHANNEL_VALUE(&c.clip_), "clip", &label::clip, nullptr, false, true},
    {kPeakTag, CHANNEL_VALUE(&c.peak_), "peak", &label::peak, nullptr, false, true},
    {kChannelTag, CHANNEL_VALUE(&c.channel_), "channel", &label::channel, nullptr, false, false},
    {kInputTag, CHANNEL_VALUE(&c.input_), "input", &label::input, nullptr, false, false},
    {kOutputTag, CHANNEL_VALUE(&c.output_), "output", &label::output, nullptr, false, false},
    {kInsertsBypassTag, CHANNEL_VALUE(&c.insertsBypass_), "insertsBypass", &label::insertsBypass, nullptr, false,
     false},
    {kSendsBypassTag, CHANNEL_VALUE(&c.sendsBypass_), "sendsBypass", &label::sendsBypass, nullptr, false, false},
    {kTrackParametersBypassTag, CHANNEL_VALUE(&c.tparamsBypass_), "tparamsBypass", &label::tparamsBypass, nullptr,
     false, false},
    {kTrackParametersActiveTag, CHANNEL_VALUE(&c.tparamsActive_), "tparamsActive", &label::tparamsActive, nullptr,
     false, false},
    {kEnableInsertTag, CHANNEL_VALUE(&c.enableInsert_), "enableInsert", &label::enableInsert, nullptr, false, false},
    {kPanVolumeTag, CHANNEL_VALUE(&c.panVolume_), "panVolume", &label::panVolume, nullptr, false, false},
    {kSoloDefeatTag, CHANNEL_VALUE(&c.soloDefeat_), "soloDefeat", &label::soloDefeat, nullptr, false, false},
    {kInsertActiveTag, CHANNEL_VALUE(&c.insertActive_), "insertActive", &label::insert, nullptr, false, false},
    {kSendActiveTag, CHANNEL_VALUE(&c.sendActive_), "sendActive", &label::send, nullptr, false, false},
    {kInsertChoiceTag, CHANNEL_VALUE(&c.insertChoice_[0]), "insert0", &label::trackPara, nullptr, false, false},
    {kInsertOnTag, CHANNEL_VALUE(&c.insertOnValue_[0]), "Trackpara On/Off", &label::trackParaOn, nullptr, true, false},
    {kInsertEditTag, CHANNEL_VALUE(&c.insertEdit_[0]), "insertEdit0", &label::trackParaEdit, nullptr, false, false},
};
#undef CHANNEL_VALUE

const PParameterRow* PMidiChannel::findRow(int32_t tag) const
{
    for (const PParameterRow& row : kRows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

intptr_t PMidiChannel::queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key)
{
    if (kind == kCount)
        return kTableRows;
    return queryParameterTable(*this, kind, tagOrIndex, key, kRows, kTableRows);
}

PMidiEffectBase* PMidiChannel::parameterEffect(int32_t position) const
{
    if (position < kInsertSlots)
        return effects_[position].get();
    return position < kInsertSlots + kSendSlots ? effects_[position].get() : nullptr;
}

int32_t PMidiChannel::getParameterCount()
{
    int32_t count = kTableRows;
    for (int32_t i = 0; i < kInsertSlots + kSendSlots; ++i)
        if (PMidiEffectBase* effect = parameterEffect(i))
            count += effect->getParameterCount();
    return count;
}

int32_t PMidiChannel::getParameterTag(int32_t index)
{
    if (index < 0)
        return -1;
    if (index < kTableRows)
        return kRows[index].tag;
    int32_t local = index - kTableRows;
    for (int32_t i = 0; i < kInsertSlots + kSendSlots; ++i) {
        PMidiEffectBase* effect = parameterEffect(i);
        const int32_t count = effect ? effect->getParameterCount() : 0;
        if (local < count)
            return PMidiEffectBase::makeAutomationTag(effect->isSend(), effect->getIndex(), local);
        local -= count;
    }
    return index + PMidiEffectBase::kFirstEffectTag;
}

PMidiEffectBase* PMidiChannel::effectOfTag(int32_t tag) const
{
    PMidiEffectBase::EffectTag decoded;
    if (!PMidiEffectBase::decodeAutomationTag(tag, decoded))
        return nullptr;
    return decoded.send ? getSendEffect(decoded.index) : getInsertEffect(decoded.index);
}

namespace {
// An effect's own tag for the k-th of its automatable parameters.
int32_t localTag(PMidiEffectBase& effect, int32_t tag)
{
    PMidiEffectBase::EffectTag decoded;
    (void)PMidiEffectBase::decodeAutomationTag(tag, decoded);
    return effect.getParameterTag(decoded.parameter);
}
} // namespace

bool PMidiChannel::getParameterLabel(int32_t tag, CmCString& out)
{
    if (const PParameterRow* row = findRow(tag))
        out.assign(row->label->getText());
    else if (PMidiEffectBase* effect = effectOfTag(tag))
        (void)effect->getParameterLabel(localTag(*effect, tag), out);
    return true;
}

bool PMidiChannel::getParameterShortLabel(int32_t tag, CmCString& out) { return getParameterLabel(tag, out); }

bool PMidiChannel::hasParameterFlags(int32_t tag)
{
    if (PMidiEffectBase* effect = effectOfTag(tag))
        return effect->hasParameterFlags(localTag(*effect, tag));
    const PParameterRow* row = findRow(tag);
    return row && row->automatable;
}

CmObject* PMidiChannel::getParameter(int32_t tag)
{
    if (PMidiEffectBase* effect = effectOfTag(tag)) {
        auto* value = fCast<UValue>(effect->getParameter(localTag(*effect, tag)));
        if (value)
            value->setTarget(effect, tag);
        return value;
    }
    return PMixerChannel::getParameter(tag);
}

void PMidiChannel::initParameter(int32_t tag)
{
    if (tag == kVolumeTag && volume_.getValue() == -1)
        volume_.setValue(100);
    else if (tag == kPanTag && pan_.getValue() == -64)
        pan_.setValue(0);
}

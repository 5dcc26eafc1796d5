// PMidiChannel's parameters: the table of the channel's own values, then the automatable
// parameters of the effects in its slots.
#include "midi/pmidichannel.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"

struct PMidiChannel::Row {
    int32_t tag;
    UValue* (*value)(PMidiChannel& channel);
    const char* key;
    UTranslatableString* label;
    bool automatable;
    bool group; // relayed to the channel's mixer group
};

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

// The name and the automation switches belong to the mixer channel and the node; their rows give
// their key and label.
const PMidiChannel::Row PMidiChannel::kRows[kTableRows] = {
    {kNameTag, [](PMidiChannel& c) -> UValue* { return c.getNameValue(); }, "name", &label::name, false, false},
    {kReadEnableTag, [](PMidiChannel& c) { return c.getReadEnableValue(); }, "read", &label::read, false, false},
    {kWriteEnableTag, [](PMidiChannel& c) { return c.getWriteEnableValue(); }, "write", &label::write, false, false},
    {kVolumeTag, [](PMidiChannel& c) -> UValue* { return &c.volume_; }, "volume", &label::volume, true, true},
    {kPanTag, [](PMidiChannel& c) -> UValue* { return &c.pan_; }, "pan", &label::pan, true, false},
    {kMuteTag, [](PMidiChannel& c) -> UValue* { return &c.mute_; }, "mute", &label::mute, true, true},
    {kSoloTag, [](PMidiChannel& c) -> UValue* { return &c.solo_; }, "solo", &label::solo, false, true},
    {kEditTag, [](PMidiChannel& c) -> UValue* { return &c.edit_; }, "edit", &label::edit, false, false},
    {kMeterMaxTag, [](PMidiChannel& c) -> UValue* { return &c.meterMax_; }, "meterMax", &label::meterMax, false, false},
    {kRecordTag, [](PMidiChannel& c) -> UValue* { return &c.recordEnable_; }, "recordEnable", &label::record, false, true},
    {kMonitorTag, [](PMidiChannel& c) -> UValue* { return &c.monitor_; }, "monitor", &label::monitor, false, true},
    {kSelectedTag, [](PMidiChannel& c) { return c.getSelectedValue(); }, "selected", &label::selected, false, true},
    {kClipTag, [](PMidiChannel& c) -> UValue* { return &c.clip_; }, "clip", &label::clip, false, true},
    {kPeakTag, [](PMidiChannel& c) -> UValue* { return &c.peak_; }, "peak", &label::peak, false, true},
    {kChannelTag, [](PMidiChannel& c) -> UValue* { return &c.channel_; }, "channel", &label::channel, false, false},
    {kInputTag, [](PMidiChannel& c) -> UValue* { return &c.input_; }, "input", &label::input, false, false},
    {kOutputTag, [](PMidiChannel& c) -> UValue* { return &c.output_; }, "output", &label::output, false, false},
    {kInsertsBypassTag, [](PMidiChannel& c) -> UValue* { return &c.insertsBypass_; }, "insertsBypass",
     &label::insertsBypass, false, false},
    {kSendsBypassTag, [](PMidiChannel& c) -> UValue* { return &c.sendsBypass_; }, "sendsBypass",
     &label::sendsBypass, false, false},
    {kTrackParametersBypassTag, [](PMidiChannel& c) -> UValue* { return &c.tparamsBypass_; }, "tparamsBypass",
     &label::tparamsBypass, false, false},
    {kTrackParametersActiveTag, [](PMidiChannel& c) -> UValue* { return &c.tparamsActive_; }, "tparamsActive",
     &label::tparamsActive, false, false},
    {kEnableInsertTag, [](PMidiChannel& c) -> UValue* { return &c.enableInsert_; }, "enableInsert",
     &label::enableInsert, false, false},
    {kPanVolumeTag, [](PMidiChannel& c) -> UValue* { return &c.panVolume_; }, "panVolume", &label::panVolume, false,
     false},
    {kSoloDefeatTag, [](PMidiChannel& c) -> UValue* { return &c.soloDefeat_; }, "soloDefeat", &label::soloDefeat,
     false, false},
    {kInsertActiveTag, [](PMidiChannel& c) -> UValue* { return &c.insertActive_; }, "insertActive", &label::insert,
     false, false},
    {kSendActiveTag, [](PMidiChannel& c) -> UValue* { return &c.sendActive_; }, "sendActive", &label::send, false,
     false},
    {kInsertChoiceTag, [](PMidiChannel& c) -> UValue* { return &c.insertChoice_[0]; }, "insert0", &label::trackPara,
     false, false},
    {kInsertOnTag, [](PMidiChannel& c) -> UValue* { return &c.insertOnValue_[0]; }, "Trackpara On/Off",
     &label::trackParaOn, true, false},
    {kInsertEditTag, [](PMidiChannel& c) -> UValue* { return &c.insertEdit_[0]; }, "insertEdit0",
     &label::trackParaEdit, false, false},
};

const PMidiChannel::Row* PMidiChannel::findRow(int32_t tag) const
{
    for (const Row& row : kRows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

UValue* PMidiChannel::rowValue(const Row& row)
{
    UValue* value = row.value(*this);
    if (!value)
        return nullptr;
    value->setFlag2000(row.automatable);
    value->setFlag4000(row.group);
    value->setTarget(this, row.tag);
    return value;
}

intptr_t PMidiChannel::queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key)
{
    if (kind == kCount)
        return kTableRows;
    if (kind == kTagAt)
        return tagOrIndex >= 0 && tagOrIndex < kTableRows ? kRows[tagOrIndex].tag : -1;
    const Row* row = nullptr;
    if (kind == kValueByKey) {
        for (const Row& candidate : kRows)
            if (key && std::strcmp(candidate.key, key) == 0)
                row = &candidate;
    } else if (tagOrIndex >= INT32_MIN && tagOrIndex <= INT32_MAX) {
        row = findRow(int32_t(tagOrIndex));
    }
    if (!row)
        return 0;
    switch (kind) {
    case kKey:
        return reinterpret_cast<intptr_t>(row->key);
    case kLabel:
    case kShortLabel:
        return reinterpret_cast<intptr_t>(row->label->getText());
    case kValue:
    case kValueByKey:
        return reinterpret_cast<intptr_t>(rowValue(*row));
    case kAutomatable:
        return row->automatable ? 1 : 0;
    case kSecondFlag:
        return row->group ? 1 : 0;
    default:
        return 0;
    }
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
    if (const Row* row = findRow(tag))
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
    const Row* row = findRow(tag);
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

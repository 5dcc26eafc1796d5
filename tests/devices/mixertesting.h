// A mixer channel for the mixer tests: a selection, a group-linked volume fader (0..127) and a
// group-linked mute switch, whose user changes are routed like a real channel's, and which counts
// what reaches its engine.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "devices/pmixerchannel.h"
#include "devices/pmixergroupvalue.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

namespace mixertest {

class TestChannel : public PMixerChannel {
    OX_CLASS(TestChannel, PMixerChannel)
public:
    static constexpr int32_t kVolumeTag = 1025;
    static constexpr int32_t kMuteTag = 1027;

    // The node is named after the number, so that siblings never need renaming.
    explicit TestChannel(int32_t id = 0) : PMixerChannel(("Channel " + std::to_string(id)).c_str(), nullptr, id)
    {
        setChannelId(id);
        bindParameters();
    }
    TestChannel(const TestChannel& other) : PMixerChannel(other) {}

    intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key) override
    {
        static const PParameterRow rows[] = {
            {kSelectedTag, [](CmObject& n) -> UValue* { return static_cast<TestChannel&>(n).getSelectedValue(); },
             "selected",
             nullptr, nullptr, false, false},
            {kNameTag, [](CmObject& n) -> UValue* { return static_cast<TestChannel&>(n).getNameValue(); }, "name",
             nullptr, nullptr, false, false},
            {kVolumeTag, [](CmObject& n) -> UValue* { return &static_cast<TestChannel&>(n).volume; }, "volume",
             nullptr, nullptr, false, true},
            {kMuteTag, [](CmObject& n) -> UValue* { return &static_cast<TestChannel&>(n).mute; }, "mute", nullptr,
             nullptr, false, true},
        };
        if (kind == kCount)
            return intptr_t(std::size(rows));
        return queryParameterTable(*this, kind, tagOrIndex, key, rows, int32_t(std::size(rows)));
    }
    // User changes of the parameters are routed as a channel of the engine routes them.
    void update(CmObject* sender, int32_t code) override
    {
        auto* value = fCast<UValue>(sender);
        if (code == 1 && value && (value == &volume || value == &mute)) {
            onParameterChanged(value, -1.0);
            return;
        }
        PMixerChannel::update(sender, code);
    }
    bool applyParameterChange(UValue* value, double) override
    {
        applied.push_back(value ? value->getTag() : -1);
        return true;
    }

    PMixerGroupValue volume{0, 127};
    UIntValue mute{0, 1};
    std::vector<int32_t> applied;
};

inline const FClass& TestChannel::classObject()
{
    static FClass object(&Super::classObject());
    return object;
}

} // namespace mixertest

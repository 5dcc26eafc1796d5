// PMidiFilterSetup and PMidiChaseFilterSetup: the tests and the stored forms.
#include "midi/pmidifiltersetup.h"

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(PMidiFilterSetup, 0)
OX_REGISTER_CLASS(PMidiChaseFilterSetup, 0)

namespace {
constexpr int32_t kThruShift = 7;
constexpr int32_t kChannels = 16;
} // namespace

int32_t PMidiFilterSetup::kindBit(uint8_t status)
{
    int32_t kind = status >> 4;
    if (kind < 8)
        return -1;
    if (kind == 8)
        kind = 9; // a note-off is a note
    return kind == 15 ? 6 : kind - 9;
}

PMidiFilterSetup::PMidiFilterSetup() { controllers_.set(kAllNotesOff); }

PMidiFilterSetup::PMidiFilterSetup(const PMidiFilterSetup& other)
    : CmObject(),
      filterStates_(other.getStates()),
      channelStates_(other.getChannelStates()),
      controllers_(other.controllers_)
{
}

PMidiFilterSetup& PMidiFilterSetup::operator=(const PMidiFilterSetup& other)
{
    setStates(other.getStates());
    channelStates_.store(other.getChannelStates(), std::memory_order_relaxed);
    controllers_ = other.controllers_;
    return *this;
}

bool PMidiFilterSetup::isRecordFiltered(uint8_t status) const
{
    const int32_t bit = kindBit(status);
    return bit >= 0 && (getStates() >> bit) & 1u;
}

bool PMidiFilterSetup::isThruFiltered(uint8_t status) const
{
    const int32_t bit = kindBit(status);
    return bit >= 0 && (getStates() >> (bit + kThruShift)) & 1u;
}

bool PMidiFilterSetup::isChannelFiltered(int32_t channel) const
{
    return channel >= 0 && channel < kChannels && (getChannelStates() >> channel) & 1u;
}

void PMidiFilterSetup::setChannelFiltered(int32_t channel, bool filtered)
{
    if (channel < 0 || channel >= kChannels)
        return;
    const uint32_t bit = 1u << channel;
    const uint32_t states = filtered ? (getChannelStates() | bit) : (getChannelStates() & ~bit);
    channelStates_.store(states, std::memory_order_relaxed);
}

void PMidiFilterSetup::setControllerFiltered(int32_t controller, bool filtered)
{
    if (controller < 0 || controller >= kControllerCount)
        return;
    if (filtered)
        controllers_.set(controller);
    else
        controllers_.clear(controller);
}

bool PMidiFilterSetup::store(FAttributes& attributes)
{
    auto* controllers = new FAttributes;
    if (!controllers_.store(*controllers) || !attributes.setAttributes("Controllers", controllers)) {
        controllers->release();
        return false;
    }
    return attributes.setInt64("filterStates", getStates()) && attributes.setInt64("channelStates", getChannelStates());
}

bool PMidiFilterSetup::restore(FAttributes& attributes)
{
    uint32_t states = getStates();
    if (attributes.getUInt32("filterStates", &states))
        setStates(states);
    uint32_t channels = getChannelStates();
    if (attributes.getUInt32("channelStates", &channels))
        channelStates_.store(channels, std::memory_order_relaxed);
    if (FAttributes* controllers = attributes.getAttributes("Controllers")) {
        CmBitSet restored;
        if (restored.restore(*controllers)) {
            // The set always covers the 128 controller numbers, whatever size was stored.
            restored.setSize(kControllerCount);
            controllers_ = restored;
        }
    }
    return true;
}

bool PMidiChaseFilterSetup::isFiltered(uint8_t status) const
{
    const int32_t bit = PMidiFilterSetup::kindBit(status);
    return bit >= 0 && (getStates() >> bit) & 1u;
}

bool PMidiChaseFilterSetup::store(FAttributes& attributes) { return attributes.setInt64("chaseStates", getStates()); }

bool PMidiChaseFilterSetup::restore(FAttributes& attributes)
{
    uint32_t states = getStates();
    if (attributes.getUInt32("chaseStates", &states))
        setStates(states);
    return true;
}

// PMidiFilterSetup, what incoming MIDI is kept from recording and from MIDI thru (by kind of
// message, channel and controller), and PMidiChaseFilterSetup, the kinds of events a locate does
// not chase.
#pragma once

#include <atomic>
#include <cstdint>

#include "collect/cmbitset.h"
#include "frame/base/cmobject.h"

// Held by the MIDI setup; changed on the main thread. The tests read one flag word or one bit and
// may run on whichever thread handles MIDI.
class PMidiFilterSetup : public CmObject {
    OX_CLASS(PMidiFilterSetup, CmObject)
public:
    // Record bits 0..6 (notes, poly pressure, controllers, program changes, aftertouch, pitchbend,
    // system messages), thru bits 7..13 likewise; by default system messages are neither.
    static constexpr uint32_t kDefaultStates = 0x2040;
    static constexpr int32_t kControllerCount = 128;
    static constexpr int32_t kAllNotesOff = 123;

    PMidiFilterSetup();
    PMidiFilterSetup(const PMidiFilterSetup& other);
    PMidiFilterSetup& operator=(const PMidiFilterSetup& other);

    // A status without its channel (0x80..0xE0) or a whole system status (0xF0..0xFF); true drops it.
    bool isRecordFiltered(uint8_t status) const;
    bool isThruFiltered(uint8_t status) const;
    bool isChannelFiltered(int32_t channel) const;
    void setChannelFiltered(int32_t channel, bool filtered);
    bool isControllerFiltered(int32_t controller) const { return controllers_.test(controller); }
    void setControllerFiltered(int32_t controller, bool filtered);

    uint32_t getStates() const { return filterStates_.load(std::memory_order_relaxed); }
    void setStates(uint32_t states) { filterStates_.store(states, std::memory_order_relaxed); }
    uint32_t getChannelStates() const { return channelStates_.load(std::memory_order_relaxed); }

    // Integers "filterStates" and "channelStates", sub-attributes "Controllers"; a missing key
    // leaves its setting.
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

    // The bit of a status in the record layout: 0 notes .. 6 system messages; -1 for a data byte.
    static int32_t kindBit(uint8_t status);

private:
    std::atomic<uint32_t> filterStates_{kDefaultStates};
    std::atomic<uint32_t> channelStates_{0};
    CmBitSet controllers_{kControllerCount};
};

// Held by the MIDI setup like the filter.
class PMidiChaseFilterSetup : public CmObject {
    OX_CLASS(PMidiChaseFilterSetup, CmObject)
public:
    // Notes and system messages are not chased.
    static constexpr uint32_t kDefaultStates = 0x41;

    PMidiChaseFilterSetup() = default;
    PMidiChaseFilterSetup(const PMidiChaseFilterSetup& other) : CmObject(), chaseStates_(other.getStates()) {}
    PMidiChaseFilterSetup& operator=(const PMidiChaseFilterSetup& other)
    {
        setStates(other.getStates());
        return *this;
    }

    bool isFiltered(uint8_t status) const;
    uint32_t getStates() const { return chaseStates_.load(std::memory_order_relaxed); }
    void setStates(uint32_t states) { chaseStates_.store(states, std::memory_order_relaxed); }

    // The integer "chaseStates".
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

private:
    std::atomic<uint32_t> chaseStates_{kDefaultStates};
};

// ANEffect: a loaded effect or instrument plug-in as a node of the device tree, as far as the
// engine model asks about it: the kind of slot it is loaded into.
#pragma once

#include <cstdint>

#include "devices/pdevice.h"

// Reference-counted; owned by the slot that loaded it. Main thread.
class ANEffect : public PDeviceNode {
    OX_CLASS(ANEffect, PDeviceNode)
public:
    enum SlotType : int32_t {
        kSendSlot = 0,       // one of the four effect slots of that type
        kMasterSlot = 1,
        kInsertSlot = 2,     // a channel's insert slot
        kInstrumentSlot = 4,
    };

    explicit ANEffect(const char* name = nullptr, int32_t slotType = kInsertSlot)
        : PDeviceNode(name, nullptr), slotType_(slotType)
    {
    }

    int32_t getSlotType() const { return slotType_; }
    void setSlotType(int32_t type) { slotType_ = type; }
    // The plug-in standard's record of the loaded instance (not owned): it identifies the instance.
    void* getEffect() const { return effect_; }
    void setEffect(void* effect) { effect_ = effect; }
    // The plug-in's on/off switch.
    bool isSwitchedOn() const { return switchedOn_; }
    void setSwitchedOn(bool on) { switchedOn_ = on; }

private:
    int32_t slotType_;
    void* effect_ = nullptr;
    bool switchedOn_ = true;
};

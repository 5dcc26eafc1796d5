// PMidiEffectBase: the MIDI effect in a slot of a MIDI mixer channel (track parameters, insert,
// send, or one of the two splitters around the chain): one MIDI input, one output, and what passes
// between them. The plain effect passes everything through; "No Effect" marks an empty slot.
#pragma once

#include <cstdint>

#include "devices/pdevicenode.h"
#include "devices/pmidiport.h"
#include "frame/base/fref.h"

class PMidiChannel;
class PParamEvent;

// Reference-counted; the channel holds the effects of its slots. Made, wired and switched on the
// main thread; receive runs on whatever thread delivers MIDI and never allocates beyond the MIDI
// event pool or waits.
class PMidiEffectBase : public PDeviceNode, public PMidiReceiver {
    OX_CLASS(PMidiEffectBase, PDeviceNode)
public:
    static constexpr const char* kNoEffect = "No Effect";
    // The component category of the effects a slot can hold.
    static constexpr const char* kModuleCategory = "Midi Module Class";
    // Automation tags of effect parameters: 128 per slot, inserts 0..5 then sends 0..3.
    static constexpr int32_t kFirstEffectTag = 60000;
    static constexpr int32_t kTagsPerSlot = 128;
    static constexpr int32_t kInsertSlots = 6;
    static constexpr int32_t kSendSlots = 4;
    static constexpr int32_t kEffectTagEnd = kFirstEffectTag + kTagsPerSlot * (kInsertSlots + kSendSlots);
    // Switch tags that a parameter event sets on the owner directly.
    static constexpr int32_t kSendOnTag = 10030;
    static constexpr int32_t kInsertOnTag = 10052;

    struct EffectTag {
        bool send = false;
        int32_t index = 0;     // insert slot 0..5 or send 0..3
        int32_t parameter = 0; // position among the effect's automatable parameters
    };
    // False for a tag outside the effects' range.
    static bool decodeAutomationTag(int32_t tag, EffectTag& out);
    static int32_t makeAutomationTag(bool send, int32_t index, int32_t parameter);

    PMidiEffectBase() : PMidiEffectBase(kNoEffect, nullptr, 0, true, false) {}
    PMidiEffectBase(const char* name, PMidiChannel* channel, int32_t index, bool insert, bool send);
    // A copy has the name and place, ports of its own and no connections.
    PMidiEffectBase(const PMidiEffectBase& other);
    ~PMidiEffectBase() override;

    void setName(const char* text) override;
    bool isEmpty() const { return empty_; }
    // The owner is not retained: the channel outlives the effects it holds.
    void attach(PMidiChannel* channel, int32_t index, bool insert, bool send);
    PMidiChannel* getChannel() const { return channel_; }
    int32_t getIndex() const { return index_; }
    bool isInsert() const { return insert_; }
    bool isSend() const { return send_; }

    virtual void activate() { active_ = true; }
    virtual void deactivate() { active_ = false; }
    bool isActivated() const { return active_; }
    // Read from the owner's switches: an insert above slot 0 while the inserts are bypassed, any
    // insert of an inactive channel or one switched off, a send while the sends are bypassed or it
    // is switched off.
    bool isBypassed() const;

    virtual bool hasEditor() const { return false; }
    virtual bool openEditor(const char* title);
    virtual void closeEditor() {}

    PPort* getInput(int32_t index) const { return index == 0 ? input_.get() : nullptr; }
    PPort* getOutput(int32_t index) const { return index == 0 ? output_.get() : nullptr; }
    // The last output of a channel's chain.
    void setFinalOutput(bool on) { finalOutput_ = on; }
    bool isFinalOutput() const { return finalOutput_; }

    // A parameter event aimed at this effect: the slot switches set the owner's flag when played
    // now; an effect's own parameters are its subclass's.
    virtual void applyParameterEvent(PParamEvent* event, bool now);

    // Passes the event on, a send on its send channel.
    void receive(int32_t mode, PEvent* event) override;

protected:
    // What the effect does with one event; the plain effect sends it on.
    virtual void process(PEvent* event);
    void sendOn(PEvent* event);

private:
    FRef<PMidiInput> input_;
    FRef<PMidiOutput> output_;
    PMidiChannel* channel_ = nullptr; // not retained
    int32_t index_ = 0;
    bool insert_ = true;
    bool send_ = false;
    bool empty_ = true;
    bool active_ = false;
    bool finalOutput_ = false;
};

// PMidiChannel: the mixer channel of a MIDI track. It holds the track's mixer values (volume and pan,
// sent as control changes; mute, solo, record, monitor, MIDI channel) and the chain of MIDI effects
// the track's MIDI passes through: first splitter, track parameters, five inserts, second splitter,
// and four sends tapping the stream before or after the chain. Its views and settings window are
// made by the user interface, which installs their maker.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "devices/pmixerchannel.h"
#include "devices/pmixergroupvalue.h"
#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "frame/values/uvalueproxy.h"
#include "devices/pmidichannelvalue.h"
#include "devices/pmidieffectbase.h"

class PMidiChannelTrack;
class PParamEvent;
class TrackParaEffect;
class InputTransformer;

// Reference-counted; its track holds it (and the "Midi Mixer" device lists it as a child when there
// is one). Main thread, apart from the switches the effects read while MIDI passes (atomic bytes).
class PMidiChannel : public PMixerChannel {
    OX_CLASS(PMidiChannel, PMixerChannel)
public:
    enum Tag : int32_t {
        kVolumeTag = 1025,
        kPanTag = 1026,
        kMuteTag = 1027,
        kSoloTag = 1028,
        kEnableInsertTag = 1031,
        kPanVolumeTag = 1032,
        kMonitorTag = 4001,
        kRecordTag = 4002,
        kChannelTag = 4006,
        kInputTag = 4007,
        kOutputTag = 4008,
        kMeterMaxTag = 4010,
        kClipTag = 4013,
        kPeakTag = 4014,
        kEditTag = 4041,
        kSoloDefeatTag = 8202,
        kInsertsBypassTag = 10020,
        kSendsBypassTag = 10021,
        kTrackParametersBypassTag = 10022,
        kTrackParametersActiveTag = 10023,
        kInsertActiveTag = 10024,
        kSendActiveTag = 10025,
        kSendChoiceTag = 10026, // + send
        kSendOnTag = 10030,
        kSendOutTag = 10034,
        kSendPreTag = 10038,
        kSendEditTag = 10042,
        kInsertChoiceTag = 10046, // + slot
        kInsertOnTag = 10052,
        kInsertEditTag = 10070,
    };
    static constexpr int32_t kTableRows = 29;
    static constexpr int32_t kInsertSlots = PMidiEffectBase::kInsertSlots; // slot 0 track parameters
    static constexpr int32_t kSendSlots = PMidiEffectBase::kSendSlots;
    static constexpr const char* kMixerDeviceName = "Midi Mixer";
    // Makes a channel's views by editor kind (0 the settings window); installed by the user interface.
    using ViewMaker = CmObject* (*)(PMidiChannel* channel, int32_t kind);
    // The device node behind a port the channel's output feeds, on a MIDI channel (-1 for the
    // port's own node); installed by the MIDI interfaces.
    using TargetFinder = FNode* (*)(PPort* destination, int32_t midiChannel);
    // The transport's play time, at which user changes are recorded; installed by the transport's
    // users above the devices.
    using PlayTimeSource = double (*)();

    // A track's channel: effects, splitters and port choices made, wired and set from the track.
    // The track output is accepted for the callers' sake and not kept.
    PMidiChannel(PMidiChannelTrack* track, PPort* trackOutput);
    // An empty channel that reading completes: no track, splitters or insert and send effects. A
    // name is also the display name.
    explicit PMidiChannel(const char* name = nullptr);
    // A copy is an empty channel with the other's settings.
    PMidiChannel(const PMidiChannel& other);
    ~PMidiChannel() override;

    void setTrack(PMidiChannelTrack* track) { track_ = track; }
    PMidiChannelTrack* getTrack() const { return track_; }
    // The track's change notice: 2 it goes; else its solo, mute and MIDI channel are copied.
    void trackChanged(int32_t code);
    bool resetValues();

    PPort* getInput() override;
    PPort* getOutput() override;
    bool isActive() const override { return active_; }
    void activate();
    void deactivate();
    // The insert effects 1..5, then the sends.
    int32_t countChildren() const override;
    FNode* getChild(int32_t index) const override;
    // "Flush Track" goes to the first splitter; anything else answers 0.
    int32_t handleMessage(FMessage& message) override;
    void advancePlayer(int32_t state);
    TrackParaEffect* getTrackParameterEffect() const;
    // The device node that finally receives the channel's MIDI on the track's channel (for program
    // and patch look-ups): that of the first port the output feeds that the finder knows.
    FNode* findTargetNode();
    // Each answers the one it replaces.
    static TargetFinder setTargetFinder(TargetFinder finder);
    static PlayTimeSource setPlayTimeSource(PlayTimeSource source);
    static ViewMaker setViewMaker(ViewMaker maker);
    UStringListValue* createViewTypeList(int32_t kind) override;
    // Kind 0: the settings window, brought to the front when it is open.
    CmObject* createEditor(int32_t kind) override;
    InputTransformer* getInputTransformer() const;

    // Parameters: the table's 29 rows, then the automatable parameters of the effects.
    int32_t getParameterCount() override;
    int32_t getParameterTag(int32_t index) override;
    bool getParameterLabel(int32_t tag, CmCString& out) override;
    bool getParameterShortLabel(int32_t tag, CmCString& out) override;
    bool hasParameterFlags(int32_t tag) override;
    // Off volume becomes 100, off pan the centre.
    void initParameter(int32_t tag) override;
    CmObject* getParameter(int32_t tag) override;
    intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key) override;

    void update(CmObject* sender, int32_t code) override;
    bool applyParameterChange(UValue* value, double time) override;
    void parameterChangedHook(double time, int32_t tag, float normalized) override;
    // Whether the channel handled the event itself; false leaves it to the event's target effect.
    bool sendParameterEvent(PParamEvent* event, bool now, bool fromAutomation);

    // Skins: "meter", the slot names, the mixer channel's names, then the track parameters'.
    UValue* getValue(const char* name) override;
    // The slot views' current slot for the per-slot names.
    void setCurrentSlot(int32_t slot) { currentSlot_ = slot; }

    // Effect slots.
    void rebuildRouting();
    bool setInsertEffect(PMidiEffectBase* effect, int32_t slot);
    bool setSendEffect(PMidiEffectBase* effect, int32_t send);
    bool chooseEffect(bool insert, int32_t index, int32_t choice);
    void releaseEffects();
    void closeEffectEditors();
    void updateInsertActive();
    void updateSendActive();
    // The slot rows skins may show: none offered here.
    int32_t countSlots(bool send) const;
    bool isSlotEmpty(int32_t row, bool send) const;
    PMidiEffectBase* getInsertEffect(int32_t slot) const;
    PMidiEffectBase* getSendEffect(int32_t send) const;
    PMidiEffectBase* getSplitter(int32_t which) const { return which == 0 ? splitter1_.get() : splitter2_.get(); }

    // Read by the effects on any thread.
    bool areInsertsBypassed() const { return insertsBypassed_.load(std::memory_order_relaxed); }
    bool areSendsBypassed() const { return sendsBypassed_.load(std::memory_order_relaxed); }
    bool isInsertOn(int32_t slot) const;
    bool isSendOn(int32_t send) const;
    bool isSendPre(int32_t send) const;
    // -1 keeps each event's channel.
    int32_t getSendChannel(int32_t send) const;
    // The titles of the slots' editor windows.
    std::string insertEditorTitle(int32_t slot);
    std::string sendEditorTitle(int32_t send);
    void setInsertOnFlag(int32_t slot, bool on);
    void setSendOnFlag(int32_t send, bool on);

protected:
    bool applyMute(bool mute) override;
    bool applySolo(bool solo) override;

private:
    static const PParameterRow kRows[kTableRows];

    const PParameterRow* findRow(int32_t tag) const;
    // The effect behind an effect tag, or null.
    PMidiEffectBase* effectOfTag(int32_t tag) const;
    // The effects whose parameters follow the table: inserts 0..5, then sends.
    PMidiEffectBase* parameterEffect(int32_t position) const;
    void makeSlots();
    void makeSplitters();
    void bindSlotValues();
    // Volume or pan as a control change into the chain; nothing for the track channel -1.
    void sendControlChange(uint8_t controller, int32_t value, double time, bool now);
    void applySoloChange(UValue* value);
    bool applySlotChange(UValue* value);
    void installChosenEffect(bool insert, int32_t index);
    PMidiEffectBase* createEffect(const char* name);
    void restartEffect(PMidiEffectBase* effect);
    void notifySlotViews(bool send, int32_t row);
    UValue* getSlotValue(const char* name);

    // The values, in the order of the table's members.
    UIntValue recordEnable_{0, 1};
    UIntValue monitor_{0, 1};
    UIntValue peak_{0, 1};
    UIntValue meterMax_{0, 1};
    UIntValue clip_{0, 1};
    PMixerGroupValue volume_{-1, 127};
    UIntValue pan_{-64, 64};
    PMidiPanVolumeValue panVolume_;
    UIntValue solo_{0, 1};
    UIntValue soloDefeat_{0, 1};
    UIntValue mute_{0, 1};
    UIntValue edit_{0, 1};
    UIntValue insertsBypass_{0, 1};
    UIntValue sendsBypass_{0, 1};
    UIntValue tparamsBypass_{0, 1};
    UIntValue tparamsActive_{0, 1};
    UIntValue insertActive_{0, 1};
    UIntValue sendActive_{0, 1};
    UValueProxy output_;
    UValueProxy input_;
    PMidiChannelValue channel_;
    UIntValue enableInsert_{0, 1};

    PEffectListValue insertChoice_[kInsertSlots];
    UIntValue insertOnValue_[kInsertSlots];
    UIntValue insertEdit_[kInsertSlots];
    PEffectListValue sendChoice_[kSendSlots];
    UIntValue sendOnValue_[kSendSlots];
    UValueProxy sendOut_[kSendSlots];
    UIntValue sendPreValue_[kSendSlots];
    UIntValue sendEdit_[kSendSlots];
    PMidiChannelValue sendChannel_[kSendSlots];

    std::atomic<bool> insertOn_[kInsertSlots] = {};
    std::atomic<bool> sendOn_[kSendSlots] = {};
    std::atomic<bool> sendPre_[kSendSlots] = {};
    std::atomic<bool> insertsBypassed_{false};
    std::atomic<bool> sendsBypassed_{false};

    FRef<PMidiEffectBase> splitter1_;
    FRef<PMidiEffectBase> splitter2_;
    // Slot 0 track parameters, 1..5 inserts, 6..9 sends, 10 the input transformer.
    FRef<PMidiEffectBase> effects_[kInsertSlots + kSendSlots + 1];

    int32_t currentSlot_ = -1;
    PMidiChannelTrack* track_ = nullptr; // not owned: the track owns the channel
    bool active_ = false;
};

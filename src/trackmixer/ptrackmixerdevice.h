// PTrackMixerDevice: the one track mixer of the studio. It shows the channels of the audio mixer and
// the MIDI mixer side by side in one list ordered by channel ID, mirrors their selection and their
// program-wide switches, keeps the view settings of its windows in attribute sets (set 0 is its
// saved state) and the stored view settings, the view sets, in the preset list "Track Mixer".
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pmixerdevice.h"
#include "frame/gui/skinned/upresetlistvalue.h"
#include "frame/values/uvalue.h"

class FPresetList;
class PMixerChannel;
class PTrackMixerAttributesSet;

// Reference-counted; made once at start-up and held by the studio. The attached devices are not
// retained: each tells the track mixer with code 2 before it goes. Main thread.
class PTrackMixerDevice : public PMixerDevice {
    OX_CLASS(PTrackMixerDevice, PMixerDevice)
public:
    static constexpr const char* kPanelName = "Mixer";
    static constexpr const char* kViewSetListName = "Track Mixer";
    // Editor kinds: the window (the control strip before activation), the control strip alone, and
    // the skin's header view.
    static constexpr int32_t kWindowEditor = 0;
    static constexpr int32_t kControlStripEditor = 1002;
    static constexpr int32_t kHeaderEditor = 1003;

    PTrackMixerDevice();
    // A copy attaches nothing and has no attribute sets; it shares the view-set list.
    PTrackMixerDevice(const PTrackMixerDevice& other);
    PTrackMixerDevice& operator=(const PTrackMixerDevice&) = delete;
    ~PTrackMixerDevice() override;

    // The program-wide track mixer; none before it is made.
    static PTrackMixerDevice* getInstance();
    // The panel's maker: the device's editor of kind 0.
    static CmObject* createPanel(void* device);

    // Set 0 or 1 while active; null otherwise.
    PTrackMixerAttributesSet* getAttributesSet(int32_t index) const;
    bool attachDevice(PMixerDevice* device);
    bool detachDevice(PMixerDevice* device);
    int32_t countAttachedDevices() const { return int32_t(devices_.size()); }
    PMixerDevice* getAttachedDevice(int32_t index) const;
    // After every channel with a smaller or equal ID; announces a change. Always true.
    bool insertChannelOrdered(PMixerChannel* channel);
    void rebuildChannels();

    FPresetList* getViewSets() const { return viewSets_; }
    UPresetHandler* getSnapshotHandler() { return &snapshots_; }
    // A view set's stored form: the object's archive in a memory stream (one reference for the caller).
    static CmObject* storeViewSnapshot(CmObject* object);
    static bool restoreViewSnapshot(CmObject* object, CmObject* snapshot);

    void update(CmObject* sender, int32_t code) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    CmObject* getParameter(int32_t tag) override;
    CmObject* createEditor(int32_t kind) override;
    UValue* getValue(const char* name) override;
    bool hasFlag(const char*) override { return false; }

    bool openPorts() override;
    bool closePorts() override;
    int32_t getChannelCount() override { return int32_t(channels_.size()); }
    PChannel* getChannel(int32_t index) override;
    int32_t getChannelIndex(PChannel* channel) override;
    bool addChannel(PChannel*) override { return true; }
    bool insertChannel(PChannel*, int32_t) override { return true; }
    bool removeChannel(PChannel*) override { return true; }

    void setWindow(PMixerWindowLink* window) override;
    void selectChannel(PMixerChannel* channel) override;

    UValue* getAllInsertsBypass() { return &allInsertsBypass_; }
    UValue* getAllSendsBypass() { return &allSendsBypass_; }
    UValue* getAllEQBypass() { return &allEQBypass_; }

private:
    class Snapshots : public UPresetHandler {
    public:
        CmObject* createPresetObject(CmObject* target) override { return storeViewSnapshot(target); }
        void applyPresetObject(CmObject* target, CmObject* object) override { (void)restoreViewSnapshot(target, object); }
    };

    bool isAttached(const CmObject* object) const;
    // The attached devices' values whose changes are mirrored here.
    static std::vector<UValue*> mirroredValues(PMixerDevice* device);
    void mirrorSwitch(UValue* value);
    void followSelection(UValue* value);
    void forwardToSelectedDevice(UValue* value);
    PMixerDevice* deviceOfSelected();
    void releaseAttributeSets();

    Snapshots snapshots_;
    std::vector<PMixerChannel*> channels_; // merged; owned by the attached devices
    std::vector<PMixerDevice*> devices_;   // attached, in attach order; not retained
    PTrackMixerAttributesSet* sets_[2] = {nullptr, nullptr};
    FPresetList* viewSets_ = nullptr; // one user's reference (retainList)
    UValue allInsertsBypass_;
    UValue allSendsBypass_;
    UValue allEQBypass_;
};

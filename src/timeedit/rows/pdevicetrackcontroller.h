// PDeviceTrackController: the controller of a device track: the skin delegate of its row controls
// and inspector, and the maker of its row, controls and inspector views.
#pragma once

#include "engine/mevent.h"
#include "engine/meventcontroller.h"
#include "engine/mtrackevent.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

class MDeviceTrackEvent;
class PDevice;

// Reference-counted; held by the track's "Ctrl" attribute while views bind it. Main thread.
class PDeviceTrackController : public MEventController {
    OX_CLASS(PDeviceTrackController, MEventController)
public:
    static constexpr uint32_t kNewAutomationId = mFourCC("NewA");

    explicit PDeviceTrackController(MDeviceTrackEvent* track = nullptr);
    // A fresh controller of the same event, without values and following nothing.
    PDeviceTrackController(const PDeviceTrackController& other) : MEventController(other) {}
    PDeviceTrackController& operator=(const PDeviceTrackController&) = delete;
    ~PDeviceTrackController() override;

    static bool registerComponents();
    static CmObject* createTrackView(CmObject* track, void* context);
    static CmObject* createTrackControls(CmObject* track, void* context);
    static CmObject* createInspector(CmObject* track, void* context);
    // The device behind the track's channel; none while disconnected.
    static PDevice* findDevice(MDeviceTrackEvent* track);

    void setAutomationTrack(MTrackEvent* track);
    MTrackEvent* getAutomationTrack() const;

    void update(CmObject* sender, int32_t code) override;
    // "SetAutomationTrack" with "Track"; others as every controller.
    int32_t handleMessage(FMessage& message) override;
    // Right after a switch of the shown automation track the controller outlives the last release.
    void releaseDelegate() override;
    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;

private:
    MDeviceTrackEvent* track() const;
    PDevice* device() const;
    USkinDelegate* deviceDelegate() const;

    FRef<UStringValue> name_;
    FRef<UValue> timeType_;
    FRef<UValue> showAutomation_;
    MEventController* automation_ = nullptr; // one delegate reference
    FRef<MTrackEvent> automationTrack_;      // the track shown, also when it has no controller
    CmObject* followedNode_ = nullptr;        // the event's node, followed
    FRef<CmObject> followedAutomation_;       // the automation node, followed once shown (held: the
                                              // track lets it go before its attributes)
};

// PFolderTrackController: the controller of a folder track: it passes renaming, record enable,
// solo, mute, lock and monitor on to the folder's tracks, opens and closes the folder, and builds
// the folder's inspector.
#pragma once

#include <vector>

#include "engine/mevent.h"
#include "engine/meventcontroller.h"
#include "frame/base/fref.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

class MFolderTrack;
class MTrackEvent;
class PInspectorInfoView;

// Reference-counted; held by the folder's "Ctrl" attribute while views bind it. Main thread.
class PFolderTrackController : public MEventController {
    OX_CLASS(PFolderTrackController, MEventController)
public:
    // Tags of the values (0: the value has no tag of its own).
    static constexpr int32_t kNameTag = 1024;
    static constexpr int32_t kMuteTag = 1027;
    static constexpr int32_t kSoloTag = 1028;
    static constexpr int32_t kRecordTag = 4021;
    static constexpr int32_t kTimeTypeTag = 4027;
    // The folder's track state bit that keeps its lock as it is.
    static constexpr uint32_t kLockFixed = 0x10;
    static constexpr uint32_t kDeviceFolderId = mFourCC("DevF");

    explicit PFolderTrackController(MFolderTrack* folder = nullptr);
    // A fresh controller of the same event, without values and following nothing.
    PFolderTrackController(const PFolderTrackController& other) : MEventController(other) {}
    PFolderTrackController& operator=(const PFolderTrackController&) = delete;
    ~PFolderTrackController() override;

    static bool registerComponents();
    static CmObject* createInspector(CmObject* folder, void* context);

    void update(CmObject* sender, int32_t code) override;
    // Message 2000 with an "Action": "Solo", "Mute" and "Record Enable" toggle their value.
    int32_t handleMessage(FMessage& message) override;
    void resetState(CmObject* parentView) override;
    UValue* getValue(const char* name) override;
    bool hasFlag(const char* name) override;
    UView* createView(UIViewTemplate* description, void* context) override;

private:
    MFolderTrack* folder() const;
    bool isDeviceFolder() const;
    void takeName();
    // The folder's direct tracks in the order of its node.
    std::vector<MTrackEvent*> children() const;
    // Each child whose controller answers a value of the name, with that value.
    template <typename Visit> void forEachChildValue(const char* name, Visit visit);
    void rename();
    void passMute();
    void passLock();
    void passOpen();
    void showSelectedTrack();

    FRef<UStringValue> name_;
    FRef<UValue> solo_;
    FRef<UValue> mute_;
    FRef<UValue> locked_;
    FRef<UValue> recordEnable_;
    FRef<UValue> open_;
    FRef<UValue> timeType_;
    FRef<UValue> monitor_;
    UView* treeView_ = nullptr;               // in the inspector's hierarchy; only remembered
    PInspectorInfoView* subInspector_ = nullptr; // in the inspector's hierarchy; only remembered
    FRef<CmObject> followedNode_; // held: the folder lets its node go before its attributes
};

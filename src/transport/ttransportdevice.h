// TTransportDevice: the user's side of the global transport: the studio device that owns the
// transport's value objects, turns the user's changes of them into transport requests, follows the
// transport back into them, executes the "Transport" commands and keeps the transport's settings.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "devices/pdevice.h"
#include "frame/base/fref.h"
#include "transport/tintvalue.h"
#include "transport/tmarkerdevice.h"
#include "transport/tprerollvalue.h"
#include "transport/transportdevice.h"
#include "transport/tsignaturevalue.h"
#include "transport/ttempovalue.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"

class FDefaults;
class FMessage;
class TGTransport;
class TTransport;

// What the device needs of the layers above it (windows, menus, keys, commands). The program
// installs one; without it the device still follows and drives the transport, and what needs the
// user interface does nothing. Not owned; main thread.
class TTransportDeviceHost {
public:
    virtual ~TTransportDeviceHost() = default;
    // Activation: become an idle listener and a command handler; deactivation leaves both.
    virtual void attach(CmObject* device) = 0;
    virtual void detach(CmObject* device) = 0;
    // The modifier keys held now (1 Shift, 2 Alt, 4 Ctrl).
    virtual int32_t getModifiers() = 0;
    // Runs the message loop while the key of the packed code is held; true when it was held and
    // has been released, false when it was already up.
    virtual bool waitWhileKeyHeld(int32_t packedKey) = 0;
    // The transport panel: is it open, open or close it, hand it an input request.
    virtual bool isPanelOpen() = 0;
    virtual void togglePanel() = 0;
    virtual void passToPanel(FMessage& message) = 0;
    // Sets the check mark of the menu items of the tag whose command is the name (or none).
    virtual void setMenuCheck(int32_t tag, const char* name, bool checked) = 0;
    // Executes a command of the command manager.
    virtual void executeCommand(const char* category, const char* name) = 0;
    // Opens a setup dialog: "Sync Setup" or "Metronome Setup".
    virtual void openSetup(const char* name) = 0;
};

// Exactly one exists; made at start-up and registered with the studio, which holds it. Main
// thread only (other threads post "DisplayMessage"). Every value is an owned member bound to the
// device as its target; locate clients, companions and the host are borrowed and remove themselves
// before they go.
class TTransportDevice : public PDevice, public TransportDevice {
    OX_CLASS(TTransportDevice, PDevice)
public:
    static constexpr int32_t kParameterCount = 43;
    static constexpr uint32_t kStoredTag = 0x54320000;
    static constexpr double kHoldSeconds = 2.0;
    static constexpr double kWindSpeed = 4.0;
    static constexpr double kDefaultMaximumSeconds = 1800.0;
    // Tags of the parameters.
    enum Tag : int32_t {
        kMarkerWindow = 0, kReturnToZero = 1, kGotoEnd = 2,
        kSetButton = 1000, kToButton = 1012, kMarkerButton = 1500,
        kStart = 4017, kStop = 4018, kForward = 4019, kRewind = 4020, kRecord = 4021,
        kPunchIn = 4022, kPunchOut = 4023, kCycle = 4024, kTime = 4025, kDisplayTime = 4026,
        kTimeFormat = 4027, kTempo = 4028, kSignature = 4029, kPunchInTime = 4030, kPunchOutTime = 4031,
        kCycleLeftTime = 4032, kCycleRightTime = 4033, kPreRoll = 4034, kPostRoll = 4035,
        kSyncActive = 4036, kEditMode = 4038, kUsePrePost = 4039, kNudgeUp = 4096, kNudgeDown = 4097,
        kMessage = 4098, kMetronomeOn = 4099, kMasterOn = 4100, kRecordMode = 4101,
        kCycleRecordMode = 4102, kRecordFromLeftLocator = 4103, kMidiInActivity = 4104,
        kMidiOutActivity = 4105, kPanel = 5017,
    };

    // Becomes the global transport device.
    TTransportDevice();
    // Member-wise: the copy's values are its own, bound to the copy; it is not the global device.
    TTransportDevice(const TTransportDevice& other);
    ~TTransportDevice() override;

    static TTransportDevice* get();
    static void setHost(TTransportDeviceHost* host);
    static TTransportDeviceHost* getHost();

    // The three preferences of the page "Transport" (their variables hold the defaults).
    static bool& returnToStartOnStop();
    static bool& deactivatePunchInOnStop();
    static bool& stopAfterAutoPunchOut();
    // The settings section "Transport" (made when missing), or null when there is no store.
    static FDefaults* getSettings();

    // ---- Parameters ----
    CmObject* getParameter(int32_t tag) override;
    TValue* getValueOfName(const char* name);
    int32_t countParameters() const { return kParameterCount; }
    int32_t getParameterTag(int32_t index) override;
    const char* getParameterName(int32_t index) const;
    // Tag 4027 sets the time format from an index, then reacts to it; other tags set the value.
    void setParameterValue(int32_t tag, int32_t value) override;

    // ---- Transport ----
    bool start();
    bool stop();
    bool isRunning() const { return running_; }
    bool isStopped() const override { return !running_; }
    bool isRecording() const { return recording_; }
    bool isCountingIn() const { return countingIn_; }
    bool isWinding() const { return windingForward_ || windingBackward_; }
    void locateTo(const TTime& time) override;
    void setRunningTimeDeferred(const TTime& time) override;
    TTime getPositionTime() const override;
    TTime getRunningTime() const;
    TTime getLeftLocator() const override;
    TTime getRightLocator() const override;
    TTime getPreRollTime() const override { return preRoll_->getTime(); }
    TTime getPostRollTime() const override { return postRoll_->getTime(); }
    void setMaximumTime(const TTime& time) override;
    void setLocators(const TTime& left, const TTime& right, int32_t andPlay) override;
    bool setLocatorAndReport(int32_t tag, const TTime& time) override;
    bool isRecordOn() const { return record_->isOn(); }
    bool isCycleOn() const { return cycle_->isOn(); }
    bool isEditMode() const override { return editMode_->isOn(); }
    bool isUsePrePost() const override { return usePrePost_->isOn(); }
    void setCycle(bool on) { cycle_->setUserValue(on ? 1 : 0); }
    int32_t getRecordMode() const { return recordMode_->getValue(); }
    int32_t getCycleRecordMode() const { return cycleRecordMode_->getValue(); }
    bool isReturnToStartOnStop() const { return returnToStartOnStop(); }
    // Any thread (the MIDI drivers' own): the meters show the highest level on the next idle step.
    void noteMidiInActivity(int32_t level);
    void noteMidiOutActivity(int32_t level);
    void addLocateClient(CmObject* client);
    void removeLocateClient(CmObject* client);
    // Posts "DisplayMessage" with a copy of the text to the device; any thread.
    void postDisplayMessage(const char* text);

    // ---- Companions ----
    void setPrecountClient(CmObject* device);
    void setSyncSource(CmObject* device);
    void setMachineControl(CmObject* device);
    void setClockSource(CmObject* source);
    // Null gives back the global transport's own control.
    void setTransportControl(TTransport* control);
    TTransport* getTransportControl() const { return transportControl_; }
    void setMarkerDevice(TMarkerDevice* device) override;
    TMarkerDevice* getMarkerDevice() const { return markerDevice_.get(); }
    void applySyncSetup();
    void activateMetronome(bool on);
    void activateSync(bool on);

    // ---- Reactions ----
    // A value reports a user change (code 1); the global transport's change 1 resynchronises.
    void update(CmObject* sender, int32_t code) override;
    void handleValueChange(TValue* value);
    void syncButtons();
    void startCountIn();
    void stopCountIn();
    void computeCountInStart(TTime& time) const;
    void updateRecording();

    // The idle step (1000), "Locate", "DisplayMessage", "SyncSetupChange", "UpdateValue" and the
    // "Transport" actions (2000 execute, 2001 enable query).
    int32_t handleMessage(FMessage& message) override;
    int32_t idle();

    // ---- Lifecycle ----
    bool activate();
    bool deactivate();
    bool isActive() const override { return active_; }
    void storeSettings() override;
    // The studio's start-up and shut-down of its devices.
    bool openPorts() override { return activate(); }
    bool closePorts() override
    {
        (void)deactivate();
        return true;
    }
    // The project's and the studio's device state: the tag, then the stored values; reading
    // applies nothing unless all of it was read.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    // The values by name, for tests and views.
    TIntValue& startValue() { return *start_; }
    TIntValue& stopValue() { return *stop_; }
    TIntValue& recordValue() { return *record_; }
    TIntValue& cycleValue() { return *cycle_; }
    TIntValue& rewindValue() { return *rewind_; }
    TIntValue& forwardValue() { return *forward_; }
    TIntValue& punchInValue() { return *punchIn_; }
    TIntValue& punchOutValue() { return *punchOut_; }
    TIntValue& metronomeValue() { return *metronomeOn_; }
    TIntValue& syncValue() { return *syncActive_; }
    TIntValue& usePrePostValue() { return *usePrePost_; }
    TIntValue& recordFromLeftValue() { return *recordFromLeftLocator_; }
    TIntValue& midiInValue() { return *midiInActivity_; }
    TTimeValue& timeValue() { return *time_; }
    TTimeValue& displayTimeValue() { return *displayTime_; }
    TTimeDomainValue& timeFormatValue() { return *timeFormat_; }
    TStringValue& messageValue() { return *message_; }
    TPrerollValue& preRollValue() { return *preRoll_; }
    double getHoldUntil() const { return holdUntil_; }

private:
    struct Row {
        int32_t tag;
        const char* name;
        TValue* value;
    };
    void build();
    void bindAll();
    TGTransport* transport() const;
    bool requestedToRun() const;
    double clockTime() const;
    int32_t modifiers() const;
    void markModified() { modified_ = true; }
    void sendTo(CmObject* receiver, const char* name) const;
    int32_t handleAction(FMessage& message, bool query);
    int32_t executeCommand(FMessage& message, const CmCString& name);
    int32_t queryCommand(const CmCString& name);
    void wind(TIntValue& value, FMessage& message);
    void press(TIntValue& value) { value.setUserValue(1); }
    void toggle(TIntValue& value) { value.setUserValue(value.isOn() ? 0 : 1); }
    void transportStart();
    void transportStop();
    void transportLocate(const TTime& time);
    void reactStart();
    void reactStop();
    void reactWind(bool backward);
    void reactRecord();
    void reactNudge(bool up);
    void reactMarker(int32_t tag);
    void resync();
    void followStartPositionHold(bool requirePassed);
    void updateTempoAndSignature(double seconds);
    void bindMarkerValues();

    FRef<TMarkerDevice> markerDevice_;
    TIntValue* start_;
    TIntValue* stop_;
    TIntValue* forward_;
    TIntValue* rewind_;
    TIntValue* record_;
    TIntValue* punchIn_;
    TIntValue* punchOut_;
    TIntValue* cycle_;
    TIntValue* syncActive_;
    TIntValue* nudgeUp_;
    TIntValue* nudgeDown_;
    TStringValue* message_;
    TIntValue* recordFromLeftLocator_;
    TIntValue* midiInActivity_;
    TIntValue* midiOutActivity_;
    std::atomic<int32_t> pendingMidiIn_{0};
    std::atomic<int32_t> pendingMidiOut_{0};
    TStringListValue* recordMode_;
    TStringListValue* cycleRecordMode_;
    TIntValue* editMode_;
    TIntValue* usePrePost_;
    TIntValue* metronomeOn_;
    TIntValue* masterOn_;
    TIntValue* setButtons_[12];
    TIntValue* toButtons_[12];
    TIntValue* markerButtons_[8];
    TIntValue* markerWindow_;
    TIntValue* returnToZero_;
    TIntValue* gotoEnd_;
    TTimeDomainValue* timeFormat_;
    TTimeValue* time_;
    TTimeValue* cycleLeftTime_;
    TTimeValue* cycleRightTime_;
    TTimeValue* punchInTime_;
    TTimeValue* punchOutTime_;
    TPrerollValue* preRoll_;
    TPrerollValue* postRoll_;
    TTempoValue* tempo_;
    TSignatureValue* signature_;
    bool running_ = false;
    bool recording_ = false;
    bool windingForward_ = false;
    bool windingBackward_ = false;
    bool countingIn_ = false;
    TTimeValue* displayTime_;
    double lastShownSeconds_ = 0.0;
    double holdUntil_ = 0.0;
    double windStartPosition_ = 0.0;
    double windStartClock_ = 0.0;
    double windSpeed_ = kWindSpeed;
    TTime startPosition_;
    std::vector<CmObject*> locateClients_; // not owned
    CmObject* precountClient_ = nullptr;   // not owned
    CmObject* syncSource_ = nullptr;       // not owned
    CmObject* clockSource_ = nullptr;      // not owned
    CmObject* machineControl_ = nullptr;   // not owned
    TTransport* transportControl_ = nullptr; // not owned
    bool active_ = false;
    bool modified_ = false;
    std::vector<Row> rows_;
};

// PStudio: the one root of the device layer: the registry of devices in registration order with
// their flags, their opening, closing, suspending and resuming, the setup of which devices exist, the
// devices' state in a project, the port registry with the connection records, device panels, the
// solo and mute handling of tracks and channels, and named objects that devices publish.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devices/pportaddress.h"
#include "devices/pstudiowindows.h"
#include "frame/base/gmodel.h"

class CmObject;
class FArchive;
class FMessage;
class FNode;
class FStream;
class PConnection;
class PDevice;
class PDeviceDescription;
class PDeviceTree;
class PPort;
class PSoloMuteState;
class PStudioSetup;
class UValue;

// One instance for the process (getInstance); main thread, no lock. The studio holds one reference
// to each registered device; the records of its lists are its own.
class PStudio : public GModel {
    OX_ABSTRACT_CLASS(PStudio, GModel)
public:
    // Change codes announced to the studio's dependents, and told to the port listeners.
    static constexpr int32_t kDevicesChanged = 102;
    static constexpr int32_t kPanelsChanged = 103;
    static constexpr int32_t kPortsChanged = 104;
    // Menu commands 0x12000 + index show the studio's panels.
    static constexpr int32_t kPanelCommand = 0x12000;
    static constexpr int32_t kSetupEditor = 100;

    static PStudio& getInstance();
    PStudio(const PStudio&) = delete;
    PStudio& operator=(const PStudio&) = delete;
    ~PStudio() override;

    // ---- Device registry ----
    // Takes the caller's reference; the device gets a name no registered device has ("Synth",
    // "Synth 2", ...), becomes a child of the device tree's root and, while the studio is active,
    // opens its ports. Announces 102.
    bool addDevice(PDevice* device, uint32_t flags = 0);
    // A fixed device is refused with an alert (false). A device the studio does not hold answers
    // false and is left alone. Otherwise closes it while active, releases it and announces 102.
    bool removeDevice(PDevice* device);
    PDevice* findDevice(const char* name) const;
    PDevice* findDeviceOfClass(const char* className) const;
    uint32_t getDeviceFlags(const PDevice* device) const;
    int32_t countDevices() const { return int32_t(devices_.size()); }
    PDevice* getDeviceAt(int32_t index) const;
    PDeviceTree* getDeviceTree() const { return deviceTree_; }
    // Reads a node reference and finds the node under the device tree's root; null when none.
    FNode* resolveDeviceReference(FStream& stream);

    // ---- Lifecycle ----
    // Opens every device in registration order (status hears each name first), then tells each its
    // ports changed; once only.
    bool activate(const std::function<void(const char* name)>& status = {});
    // Closes every device in reverse order; nothing unless active.
    bool deactivate();
    // The devices must be quiet (a document was deactivated, or the program lost its activation when
    // the flag is set) and may go on again. Each device hears once per pair.
    bool suspendDevices(bool byApplication);
    bool resumeDevices(bool byApplication);
    bool resetDevices();
    // Shut-down: empties every list and releases the devices, last registered first.
    bool removeAll();
    bool isActive() const { return active_; }
    bool isSuspended() const { return suspended_; }
    // False when any device keeps the program from quitting.
    bool canQuit() const;

    // ---- Setup ----
    // Start-up: unless the modifiers are Shift alone, applies the setup stored under
    // "Studio"/"DeviceList". False when none was applied.
    bool restoreSetup(int32_t modifiers);
    // Replaces every device that is neither fixed nor left out of the setup by new instances of the
    // setup's classes ("Device Class" components); names no component offers are taken out of it.
    bool applySetup(PStudioSetup& setup);
    // Each device stores its settings; then the setup of the devices now registered is stored.
    bool storeSetup();

    // ---- A project's devices ----
    // A count, then per project device its name (with terminator) and a block of its own state in
    // reversed byte order. Reading passes over names it does not hold and answers false for damaged
    // data; the device whose block is damaged keeps its state. The earlier layout (names without
    // terminator, every device) is read too.
    [[nodiscard]] bool writeProjectDevices(FArchive& archive);
    [[nodiscard]] bool readProjectDevices(FArchive& archive);
    void refreshProjectDevices();
    void finishProjectLoad();
    bool isLoadingProjectDevices() const { return loadingProjectDevices_; }
    bool isModified() const override;
    void clearModified() override;

    // ---- Settings and shared objects ----
    static bool setSettingObject(const char* section, const char* key, CmObject* object);
    static CmObject* getSettingObject(const char* section, const char* key, const char* className = nullptr);
    static bool setSettingValue(const char* section, const char* key, int32_t value);
    // False when the key has no value; out is then left as it was.
    static bool getSettingValue(const char* section, const char* key, int32_t& out);
    // The first object stored under a name stays; the studio holds a reference to each.
    void setNamedObject(CmObject* object, const char* name);
    CmObject* getNamedObject(const char* name) const;

    // ---- Ports and connections ----
    bool registerPort(PPort* port);
    bool unregisterPort(PPort* port);
    int32_t countRegisteredPorts() const { return int32_t(ports_.size()); }
    // 1-based; null outside the registry.
    PPort* getPortAt(int32_t number) const;
    bool containsPort(const PPort* port) const;
    // Device kinds of a MIDI port's owner: 0x01 instruments, 0x02 MIDI interfaces, 0x04 MIDI
    // parameter devices, 0x08 drum-map devices, 0x10 synth devices, 0x20 link MIDI devices.
    static bool isPortOfKind(const PPort* port, int32_t mask);
    // The listed ports of a direction that support the type, are not hidden and whose owner is of
    // no kind in the mask (drum-map devices are never listed). n counts from 1.
    PPort* findPort(int32_t n, bool wantInput, const char* typeName, int32_t mask) const;
    int32_t countPorts(bool wantInput, const char* typeName, int32_t mask) const;
    int32_t getPortNumber(const PPort* port, const char* typeName, int32_t mask) const;
    // The first peer of the port that is registered; null when none.
    PPort* getConnectedPort(PPort* port) const;
    void setDefaultOutputPort(PPort* port) { defaultOutput_ = port; }
    PPort* getDefaultOutputPort() const { return defaultOutput_; }
    void setDefaultInputPort(PPort* port) { defaultInput_ = port; }
    PPort* getDefaultInputPort() const { return defaultInput_; }
    // Objects told (update with the studio and 104) when the port registry changes; not retained.
    void addPortListener(CmObject* listener);
    void removePortListener(CmObject* listener);
    void notifyPortValues(int32_t code);

    // Keeps a record of the port's wish and resolves it now and whenever a port registers; true
    // once the record is kept.
    bool connect(PPort* port, const PPortAddress& address);
    // Drops the port's record of that device and port name and disconnects it; false without one.
    bool disconnect(PPort* port, const PPortAddress& address);
    void resolveConnections();
    int32_t countConnections() const { return int32_t(connections_.size()); }
    PConnection* getConnectionAt(int32_t index) const;
    // Renames keeping the records: the device's records follow its new (unique) name, the port's
    // records follow the port's new name.
    void renameDevice(PDevice* device, const char* name);
    void renamePort(PPort* port, const char* name);

    // ---- Panels (kept by the user interface; without it there are none) ----
    static void setWindows(PStudioWindows* windows);
    static PStudioWindows* getWindows();
    bool registerPanel(const char* name, PStudioWindows::PanelCreator create, void* userData);
    bool unregisterPanel(const char* name, PStudioWindows::PanelCreator create);
    int32_t countPanels() const;
    bool getPanelName(int32_t index, CmCString& name) const;
    CmObject* showPanel(int32_t index);
    CmObject* showPanelByName(const char* name);
    void showPanelStrip();

    // Kind 100: a new Device Setup dialog, or null while one is open.
    CmObject* createEditor(int32_t kind) override;
    // Panel menu commands (1002 with "Tag"), "Devices" actions (2000 with "Action") and "Broadcast".
    int32_t handleMessage(FMessage& message) override;
    // While active, changes are passed on to every device.
    void update(CmObject* sender, int32_t code) override;

    // ---- Solo and mute (clients not owned; their owners remove them before they go) ----
    // Tags of the studio's two values that mixers show: true while any client is muted, and while
    // any solo is on. A user change of either ends every mute or every solo.
    static constexpr int32_t kMuteValueTag = 0x12001;
    static constexpr int32_t kSoloValueTag = 0x12002;
    // A client that arrives soloed or muted is switched through the handling; one that arrives
    // during a solo is muted, unless the project's devices are being read. A removed client keeps
    // its own solo setting for a later registration.
    void addSoloMuteClient(PSoloMuteState* client);
    void removeSoloMuteClient(PSoloMuteState* client);
    // The user's solo switch: exclusive (every other solo ends first) with Ctrl held, or in solo
    // mode 1 without Shift.
    void setSolo(PSoloMuteState* client, bool on);
    // The user's mute switch; during a solo it takes the client out of the solo or puts it in.
    void setMute(PSoloMuteState* client, bool on);
    // A solo-safe client is never muted by the solo of others.
    void setSoloSafe(PSoloMuteState* client, bool on);
    // The propagation steps, also taken along link groups, followers and parents.
    void setSoloState(PSoloMuteState* client, bool on);
    void applySolo(PSoloMuteState* client, bool on);
    // While any client is soloed, every other client that is not solo safe is muted; without a
    // solo each returns to the mute the user set.
    void updateMutes();
    void clearSolo();
    void clearMute();
    // After a project load: the loaded flags are switched through the handling again.
    void reapplySoloMute();
    // Each refreshed from the state and bound to the studio with its tag.
    UValue* updateSoloValue();
    UValue* updateMuteValue();
    bool isSoloActive() const { return soloCount_ != 0; }
    bool isAnyMuted() const;
    int32_t countSoloMuteClients() const { return int32_t(soloClients_.size()); }
    PSoloMuteState* getSoloMuteClient(int32_t index) const;
    void setSoloMode(int32_t mode) { soloMode_ = mode; }
    int32_t getSoloMode() const { return soloMode_; }

protected:
    PStudio();

private:
    PDeviceDescription* findEntry(const PDevice* device) const;
    std::string uniqueName(const char* name, const PDevice* except) const;
    template <class Hook>
    void walkDevices(Hook hook);
    void resolveConnectionsTo(PPort* port);
    // A user change of the solo or mute value; false for any other sender.
    bool handleSoloMuteValue(CmObject* sender, int32_t code);
    void releaseSoloMuteValues();

    std::vector<PDeviceDescription*> devices_; // owned entries, registration order
    std::vector<PPort*> ports_;                // registered; not retained
    std::vector<CmObject*> portListeners_;     // not retained
    std::vector<PConnection*> connections_;    // owned, creation order
    std::map<std::string, CmObject*> namedObjects_; // retained
    std::vector<PSoloMuteState*> soloClients_; // in order of registration, not owned
    PDeviceTree* deviceTree_ = nullptr;        // one reference
    PPort* defaultOutput_ = nullptr;
    PPort* defaultInput_ = nullptr;
    int32_t soloCount_ = 0;
    int32_t soloMode_ = 0;
    PSoloMuteState* currentSoloClient_ = nullptr; // while setSolo runs
    UValue* soloValue_ = nullptr;                 // owned; controls may hold it longer
    UValue* muteValue_ = nullptr;
    bool loadingProjectDevices_ = false;
    bool active_ = false;
    bool suspended_ = false;
};

// The name of a standard parameter tag ("pan" for 1026); empty for any other tag.
const char* getStandardTagName(int32_t tag);

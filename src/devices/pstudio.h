// PStudio: the program-wide studio: the registered devices, the port connections made to
// addresses, and the solo and mute handling over the registered solo and mute clients.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devices/pportaddress.h"

class FMemoryStream;
class FNodeID;
class FStream;
class PDevice;
class PDeviceNode;
class PPort;
class PSoloMuteState;

// One instance for the process (getInstance); main thread. Holds one reference to each device.
class PStudio {
public:
    static PStudio& getInstance();
    PStudio() = default;
    PStudio(const PStudio&) = delete;
    PStudio& operator=(const PStudio&) = delete;
    ~PStudio();

    // Registers a device (the studio takes the caller's reference); removing releases it.
    void addDevice(PDevice* device);
    bool removeDevice(PDevice* device);
    // The device with that name, or none.
    PDevice* findDevice(const char* name) const;
    // The registered devices in order of registration.
    int32_t countDevices() const { return int32_t(devices_.size()); }
    PDevice* getDevice(int32_t index) const
    {
        return index >= 0 && index < countDevices() ? devices_[size_t(index)] : nullptr;
    }
    // Connects the port to the port the address names (an input to the device's output of that
    // name, an output to its input) and keeps the connection; false when nothing answers.
    bool connect(PPort* port, const PPortAddress& address);
    // Drops the connection of the port to the address with the same device and port names.
    bool disconnect(PPort* port, const PPortAddress& address);
    // The first peer of the port that is registered with the studio; none when there is none.
    PPort* findFlaggedPeer(PPort* port) const;

    // The registry of ports that the studio offers for connections (in order of registration):
    // registering marks the port registered, unregistering clears the mark. A port is listed once.
    void registerPort(PPort* port);
    void unregisterPort(PPort* port);
    int32_t countRegisteredPorts() const { return int32_t(ports_.size()); }
    PPort* getRegisteredPort(int32_t index) const;
    // The device-tree node an identifier names; none here: no device tree is stored yet.
    PDeviceNode* resolveNodeReference(const FNodeID* id) const;
    int32_t countConnections() const { return int32_t(connections_.size()); }

    // Solo and mute clients (not owned; their owners remove them before they go). A client that
    // arrives soloed or muted is switched through the handling; one that arrives during a solo is
    // muted. A removed client keeps its own solo setting for a later registration.
    void addSoloMuteClient(PSoloMuteState* client);
    void removeSoloMuteClient(PSoloMuteState* client);
    // The user's solo and mute switches of a client.
    void setSolo(PSoloMuteState* client, bool on);
    void setMute(PSoloMuteState* client, bool on);
    // While any client is soloed, every other client that is not solo safe is muted.
    void updateMutes();
    bool isSoloActive() const { return soloCount_ != 0; }
    int32_t countSoloMuteClients() const { return int32_t(soloClients_.size()); }

    // Device panels, listed by name in the "Devices" menu; choosing one calls its callback with
    // its device. A name may repeat; unregistering takes out the entry of that name and device.
    using PanelCallback = void (*)(PDevice* device);
    void registerPanel(const char* name, PDevice* device, PanelCallback callback);
    void unregisterPanel(const char* name, PDevice* device);
    int32_t countPanels() const { return int32_t(panels_.size()); }
    const char* getPanelName(int32_t index) const;
    bool openPanel(int32_t index);

    // Changes of the devices' settings that belong to the active project and are not saved yet:
    // the studio's own flag or any device's.
    bool isModified() const;
    void setModified() { modified_ = true; }
    void clearModified();
    // Between projects the devices are suspended; the next active project resumes them. Each
    // device hears it, with the flag set when the reason is the program's focus.
    void suspendDevices(bool applicationFocus = false);
    void resumeDevices(bool applicationFocus = false);
    bool areDevicesSuspended() const { return suspended_; }

    // An integer of a section of the settings store; out is left unchanged when it is absent.
    static bool getSettingValue(const char* section, const char* key, int32_t& out);
    static bool setSettingValue(const char* section, const char* key, int32_t value);

    // The first registered device of the class (or a class derived from it), or none.
    PDevice* findDeviceOfClass(const char* className) const;

    // Each device's state by name, in registration order; reading gives each registered device the
    // state stored under its name (a device without one keeps its state). False for damaged data,
    // which changes nothing; a device that refuses its state is logged and the rest go on.
    [[nodiscard]] bool writeDeviceStates(FStream& stream) const;
    [[nodiscard]] bool readDeviceStates(FStream& stream);
    // A new stream (owned by the caller) holding the devices' states, ready to be read.
    FMemoryStream* createDeviceStates() const;

    // Start-up: the setup stored in the settings ("Studio", "DeviceList") gives the devices their
    // states (false when none was stored or it is damaged); then each device opens its ports in
    // order, each name told to status first, and once all are open each hears that its ports
    // changed. A device whose ports fail to open stays closed.
    bool restoreSetup();
    void activateDevices(const std::function<void(const char* name)>& status = {});
    // Shut-down: each device stores its own settings and the setup goes to the settings store; then
    // the devices close their ports in reverse order and are released.
    void storeSetup();
    void deactivateDevices();
    void releaseDevices();
    bool areDevicesActive() const { return active_; }
    // The program's activation: the devices are suspended and resumed for the program's focus, once
    // per change (a deactivation only once until the next activation, an activation only after a
    // deactivation).
    void setApplicationActive(bool active);
    // False when any device keeps the program from quitting.
    bool canQuit() const;

private:
    struct Connection {
        PPort* port;
        PPortAddress address;
    };
    std::vector<PDevice*> devices_;
    std::vector<Connection> connections_;
    std::vector<PPort*> ports_; // registered; not retained (a device unregisters its ports)
    std::vector<PSoloMuteState*> soloClients_; // in order of registration, not owned
    int32_t soloCount_ = 0;
    struct Panel {
        std::string name;
        PDevice* device; // not owned: the device unregisters before it goes
        PanelCallback callback;
    };
    std::vector<Panel> panels_;
    bool modified_ = false;
    bool suspended_ = false;
    bool active_ = false;             // the devices were activated at start-up
    bool applicationInactive_ = false; // the devices were told the program went inactive
};

// TTransportHost: what the transport device reaches of the user interface (idle steps, command
// dispatch, modifier keys, held keys, the transport panel and menu check marks), and the start-up
// that makes the device.
#pragma once

#include "transport/ttransportdevice.h"

class UWindow;

// One static instance serves the program; main thread.
class TTransportHost : public TTransportDeviceHost {
public:
    static TTransportHost& get();

    void attach(CmObject* device) override;
    void detach(CmObject* device) override;
    int32_t getModifiers() override;
    bool waitWhileKeyHeld(int32_t packedKey) override;
    bool isPanelOpen() override;
    void togglePanel() override;
    void passToPanel(FMessage& message) override;
    void setMenuCheck(int32_t tag, const char* name, bool checked) override;
    void executeCommand(const char* category, const char* name) override;
    void openSetup(const char* name) override;

    // The open transport panel, or null.
    static UWindow* findPanel();
    // Opens a transport panel for the device (shown) and answers it.
    static UWindow* openPanel();
};

// The start-up of the transport device: made, registered with the studio and activated; its
// default key commands, preferences and settings defaults registered. False when it fails.
bool initTransportDevice();
// The shut-down: the device leaves the transport (its clock stops).
bool exitTransportDevice();

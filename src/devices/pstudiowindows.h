// PStudioWindows: what the studio asks of the user interface (its panels and their windows, the
// panel strip, Device Setup and alerts), handed in by the layer that has them.
#pragma once

#include <cstdint>

class CmCString;
class CmObject;

// The one instance is installed at start-up by the studio's user interface and lives for the
// process; main thread. Without one the studio keeps no panels and shows nothing.
class PStudioWindows {
public:
    // A panel's view, made on request from the user data given at registration; null for none.
    using PanelCreator = CmObject* (*)(void* userData);

    virtual ~PStudioWindows() = default;

    // The panel list, kept sorted by name.
    virtual void registerPanel(const char* name, PanelCreator create, void* userData) = 0;
    virtual bool unregisterPanel(const char* name, PanelCreator create) = 0;
    virtual int32_t countPanels() const = 0;
    virtual bool getPanelName(int32_t index, CmCString& name) const = 0;
    virtual void removeAllPanels() = 0;
    // A new window of the panel, or null when the panel was open (it is raised or closed instead).
    virtual CmObject* showPanel(int32_t index) = 0;
    virtual CmObject* showPanelByName(const char* name) = 0;
    virtual void showPanelStrip() = 0;
    virtual void closePanelStrip() = 0;
    // A new Device Setup dialog for the caller to run, or null while one is open.
    virtual CmObject* createSetupDialog() = 0;

    virtual void alert(const char* text) = 0;
};

// PDevicePanels: the studio's user interface: its panel makers sorted by name, the panel strip, the
// Device Setup dialog and its alerts.
#pragma once

#include <vector>

#include "devices/pstudiowindows.h"
#include "frame/base/cmobject.h"

class PPanelMaker;
class UWindow;

// One static instance, installed into the studio at static initialisation; main thread. Holds a
// reference to each maker; a dependent of the panel strip window while it is open.
class PDevicePanels : public CmObject, public PStudioWindows {
public:
    static PDevicePanels& get();

    void registerPanel(const char* name, PanelCreator create, void* userData) override;
    bool unregisterPanel(const char* name, PanelCreator create) override;
    int32_t countPanels() const override { return int32_t(makers_.size()); }
    bool getPanelName(int32_t index, CmCString& name) const override;
    void removeAllPanels() override;
    // Opens a missing panel; raises one behind other windows; closes one in front (and one in a
    // floating panel window at once).
    CmObject* showPanel(int32_t index) override;
    CmObject* showPanelByName(const char* name) override;
    void showPanelStrip() override;
    void closePanelStrip() override;
    CmObject* createSetupDialog() override;
    void alert(const char* text) override;

    PPanelMaker* getMaker(int32_t index) const;
    UWindow* getPanelStrip() const { return strip_; }
    // The strip window going away (code 2) is forgotten.
    void update(CmObject* sender, int32_t code) override;

private:
    PDevicePanels() = default;
    // An open strip shows the panels it was built with: it is built again after a change.
    void rebuildPanelStrip();

    std::vector<PPanelMaker*> makers_; // retained, sorted by name
    UWindow* strip_ = nullptr;         // not retained
};

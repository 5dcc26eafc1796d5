// PPanelStrip: the floating panel "Devices" with one button per device panel of the studio; a button
// opens, raises or closes its panel. PPanelStripFactory lets window layouts make it again.
#pragma once

#include "frame/gui/controls/upanel.h"
#include "frame/gui/core/uwindowfactory.h"

// Held by the desktop while open; the studio's panels forget it when it goes. Main thread. Lists the
// panels registered when it was built: the studio builds a new strip when they change.
class PPanelStrip : public UPanel {
    OX_CLASS(PPanelStrip, UPanel)
public:
    static constexpr int32_t kFirstButtonTag = 1000;

    PPanelStrip();
    PPanelStrip(const PPanelStrip& other) : UPanel(other) {}

    // A button's tag less 1000 is the studio's panel index.
    void update(CmObject* sender, int32_t code) override;
};

// One static instance; main thread.
class PPanelStripFactory : public UWindowFactory {
public:
    static PPanelStripFactory& get();

    const char* getFactoryID() const override { return "PPanelStrip"; }
    bool ownsWindow(UWindow* window) override;
    bool belongsTo(UWindow* window, CmObject*) override { return ownsWindow(window); }
    // The open strip, else the studio opens one.
    UWindow* createWindow(CmObject* context) override;
};

// The studio's panels (kept by the user interface it was given), its editor, its messages (panel
// menu commands, "Devices" actions, broadcasts to every device) and its updates.
#include "devices/pstudio.h"

#include <string>

#include "devices/pdevice.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"

namespace {
PStudioWindows* gWindows = nullptr;
constexpr int32_t kPanelIndexBits = 0xFFF;

// The index of the panel of that name, or -1.
int32_t findPanel(const CmCString& name)
{
    CmCString panel;
    for (int32_t i = 0; gWindows && i < gWindows->countPanels(); ++i)
        if (gWindows->getPanelName(i, panel) && panel.compare(name.getText()) == 0)
            return i;
    return -1;
}
} // namespace

void PStudio::setWindows(PStudioWindows* windows) { gWindows = windows; }

PStudioWindows* PStudio::getWindows() { return gWindows; }

bool PStudio::registerPanel(const char* name, PStudioWindows::PanelCreator create, void* userData)
{
    if (!gWindows)
        return false;
    gWindows->registerPanel(name, create, userData);
    changed(kPanelsChanged);
    return true;
}

bool PStudio::unregisterPanel(const char* name, PStudioWindows::PanelCreator create)
{
    const bool removed = gWindows && gWindows->unregisterPanel(name, create);
    changed(kPanelsChanged);
    return removed;
}

int32_t PStudio::countPanels() const { return gWindows ? gWindows->countPanels() : 0; }

bool PStudio::getPanelName(int32_t index, CmCString& name) const
{
    return gWindows && gWindows->getPanelName(index, name);
}

CmObject* PStudio::showPanel(int32_t index) { return gWindows ? gWindows->showPanel(index) : nullptr; }

CmObject* PStudio::showPanelByName(const char* name) { return gWindows ? gWindows->showPanelByName(name) : nullptr; }

void PStudio::showPanelStrip()
{
    if (gWindows)
        gWindows->showPanelStrip();
}

CmObject* PStudio::createEditor(int32_t kind)
{
    return kind == kSetupEditor && gWindows ? gWindows->createSetupDialog() : nullptr;
}

int32_t PStudio::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        if ((tag & ~kPanelIndexBits) != kPanelCommand)
            return 0;
        (void)showPanel(tag & kPanelIndexBits);
        return 1;
    }
    if (message.isId(FMessageId::kActionExecute)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action || action->getCategory().compare("Devices") != 0)
            return 0;
        const CmCString& name = action->getName();
        if (name.compare("Show Panels") == 0) {
            showPanelStrip();
            return 1;
        }
        if (name.compare("Setup") == 0)
            return 0; // the application runs Device Setup
        // A panel's command is answered here whether it opens the panel or closes it: passed on,
        // a close would open the panel again.
        const int32_t panel = findPanel(name);
        if (panel < 0)
            return 0;
        (void)showPanel(panel);
        return 1;
    }
    if (message.isName("Broadcast")) {
        for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
            (void)entry->device->handleMessage(message);
        return 1;
    }
    return 0;
}

void PStudio::update(CmObject* sender, int32_t code)
{
    if (handleSoloMuteValue(sender, code))
        return;
    if (!active_)
        return;
    for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
        entry->device->update(sender, code);
}

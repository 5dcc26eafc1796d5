// The studio's panels and windows: the sorted list of panel makers, opening, raising and closing
// their windows, the panel strip and Device Setup.
#include "devices/ui/pdevicepanels.h"

#include <algorithm>

#include "devices/pstudio.h"
#include "devices/ui/ppanelmaker.h"
#include "devices/ui/ppanelstrip.h"
#include "devices/ui/pstudiosetupdialog.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"

PDevicePanels& PDevicePanels::get()
{
    // Never destroyed: the studio may still ask it while static objects go at exit.
    static PDevicePanels* panels = new PDevicePanels;
    return *panels;
}

void PDevicePanels::registerPanel(const char* name, PanelCreator create, void* userData)
{
    auto* maker = new PPanelMaker(name, create, userData);
    // After the makers of equal names, like a sorted insert.
    auto place = std::upper_bound(makers_.begin(), makers_.end(), maker,
                                  [](const PPanelMaker* a, const PPanelMaker* b) { return a->compare(b) < 0; });
    makers_.insert(place, maker);
    rebuildPanelStrip();
    if (!GCommandManager::get().findCommand("Devices", name))
        (void)GCommandManager::get().registerCommand("Devices", name, UKeyCode());
}

bool PDevicePanels::unregisterPanel(const char* name, PanelCreator create)
{
    auto found = std::find_if(makers_.begin(), makers_.end(), [&](const PPanelMaker* maker) {
        return maker->getName().compare(name) == 0 && maker->getCreator() == create;
    });
    if (found == makers_.end())
        return false;
    PPanelMaker* maker = *found;
    makers_.erase(found);
    maker->closeWindow();
    maker->release();
    rebuildPanelStrip();
    return true;
}

bool PDevicePanels::getPanelName(int32_t index, CmCString& name) const
{
    const PPanelMaker* maker = getMaker(index);
    if (!maker)
        return false;
    name = maker->getName();
    return true;
}

PPanelMaker* PDevicePanels::getMaker(int32_t index) const
{
    return index >= 0 && index < countPanels() ? makers_[size_t(index)] : nullptr;
}

void PDevicePanels::removeAllPanels()
{
    closePanelStrip();
    for (PPanelMaker* maker : makers_)
        maker->release();
    makers_.clear();
}

CmObject* PDevicePanels::showPanel(int32_t index)
{
    PPanelMaker* maker = getMaker(index);
    if (!maker)
        return nullptr;
    UWindow* window = maker->getWindow();
    if (!window)
        return maker->openWindow(true);
    if (!window->isKindOf("UPanel") && !window->isFrontWindow())
        (void)window->bringToFront();
    else if (UController::isQuitting() || window->canClose())
        maker->closeWindow();
    return nullptr;
}

CmObject* PDevicePanels::showPanelByName(const char* name)
{
    for (int32_t i = 0; i < countPanels(); ++i)
        if (makers_[size_t(i)]->getName().compare(name) == 0)
            return showPanel(i);
    return nullptr;
}

void PDevicePanels::showPanelStrip()
{
    if (strip_) {
        (void)strip_->bringToFront();
        return;
    }
    strip_ = new PPanelStrip;
    strip_->addDependent(this);
}

void PDevicePanels::closePanelStrip()
{
    UWindow* strip = strip_;
    if (!strip)
        return;
    strip->removeDependent(this);
    strip_ = nullptr;
    (void)strip->close();
}

void PDevicePanels::rebuildPanelStrip()
{
    if (!strip_)
        return;
    closePanelStrip();
    showPanelStrip();
}

void PDevicePanels::update(CmObject* sender, int32_t code)
{
    if (sender && sender == strip_ && code == 2) {
        strip_->removeDependent(this);
        strip_ = nullptr;
    }
}

CmObject* PDevicePanels::createSetupDialog()
{
    UDesktop* desktop = UDesktop::get();
    if (desktop && desktop->findWindow("PStudioSetupDialog", nullptr))
        return nullptr;
    return new PStudioSetupDialog;
}

void PDevicePanels::alert(const char* text) { (void)UAlert::show(text); }

namespace {
// Installed before any start-up code registers a panel.
const bool gInstalled = (PStudio::setWindows(&PDevicePanels::get()), true);
} // namespace

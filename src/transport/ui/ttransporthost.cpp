// The transport device's host in the user interface, and the device's start-up.
#include "transport/ui/ttransporthost.h"

#include <string>
#include <vector>

#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gprefboolvalue.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/umenuitem.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/ttransportdevicecommands.h"
#include "transport/ui/tmetronomedialog.h"
#include "transport/ui/tsyncdialog.h"
#include "transport/ui/ttransportwindow.h"

namespace {
UTranslatableString gTransportPage("Transport");
UTranslatableString gReturnToStart("Return to Start Position on Stop");
UTranslatableString gDeactivatePunchIn("Deactivate Punch In on Stop");
UTranslatableString gStopAfterPunchOut("Stop after Automatic Punchout");

void checkItems(UMenu* menu, int32_t tag, const char* name, bool checked)
{
    if (!menu)
        return;
    UMenuItem* item = menu->findItemByTag(tag);
    if (!item)
        return;
    // An item bound to another command keeps its mark. The command is the item's receiver; its
    // data is a plain number that only marks it as a switch.
    if (auto* bound = fCast<GCommand>(item->getReceiver()))
        if (bound->getName().compare(name) != 0)
            return;
    item->setChecked(checked);
}
} // namespace

TTransportHost& TTransportHost::get()
{
    static TTransportHost host;
    return host;
}

void TTransportHost::attach(CmObject* device)
{
    if (UController* controller = UController::get())
        controller->addIdleListener(device);
    GCommandManager::get().addHandler(device);
}

void TTransportHost::detach(CmObject* device)
{
    GCommandManager::get().removeHandler(device);
    if (UController* controller = UController::get())
        controller->removeIdleListener(device);
}

int32_t TTransportHost::getModifiers()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

bool TTransportHost::waitWhileKeyHeld(int32_t packedKey)
{
    UController* controller = UController::get();
    if (!controller)
        return false;
    UKeyCode key;
    key.fromInt(packedKey);
    return controller->waitForKeyUp(key);
}

UWindow* TTransportHost::findPanel()
{
    UDesktop* desktop = UDesktop::get();
    // Panels are told apart by their class: the settings name of a window is its class name.
    return desktop ? desktop->findWindowBy([](UWindow* window, const void*) { return window->isKindOf<TTransportWindow>(); },
                                           nullptr)
                   : nullptr;
}

UWindow* TTransportHost::openPanel()
{
    auto* panel = new TTransportWindow(TTransportDevice::get());
    panel->show();
    return panel;
}

bool TTransportHost::isPanelOpen() { return findPanel() != nullptr; }

void TTransportHost::togglePanel()
{
    if (UWindow* panel = findPanel())
        panel->close();
    else
        openPanel();
}

void TTransportHost::passToPanel(FMessage& message)
{
    UWindow* panel = findPanel();
    if (!panel)
        panel = openPanel();
    panel->handleMessage(message);
}

void TTransportHost::setMenuCheck(int32_t tag, const char* name, bool checked)
{
    UController* controller = UController::get();
    UMenuBar* bar = controller ? controller->getMenuBar() : nullptr;
    if (!bar)
        return;
    for (int32_t i = 0; i < bar->countMenus(); ++i)
        checkItems(bar->getMenu(i), tag, name, checked);
}

void TTransportHost::executeCommand(const char* category, const char* name)
{
    if (GCommand* command = GCommandManager::get().findCommand(category, name))
        command->execute(0);
}

void TTransportHost::openSetup(const char* name)
{
    const std::string which = name ? name : "";
    if (which == "Sync Setup")
        TSyncDialog::run();
    else if (which == "Metronome Setup")
        TMetronomeDialog::run();
    else
        fLog(FLog::kCommands, "No set-up called \"%s\"", which.c_str());
}

namespace {
// The global transport made here when the application has made none; deleted at exit.
TGTransport* gOwnTransport = nullptr;
// The transport panel among the studio's panels: the open one, else a new one.
constexpr const char* kPanelName = "Transport";
CmObject* makeTransportPanel(void*)
{
    UWindow* open = TTransportHost::findPanel();
    return open ? open : TTransportHost::openPanel();
}
} // namespace

bool initTransportDevice()
{
    if (TTransportDevice::get())
        return true;
    if (!TGTransport::get())
        gOwnTransport = new TGTransport;
    TTransportDevice::setHost(&TTransportHost::get());
    auto* device = new TTransportDevice;
    PStudio::getInstance().addDevice(
        device, PDeviceDescription::kFixed | PDeviceDescription::kProjectDevice | PDeviceDescription::kHiddenInSetup);
    (void)PStudio::getInstance().registerPanel(kPanelName, &makeTransportPanel, nullptr);

    std::vector<GCommandTableRow> rows;
    for (int32_t i = 0; i < countTransportKeyRows(); ++i) {
        const TTransportKeyRow& row = transportKeyRows()[i];
        GCommandTableRow entry{"Transport", row.name, UKeyCode()};
        entry.key.set(row.character, row.key, row.modifiers);
        rows.push_back(entry);
    }
    GCommandManager::get().registerCommands(rows.data(), int32_t(rows.size()));

    const std::pair<UTranslatableString*, bool*> preferences[] = {
        {&gReturnToStart, &TTransportDevice::returnToStartOnStop()},
        {&gDeactivatePunchIn, &TTransportDevice::deactivatePunchInOnStop()},
        {&gStopAfterPunchOut, &TTransportDevice::stopAfterAutoPunchOut()},
    };
    // Keys of the settings section "Transport" are the preference's untranslated titles.
    const char* const keys[] = {"Return to Start Position on Stop", "Deactivate Punch In on Stop",
                                "Stop after Automatic Punchout"};
    for (size_t i = 0; i < 3; ++i) {
        auto* preference = new GPrefBoolValue(preferences[i].first, preferences[i].second);
        preference->setStorageKey("Transport", keys[i]);
        GPreferenceManager::getInstance().addPreference(preference, gTransportPage.getText(), 0);
    }
    if (FDefaults* settings = TTransportDevice::getSettings())
        settings->setDefaultInt("RecordFromLeftLoc", 1);
    // The metronome and the sync devices hand themselves to the transport device as they open.
    (void)installSyncDevices();
    // The studio activates its devices once the program runs its message loop: without a
    // controller there is nothing to drive the device's idle steps.
    return UController::get() ? device->activate() : true;
}

bool exitTransportDevice()
{
    // The studio keeps the device; it leaves the transport, whose timer thread ends here.
    removeSyncDevices();
    (void)PStudio::getInstance().unregisterPanel(kPanelName, &makeTransportPanel);
    if (TTransportDevice* device = TTransportDevice::get())
        device->deactivate();
    delete gOwnTransport;
    gOwnTransport = nullptr;
    return true;
}

namespace {
const FInitializer gTransportDeviceInit(&initTransportDevice, "TransportDevice");
const FTerminator gTransportDeviceExit(&exitTransportDevice, "TransportDevice");
} // namespace

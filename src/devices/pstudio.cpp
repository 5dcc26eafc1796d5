// The studio's device registry: unique names, registration and removal, and the devices' opening,
// closing, suspending and resuming in registration order.
#include "devices/pstudio.h"

#include <algorithm>

#include "devices/pconnection.h"
#include "devices/pdevice.h"
#include "devices/pdevicetree.h"
#include "devices/pstudiosetup.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/flog.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gcommandhandlers.h"

OX_REGISTER_CLASS(PStudio, 0)

namespace {
UTranslatableString gCannotRemove("This device \"%s\" can not be removed.");
} // namespace

PStudio& PStudio::getInstance()
{
    static PStudio studio;
    return studio;
}

PStudio::PStudio() : deviceTree_(new PDeviceTree) {}

PStudio::~PStudio()
{
    (void)removeAll();
    releaseSoloMuteValues();
}

PDeviceDescription* PStudio::findEntry(const PDevice* device) const
{
    for (PDeviceDescription* entry : devices_)
        if (entry->device == device)
            return entry;
    return nullptr;
}

PDevice* PStudio::getDeviceAt(int32_t index) const
{
    return index >= 0 && index < countDevices() ? devices_[size_t(index)]->device : nullptr;
}

uint32_t PStudio::getDeviceFlags(const PDevice* device) const
{
    const PDeviceDescription* entry = device ? findEntry(device) : nullptr;
    return entry ? entry->flags : 0;
}

PDevice* PStudio::findDevice(const char* name) const
{
    if (!name)
        return nullptr;
    for (PDeviceDescription* entry : devices_)
        if (entry->device->getName().compare(name) == 0)
            return entry->device;
    return nullptr;
}

PDevice* PStudio::findDeviceOfClass(const char* className) const
{
    if (!className)
        return nullptr;
    for (PDeviceDescription* entry : devices_)
        if (entry->device->isKindOf(className))
            return entry->device;
    return nullptr;
}

// "N", else the first of "N 2", "N 3", ... that no registered device other than except has.
std::string PStudio::uniqueName(const char* name, const PDevice* except) const
{
    const std::string base = name ? name : "";
    const auto taken = [&](const std::string& candidate) {
        const PDevice* holder = findDevice(candidate.c_str());
        return holder && holder != except;
    };
    if (!taken(base))
        return base;
    for (int32_t number = 2;; ++number)
        if (std::string candidate = base + " " + std::to_string(number); !taken(candidate))
            return candidate;
}

bool PStudio::addDevice(PDevice* device, uint32_t flags)
{
    if (!device || findEntry(device))
        return false;
    const std::string name = uniqueName(device->getName().getText(), nullptr);
    if (name != device->getName().getText())
        device->setName(name.c_str());
    devices_.push_back(new PDeviceDescription(device, flags));
    if (deviceTree_)
        (void)deviceTree_->addDevice(device);
    if (active_) {
        (void)device->openPorts();
        device->portsChanged();
    }
    changed(kDevicesChanged);
    if (deviceTree_)
        deviceTree_->getRoot()->changed(1);
    return true;
}

bool PStudio::removeDevice(PDevice* device)
{
    PDeviceDescription* entry = device ? findEntry(device) : nullptr;
    // Only a device the studio holds may be released here: the caller's own reference is not ours.
    if (!entry)
        return false;
    if (entry->flags & PDeviceDescription::kFixed) {
        if (PStudioWindows* windows = getWindows()) {
            std::string text = gCannotRemove.getText();
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, device->getName().getText() ? device->getName().getText() : "");
            windows->alert(text.c_str());
        }
        return false;
    }
    if (active_)
        (void)device->closePorts();
    devices_.erase(std::find(devices_.begin(), devices_.end(), entry));
    entry->release();
    if (deviceTree_)
        (void)deviceTree_->removeDevice(device);
    device->setParent(nullptr);
    device->release();
    changed(kDevicesChanged);
    if (deviceTree_)
        deviceTree_->getRoot()->changed(1);
    return true;
}

FNode* PStudio::resolveDeviceReference(FStream& stream)
{
    FNode* root = deviceTree_ ? deviceTree_->getRoot() : nullptr;
    return root ? root->resolveReference(stream) : nullptr;
}

bool PStudio::activate(const std::function<void(const char* name)>& status)
{
    if (active_)
        return true;
    if (!deviceTree_) {
        deviceTree_ = new PDeviceTree;
        for (PDeviceDescription* entry : devices_)
            (void)deviceTree_->addDevice(entry->device);
    }
    // A device's hook may register another device: walk by index over what was there at first.
    const std::vector<PDeviceDescription*> entries = devices_;
    for (PDeviceDescription* entry : entries) {
        if (status)
            status(entry->device->getName().getText());
        if (!entry->device->openPorts())
            fLog(FLog::kGeneral, "the ports of the device %s could not be opened", entry->device->getName().getText());
    }
    for (PDeviceDescription* entry : entries)
        entry->device->portsChanged();
    // The studio hears the "Devices" commands before the application does.
    (void)GCommandHandlers::addHandler(this);
    active_ = true;
    return true;
}

bool PStudio::deactivate()
{
    if (!active_)
        return true;
    (void)GCommandHandlers::removeHandler(this);
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it) {
        (void)(*it)->device->closePorts();
        FDependencies::flushDeferred(nullptr);
    }
    if (PStudioWindows* windows = getWindows())
        windows->closePanelStrip();
    if (deviceTree_) {
        deviceTree_->release();
        deviceTree_ = nullptr;
    }
    active_ = false;
    return true;
}

// Calls the hook on every device once, in registration order. A hook that adds or removes a device
// starts the walk again after the device whose hook changed the count.
template <class Hook>
void PStudio::walkDevices(Hook hook)
{
    std::vector<PDevice*> done;
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < countDevices(); ++i) {
            PDevice* device = getDeviceAt(i);
            if (std::find(done.begin(), done.end(), device) != done.end())
                continue;
            done.push_back(device);
            const int32_t count = countDevices();
            hook(device);
            if (countDevices() != count) {
                again = true;
                break;
            }
        }
    }
}

bool PStudio::suspendDevices(bool byApplication)
{
    if (suspended_)
        return true;
    walkDevices([byApplication](PDevice* device) { (void)device->suspend(byApplication); });
    suspended_ = true;
    return true;
}

bool PStudio::resumeDevices(bool byApplication)
{
    if (!suspended_)
        return true;
    for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
        (void)entry->device->resume(byApplication);
    suspended_ = false;
    return true;
}

bool PStudio::resetDevices()
{
    if (active_)
        for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
            (void)entry->device->reopenPorts();
    return true;
}

bool PStudio::removeAll()
{
    (void)deactivate();
    if (PStudioWindows* windows = getWindows())
        windows->removeAllPanels();
    for (PConnection* connection : connections_)
        connection->release();
    connections_.clear();
    ports_.clear();
    for (auto& [name, object] : namedObjects_)
        object->release();
    namedObjects_.clear();
    // Released last first, as they were opened.
    while (!devices_.empty()) {
        PDeviceDescription* entry = devices_.back();
        devices_.pop_back();
        PDevice* device = entry->device;
        entry->release();
        if (deviceTree_)
            (void)deviceTree_->removeDevice(device);
        device->setParent(nullptr);
        device->release();
    }
    if (deviceTree_) {
        deviceTree_->release();
        deviceTree_ = nullptr;
    }
    return true;
}

bool PStudio::canQuit() const
{
    for (PDeviceDescription* entry : devices_)
        if (!entry->device->canQuit())
            return false;
    return true;
}

bool PStudio::isModified() const
{
    for (PDeviceDescription* entry : devices_)
        if ((entry->flags & PDeviceDescription::kProjectDevice) && entry->device->isModified())
            return true;
    return false;
}

void PStudio::clearModified()
{
    for (PDeviceDescription* entry : devices_)
        if (entry->flags & PDeviceDescription::kProjectDevice)
            entry->device->clearModified();
}

void PStudio::setNamedObject(CmObject* object, const char* name)
{
    if (!object || !name || namedObjects_.count(name))
        return;
    object->retain();
    namedObjects_[name] = object;
}

CmObject* PStudio::getNamedObject(const char* name) const
{
    auto found = name ? namedObjects_.find(name) : namedObjects_.end();
    return found == namedObjects_.end() ? nullptr : found->second;
}

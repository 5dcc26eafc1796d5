// The studio's device states: by name into a stream and back, the setup kept in the settings store
// between runs, and the devices' activation at start-up and shut-down.
#include "devices/pstudio.h"

#include <cstring>

#include "devices/pdevice.h"
#include "devices/pdevicestates.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/flog.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// Each device's state as the entries of the shared form; false when a device cannot write its own.
bool collectStates(const PStudio& studio, std::vector<devicestates::Entry>& entries)
{
    for (int32_t i = 0; i < studio.countDevices(); ++i) {
        PDevice* device = studio.getDevice(i);
        FMemoryStream bytes;
        bytes.swapBytes = 1;
        bool written = false;
        {
            FObjectArchive archive(&bytes, true);
            written = device->writeTo(archive) && archive.error == 0;
        }
        if (!written) {
            fLog(FLog::kGeneral, "the device %s could not write its state", device->getName().getText());
            return false;
        }
        devicestates::Entry entry;
        entry.name = device->getName().getText();
        entry.bytes.assign(bytes.getBuffer(), bytes.getBuffer() + bytes.getSize());
        entries.push_back(std::move(entry));
    }
    return true;
}

void applyStates(PStudio& studio, const std::vector<devicestates::Entry>& entries)
{
    for (const devicestates::Entry& entry : entries) {
        PDevice* device = studio.findDevice(entry.name.c_str());
        if (!device)
            continue; // a device of another set-up: nothing here takes its state
        FMemoryStream bytes(entry.bytes.data(), int64_t(entry.bytes.size()));
        bytes.swapBytes = 1;
        FObjectArchive archive(&bytes, false);
        if (!device->readFrom(archive))
            fLog(FLog::kGeneral, "the device %s refused its stored state", entry.name.c_str());
    }
}

FDefaults* studioSection(bool create)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(PStudioSetup::kSection, 0, create) : nullptr;
}

} // namespace

bool PStudio::isModified() const
{
    if (modified_)
        return true;
    for (PDevice* device : devices_)
        if (device->isModified())
            return true;
    return false;
}

void PStudio::clearModified()
{
    modified_ = false;
    for (PDevice* device : devices_)
        device->clearModified();
}

PDevice* PStudio::findDeviceOfClass(const char* className) const
{
    for (PDevice* device : devices_)
        if (className && device->isKindOf(className))
            return device;
    return nullptr;
}

bool PStudio::writeDeviceStates(FStream& stream) const
{
    std::vector<devicestates::Entry> entries;
    return collectStates(*this, entries) && devicestates::write(stream, entries);
}

bool PStudio::readDeviceStates(FStream& stream)
{
    std::vector<devicestates::Entry> entries;
    if (!devicestates::read(stream, entries))
        return false;
    applyStates(*this, entries);
    return true;
}

FMemoryStream* PStudio::createDeviceStates() const
{
    auto* stream = new FMemoryStream;
    stream->swapBytes = 1;
    if (!writeDeviceStates(*stream)) {
        // The project then carries an empty list rather than half a list.
        delete stream;
        stream = new FMemoryStream;
        stream->swapBytes = 1;
        (void)stream->writeInt32(0); // a memory stream only fails without memory
    }
    stream->rewind();
    return stream;
}

bool PStudio::restoreSetup()
{
    FDefaults* section = studioSection(false);
    auto* setup = section ? fCast<PStudioSetup>(section->getObject(PStudioSetup::kKey, "PStudioSetup")) : nullptr;
    if (!setup)
        return false;
    applyStates(*this, setup->entries);
    return true;
}

void PStudio::activateDevices(const std::function<void(const char* name)>& status)
{
    for (PDevice* device : devices_) {
        if (status)
            status(device->getName().getText());
        if (!device->openPorts())
            fLog(FLog::kGeneral, "the ports of the device %s could not be opened", device->getName().getText());
    }
    for (PDevice* device : std::vector<PDevice*>(devices_))
        device->portsChanged();
    active_ = true;
}

void PStudio::storeSetup()
{
    for (PDevice* device : devices_)
        device->storeSettings();
    FRef<PStudioSetup> setup = FRef<PStudioSetup>::adopt(new PStudioSetup);
    if (!collectStates(*this, setup->entries))
        return; // the setup stored last time stays rather than a partial one
    if (FDefaults* section = studioSection(true))
        (void)section->setObject(PStudioSetup::kKey, setup.release());
}

void PStudio::deactivateDevices()
{
    if (!active_)
        return;
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it)
        (void)(*it)->closePorts();
    active_ = false;
}

void PStudio::releaseDevices()
{
    deactivateDevices();
    panels_.clear();
    connections_.clear();
    // Released last first, as they were activated.
    while (!devices_.empty()) {
        PDevice* device = devices_.back();
        devices_.pop_back();
        device->release();
    }
}

void PStudio::setApplicationActive(bool active)
{
    if (active == !applicationInactive_)
        return;
    applicationInactive_ = !active;
    for (PDevice* device : devices_)
        (void)(active ? device->resume(true) : device->suspend(true));
}

void PStudio::suspendDevices(bool applicationFocus)
{
    suspended_ = true;
    for (PDevice* device : devices_)
        (void)device->suspend(applicationFocus);
}

void PStudio::resumeDevices(bool applicationFocus)
{
    suspended_ = false;
    for (PDevice* device : devices_)
        (void)device->resume(applicationFocus);
}

bool PStudio::canQuit() const
{
    for (PDevice* device : devices_)
        if (!device->canQuit())
            return false;
    return true;
}

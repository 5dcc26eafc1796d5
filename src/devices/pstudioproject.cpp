// The devices' part of a project: the state of each project device written into the project's
// "Devices" data and read back when the project becomes the active one.
#include "devices/pstudio.h"

#include "devices/pdevice.h"
#include "devices/pdevicestates.h"
#include "devices/pstudiosetup.h"
#include "frame/base/flog.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// The device's own state, every value inside in reversed byte order; false when it cannot write it.
bool stateOf(PDevice& device, std::vector<char>& bytes)
{
    FMemoryStream block;
    block.swapBytes = 1;
    {
        FObjectArchive archive(&block, true);
        if (!device.writeTo(archive) || archive.error != 0)
            return false;
    }
    bytes.assign(block.getBuffer(), block.getBuffer() + block.getSize());
    return true;
}

bool applyState(PDevice& device, const std::vector<char>& bytes)
{
    FMemoryStream block(bytes.data(), int64_t(bytes.size()));
    block.swapBytes = 1;
    FObjectArchive archive(&block, false);
    return device.readFrom(archive);
}

} // namespace

bool PStudio::writeProjectDevices(FArchive& archive)
{
    if (!archive.stream)
        return false;
    std::vector<devicestates::Entry> entries;
    for (PDeviceDescription* entry : devices_) {
        if (!(entry->flags & PDeviceDescription::kProjectDevice))
            continue;
        devicestates::Entry state;
        state.name = entry->device->getName().getText() ? entry->device->getName().getText() : "";
        if (!stateOf(*entry->device, state.bytes)) {
            // The project keeps the device's name with an empty block: opening it leaves the device as is.
            fLog(FLog::kGeneral, "the device %s could not write its state", state.name.c_str());
            state.bytes.clear();
        }
        entries.push_back(std::move(state));
    }
    if (!devicestates::writeCount(*archive.stream, int32_t(entries.size())))
        return false;
    for (const devicestates::Entry& entry : entries)
        if (!devicestates::writeEntry(*archive.stream, entry))
            return false;
    return true;
}

bool PStudio::readProjectDevices(FArchive& archive)
{
    // Solo and mute clients that arrive meanwhile are set again by finishProjectLoad.
    loadingProjectDevices_ = true;
    int32_t count = 0;
    if (!archive.stream || !devicestates::readCount(*archive.stream, count)) {
        fLog(FLog::kStorage, "the project's device data are damaged");
        loadingProjectDevices_ = false; // else no solo would ever mute a new client again
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        devicestates::Entry entry;
        if (!devicestates::readEntry(*archive.stream, entry)) {
            fLog(FLog::kStorage, "the project's device data are damaged after %d devices", i);
            loadingProjectDevices_ = false;
            return false;
        }
        PDevice* device = findDevice(entry.name.c_str());
        if (entry.bytes.empty() || !device || !(getDeviceFlags(device) & PDeviceDescription::kProjectDevice))
            continue;
        // A block the device refuses half-way must not leave it half changed: its state before comes back.
        std::vector<char> before;
        const bool saved = stateOf(*device, before);
        if (!applyState(*device, entry.bytes)) {
            if (saved)
                (void)applyState(*device, before);
            fLog(FLog::kStorage, "the device %s refused its state in the project", entry.name.c_str());
            loadingProjectDevices_ = false;
            return false;
        }
    }
    return true;
}

void PStudio::refreshProjectDevices()
{
    for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
        if (entry->flags & PDeviceDescription::kProjectDevice)
            entry->device->portsChanged();
}

void PStudio::finishProjectLoad()
{
    for (PDeviceDescription* entry : std::vector<PDeviceDescription*>(devices_))
        entry->device->projectActivated();
    if (loadingProjectDevices_) {
        loadingProjectDevices_ = false;
        reapplySoloMute();
    }
}

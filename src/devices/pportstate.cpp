// A port's saved state, in the binary archive and as attributes: its name, its flags and its
// connections named by the peer's model name and the peer's device; restoring reconnects each pair
// through the studio's devices. Damaged data leave the port as it was.
#include <cstring>
#include <utility>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

namespace {

constexpr const char* kName = "Name";
constexpr const char* kFlags = "Flags";
constexpr const char* kConnections = "Connections";
constexpr const char* kPortName = "PortName";
constexpr const char* kDeviceName = "DeviceName";
// A pair is two strings, each at least its 32-bit length.
constexpr int64_t kSmallestPair = 8;

using NamePairs = std::vector<std::pair<CmCString, CmCString>>; // port name, device name

} // namespace

const char* PPort::deviceNameOf(const PPort* peer)
{
    auto* device = fCast<PDevice>(peer->getOwner());
    return device ? device->getName().getText() : "";
}

void PPort::reconnect(const char* portName, const char* deviceName)
{
    PDevice* device = PStudio::getInstance().findDevice(deviceName);
    if (!device)
        return;
    PPort* peer = isInput() ? device->findOutput(portName) : device->findInput(portName);
    if (peer)
        (void)peer->connect(this);
}

void PPort::applySaved(const CmCString& name, uint32_t flags, const NamePairs& pairs)
{
    GModel::setName(name.getText());
    if (portName_.isEmpty()) // a port made by its class name takes the saved name to show
        portName_ = name;
    // Whether the port is registered is the studio's to say, not the file's.
    flags_ = (flags & ~uint32_t(kRegistered)) | (flags_ & kRegistered);
    for (const auto& [portName, deviceName] : pairs)
        reconnect(portName.getText(), deviceName.getText());
}

bool PPort::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream || !GModel::writeTo(archive) || !stream->writeUInt32(flags_) ||
        !stream->writeInt32(countConnections()))
        return false;
    for (int32_t i = 0; i < countConnections(); ++i) {
        const PPort* peer = getConnection(i);
        if (!archive.writeString(peer->getName()) || !archive.writeString(CmCString(deviceNameOf(peer))))
            return false;
    }
    return archive.error == 0;
}

bool PPort::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    CmCString name;
    uint32_t flags = 0;
    int32_t count = 0;
    if (!stream || !archive.readString(name) || !stream->readUInt32(&flags) || !stream->readInt32(&count) ||
        count < 0 || count > fBytesLeft(*stream) / kSmallestPair)
        return false;
    NamePairs pairs;
    pairs.resize(size_t(count));
    for (auto& [portName, deviceName] : pairs)
        if (!archive.readString(portName) || !archive.readString(deviceName))
            return false;
    if (archive.error != 0)
        return false;
    applySaved(name, flags, pairs);
    return true;
}

bool PPort::store(FAttributes& attributes)
{
    if (!GModel::store(attributes) || !attributes.setInt64(kFlags, int64_t(flags_)))
        return false;
    for (int32_t i = 0; i < countConnections(); ++i) {
        const PPort* peer = getConnection(i);
        FRef<FAttributes> pair = FRef<FAttributes>::adopt(new FAttributes);
        if (!pair->setString(kPortName, peer->getName()) || !pair->setString(kDeviceName, CmCString(deviceNameOf(peer))) ||
            !attributes.appendAttributes(kConnections, pair.release()))
            return false;
    }
    return true;
}

bool PPort::restore(FAttributes& attributes)
{
    CmCString name;
    int64_t flags = 0;
    if (!attributes.getString(kName, name) || !attributes.getInt64(kFlags, &flags) || flags < 0 || flags > int64_t(UINT32_MAX))
        return false;
    NamePairs pairs;
    while (FAttributes* raw = attributes.getNextAttributes(kConnections)) {
        FRef<FAttributes> pair = FRef<FAttributes>::adopt(raw);
        CmCString portName, deviceName;
        if (!pair->getString(kPortName, portName) || !pair->getString(kDeviceName, deviceName)) {
            (void)attributes.rewindList(kConnections);
            return false;
        }
        pairs.emplace_back(portName, deviceName);
    }
    applySaved(name, uint32_t(flags), pairs);
    return true;
}

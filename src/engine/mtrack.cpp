// Tracks: connection kinds, port wiring, the channel setup of created channels, both stored forms
// and the play-event queue.
#include "engine/mtrack.h"

#include <climits>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/storage/ftakeobject.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/fnodeid.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/freadlimit.h"

OX_REGISTER_CLASS(MTrack, 1)

namespace {

constexpr int32_t kConnectionChanged = 1002;

FMemoryStream* newSetupStream()
{
    auto* stream = new FMemoryStream;
    stream->swapBytes = 1; // channels have always written their state byte-reversed
    return stream;
}

// Reads a 32-bit byte count and that many bytes into the stream, when they remain in the source.
bool readBlock(FStream& source, FMemoryStream* target, bool isSigned)
{
    int64_t count = 0;
    if (isSigned) {
        int32_t value = 0;
        if (!source.readInt32(&value))
            return false;
        count = value;
    } else {
        uint32_t value = 0;
        if (!source.readUInt32(&value))
            return false;
        count = value;
    }
    if (count < 0 || count > INT32_MAX || count > fBytesLeft(source))
        return false;
    if (count == 0)
        return true;
    std::vector<char> bytes(size_t(count), 0);
    if (!source.readBytes(bytes.data(), int32_t(count)))
        return false;
    return !target || target->writeBytes(bytes.data(), int32_t(count));
}

bool writeBlock(FStream& target, FMemoryStream* source)
{
    const int64_t size = source ? source->getSize() : 0;
    if (size > INT32_MAX)
        return false;
    if (!target.writeUInt32(uint32_t(size)))
        return false;
    return size == 0 || target.writeBytes(source->getBuffer(), int32_t(size));
}

} // namespace

MTrack::MTrack() = default;

MTrack::MTrack(MRoot* root, const PPortAddress& address) : address_(address), root_(root) {}

MTrack::MTrack(MTrack& other, bool takeOver)
    : number_(other.number_), address_(other.address_), root_(other.root_)
{
    if (takeOver) {
        channelSetup_ = std::move(other.channelSetup_);
    }
}

MTrack::MTrack(const MTrack& other)
    : FShared(other), muted_(other.muted_), number_(other.number_), address_(other.address_),
      channel_(other.channel_), root_(other.root_)
{
    if (other.channelSetup_) {
        channelSetup_ = FRef<FMemoryStream>::adopt(newSetupStream());
        if (other.channelSetup_->getSize() > 0)
            // A copy into a memory stream, which only fails without memory.
            (void)channelSetup_->writeBytes(other.channelSetup_->getBuffer(), int32_t(other.channelSetup_->getSize()));
    }
}

MTrack::~MTrack()
{
    setChannelSetup(nullptr);
    clearQueue();
}

void MTrack::setChannelSetup(FMemoryStream* setup)
{
    channelSetup_ = FRef<FMemoryStream>::adopt(setup);
}

bool MTrack::setChannel(PDeviceNode* channel)
{
    if (!channel || !channel->isKindOf<PChannel>() || connecting_) {
        channel_ = channel;
        return true;
    }
    if (connected_ && channel_) {
        disconnect();
        channel_ = channel;
        connect();
    } else {
        channel_ = channel;
    }
    return true;
}

bool MTrack::clearChannel()
{
    if (connected_) {
        disconnect();
        channel_ = nullptr;
        connect();
    } else {
        channel_ = nullptr;
    }
    return true;
}

PPort* MTrack::getInputPort() { return nullptr; }
PPort* MTrack::getOutputPort() { return nullptr; }

bool MTrack::connect()
{
    if (connected_)
        return false;
    connected_ = true;
    connecting_ = true;
    PStudio& studio = PStudio::getInstance();
    const PPortAddress address = address_;
    bool wire = true;
    switch (address.kind) {
    case PPortAddress::kDevice:
        setChannel(studio.findDevice(address.deviceName.getText()));
        break;
    case PPortAddress::kCreatedChannel:
        connectCreatedChannel();
        break;
    case PPortAddress::kPort:
        if (PPort* output = getOutputPort())
            studio.connect(output, address);
        wire = false;
        break;
    case PPortAddress::kChannel:
        if (PDevice* device = studio.findDevice(address.deviceName.getText()))
            setChannel(device->findChannelById(address.id));
        break;
    case PPortAddress::kNode:
        if (auto* reference = fCast<FNodeID>(address.getObject())) {
            reference->rewind();
            setChannel(dynamic_cast<PDeviceNode*>(studio.resolveDeviceReference(*reference)));
        }
        break;
    default:
        break;
    }
    connecting_ = false;
    if (wire && channel_ && channel_->isKindOf<PChannel>()) {
        auto* channel = static_cast<PChannel*>(channel_);
        PPort* output = getOutputPort();
        PPort* input = channel->getInput();
        if (output && input) {
            output->disconnectAll();
            input->disconnectAll();
            output->connect(input);
            input->trackConnected(this);
        }
        PPort* channelOut = channel->getOutput();
        PPort* trackIn = getInputPort();
        if (channelOut && trackIn) {
            channelOut->disconnectAll();
            trackIn->disconnectAll();
            channelOut->connect(trackIn);
            channelOut->trackConnected(this);
        }
    }
    deferChanged(kConnectionChanged);
    return true;
}

bool MTrack::disconnect()
{
    if (!connected_)
        return false;
    connected_ = false;
    if (PPort* output = getOutputPort())
        output->disconnectAll();
    if (PPort* input = getInputPort())
        input->disconnectAll();
    switch (address_.kind) {
    case PPortAddress::kPort:
        if (PPort* output = getOutputPort())
            PStudio::getInstance().disconnect(output, address_);
        break;
    case PPortAddress::kCreatedChannel:
        disconnectCreatedChannel();
        break;
    default:
        break;
    }
    channel_ = nullptr;
    changed(kConnectionChanged);
    return true;
}

bool MTrack::connectCreatedChannel()
{
    if (channel_)
        return false;
    PDevice* device = PStudio::getInstance().findDevice(address_.deviceName.getText());
    PChannel* channel = device ? device->createTrackChannel(address_.id, number_) : nullptr;
    if (!channel)
        return false;
    if (!channelSetup_) {
        channelSetup_ = FRef<FMemoryStream>::adopt(newSetupStream());
        channel->portsChanged();
    } else {
        channelSetup_->rewind();
        FObjectArchive archive(channelSetup_.get(), false);
        // A channel that cannot take the stored set-up keeps what it had: the track still plays.
        (void)channel->readFrom(archive);
    }
    channel_ = channel;
    return true;
}

bool MTrack::saveChannelState()
{
    if (!channel_)
        return false;
    if (!channelSetup_)
        channelSetup_ = FRef<FMemoryStream>::adopt(newSetupStream());
    channelSetup_->rewind();
    channelSetup_->truncate();
    FObjectArchive archive(channelSetup_.get(), true);
    const bool written = channel_->writeTo(archive);
    channelSetup_->trimToSize();
    return written;
}

void MTrack::disconnectCreatedChannel()
{
    if (!channel_)
        return;
    PDevice* device = PStudio::getInstance().findDevice(address_.deviceName.getText());
    if (!device || !channel_->isKindOf<PChannel>())
        return;
    saveChannelState();
    device->releaseTrackChannel(static_cast<PChannel*>(channel_));
    channel_ = nullptr;
}

bool MTrack::projectActivated() { return true; }

bool MTrack::setMuted(bool muted)
{
    muted_ = muted;
    return true;
}

void MTrack::dataChanged() {}

// Without a running transport the song position is the start: only changes that reach behind it
// drop what was prepared.
void MTrack::rangeChanged(const TTime& from, const TTime& to)
{
    const TTime position = getPlayPosition();
    if (to.isBeforeOrAt(position))
        return;
    if (from.isBefore(position))
        dataChanged();
}

TTime MTrack::getPlayPosition() { return TTime(TTimeDomain::seconds(), 0.0); }

void MTrack::queueEvent(PEvent* event)
{
    queueLock_.lock();
    queue_.insert(event);
    queueLock_.unlock();
}

void MTrack::stopPlayback() { clearQueue(); }

void MTrack::clearQueue()
{
    queueLock_.lock();
    queue_.removeAll();
    queueLock_.unlock();
}

int32_t MTrack::countQueued()
{
    queueLock_.lock();
    const int32_t count = queue_.getCount();
    queueLock_.unlock();
    return count;
}

void MTrack::processPlayback(const TTime&) {}
void MTrack::reservedHook(int64_t) {}
void MTrack::cycleWrapped(double) {}
void MTrack::setPartActive(MEvent*, bool, bool) {}
int32_t MTrack::countAttachments() { return 0; }
CmObject* MTrack::getAttachment(int32_t) { return nullptr; }
bool MTrack::addAttachment(CmObject*, bool) { return false; }
bool MTrack::removeAttachment(CmObject*) { return false; }

void MTrack::setNumber(int32_t number)
{
    number_ = number;
    if (channel_ && channel_->isKindOf<PChannel>())
        static_cast<PChannel*>(channel_)->setChannelId(number);
}

void MTrack::refreshRouteNames()
{
    if (address_.kind != PPortAddress::kPort)
        return;
    PPort* peer = PStudio::getInstance().getConnectedPort(getOutputPort());
    if (!peer || !peer->getConnection(0) || !peer->getOwner() || !peer->getOwner()->isKindOf<PDevice>())
        return;
    address_.deviceName = static_cast<PDevice*>(peer->getOwner())->getName();
    address_.portName = peer->getName();
}

bool MTrack::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    refreshRouteNames();
    if (!stream->writeInt16(address_.kind))
        return false;
    archive.writeString(address_.deviceName);
    if (!stream->writeInt32(address_.id))
        return false;
    if (address_.kind == PPortAddress::kPort)
        archive.writeString(address_.portName);
    if (address_.kind == PPortAddress::kCreatedChannel) {
        if (channel_ && channelSetup_)
            saveChannelState();
        if (!writeBlock(*stream, channelSetup_.get()))
            return false;
    }
    if (address_.kind == PPortAddress::kNode && !writeBlock(*stream, fCast<FNodeID>(address_.getObject())))
        return false;
    return archive.error == 0;
}

bool MTrack::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int16_t kind = 0;
    if (!stream || !stream->readInt16(&kind) || !archive.readString(address_.deviceName))
        return false;
    address_.kind = kind;
    if (archive.getClassVersion("MTrack") >= 1) {
        if (!stream->readInt32(&address_.id))
            return false;
    } else {
        int16_t id = 0;
        if (!stream->readInt16(&id))
            return false;
        address_.id = id;
    }
    if (kind == PPortAddress::kPort && !archive.readString(address_.portName))
        return false;
    if (kind == PPortAddress::kCreatedChannel) {
        setChannelSetup(nullptr);
        FMemoryStream* setup = newSetupStream();
        if (!readBlock(*stream, setup, false)) {
            setup->release();
            return false;
        }
        if (setup->getSize() > 0) {
            setup->rewind();
            setChannelSetup(setup);
        } else {
            setup->release();
        }
    }
    if (kind == PPortAddress::kNode) {
        FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
        if (!readBlock(*stream, id.get(), true))
            return false;
        id->rewind();
        address_.setObject(id.get());
    }
    return archive.error == 0;
}

bool MTrack::store(FAttributes& attributes)
{
    refreshRouteNames();
    attributes.setInt64("Connection Type", address_.kind);
    attributes.setString("Device Name", address_.deviceName);
    attributes.setInt64("Channel ID", address_.id);
    if (address_.kind == PPortAddress::kPort)
        attributes.setString("Port Name", address_.portName);
    if (address_.kind == PPortAddress::kCreatedChannel && channel_ && channelSetup_) {
        saveChannelState();
        channelSetup_->rewind();
        attributes.setObject("ChannelSetup", channelSetup_.get());
    }
    return true;
}

bool MTrack::restore(FAttributes& attributes)
{
    int16_t kind = 0;
    if (!attributes.getInt16("Connection Type", &kind))
        return false;
    address_.kind = kind;
    attributes.getString("Device Name", address_.deviceName);
    int32_t id = 0;
    address_.id = attributes.getInt32("Channel ID", &id) ? id : 0;
    if (kind == PPortAddress::kPort)
        attributes.getString("Port Name", address_.portName);
    if (kind == PPortAddress::kCreatedChannel) {
        setChannelSetup(static_cast<FMemoryStream*>(fTakeObject(attributes, "ChannelSetup", "FMemoryStream")));
        if (channelSetup_) {
            channelSetup_->swapBytes = 1;
            channelSetup_->rewind();
        }
    }
    return true;
}

// Devices, channels and tracks for the track tests; stored-form helpers.
#include "testtracks.h"

#include <cstring>

#include "devices/pstudio.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(TestChannel, 0)
OX_REGISTER_CLASS(TestDevice, 0)
OX_REGISTER_CLASS(TestTrack, 1)

TestChannel::TestChannel()
    : selection(new UValue), input(new PInput(this, "In")), output(new POutput(this, "Out"))
{
}
TestChannel::TestChannel(const TestChannel& other)
    : PChannel(other), state(other.state), selection(new UValue), input(new PInput(this, "In")),
      output(new POutput(this, "Out"))
{
}
TestChannel::~TestChannel()
{
    selection->release();
    (void)input->disconnectAll();
    (void)output->disconnectAll();
    input->release();
    output->release();
}
CmObject* TestChannel::getParameter(int32_t tag) { return tag == 4000 ? selection : nullptr; }
bool TestChannel::writeTo(FArchive& archive) { return archive.stream->writeInt32(state); }
bool TestChannel::readFrom(FArchive& archive) { return archive.stream->readInt32(&state); }

TestDevice::TestDevice(const char* name) : PDevice(name), port(new PMultiInput(this, "Out 1"))
{
    (void)addInput(port, true);
}
TestDevice::TestDevice(const TestDevice& other) : TestDevice(other.getName().getText()) {}
TestDevice::~TestDevice() = default;

PChannel* TestDevice::createTrackChannel(int32_t channelId, int32_t)
{
    ++created;
    auto* channel = new TestChannel;
    channel->setChannelId(channelId);
    return channel;
}

bool TestDevice::releaseTrackChannel(PChannel* channel)
{
    ++released;
    return PDevice::releaseTrackChannel(channel);
}

TestTrack::TestTrack() : input(new PInput(this, "Track In")), output(new POutput(this, "Track Out")) {}
TestTrack::TestTrack(const TestTrack& other)
    : MTrack(other), input(new PInput(this, "Track In")), output(new POutput(this, "Track Out"))
{
}
TestTrack::~TestTrack()
{
    disconnect();
    (void)input->disconnectAll();
    (void)output->disconnectAll();
    input->release();
    output->release();
}

StudioDevices::~StudioDevices()
{
    for (int32_t i = 0; i < count_; ++i)
        PStudio::getInstance().removeDevice(devices_[i]);
}

TestDevice* StudioDevices::add(const char* name)
{
    auto* device = new TestDevice(name);
    PStudio::getInstance().addDevice(device);
    devices_[count_++] = device;
    return device;
}


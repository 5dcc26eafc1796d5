// Devices, channels and a track with ports for the track tests, and helpers that send objects
// through both stored forms.
#pragma once

#include <cstdint>

#include "devices/pdevice.h"
#include "devices/pport.h"
#include "engine/mtrack.h"
#include "frame/storage/fmemorystream.h"
#include "frame/values/uvalue.h"
#include "support/archivecopy.h"

class FAttributes;

// A channel whose one parameter is its state; portsChanged resets it to the default 7.
class TestChannel : public PChannel {
    OX_CLASS(TestChannel, PChannel)
public:
    TestChannel();
    TestChannel(const TestChannel& other);
    ~TestChannel() override;
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    void portsChanged() override { state = 7; }
    PPort* getInput() override { return input; }
    PPort* getOutput() override { return output; }
    // Tag 4000: the selection value (style 1).
    CmObject* getParameter(int32_t tag) override;

    int32_t state = 0;
    UValue* selection;
    PInput* input;
    POutput* output;
};

// A device that makes test channels for tracks and has one registered input named "Out 1" (the
// interface's MIDI output seen from the tracks).
class TestDevice : public PDevice {
    OX_CLASS(TestDevice, PDevice)
public:
    explicit TestDevice(const char* name = nullptr);
    TestDevice(const TestDevice& other);
    ~TestDevice() override;
    PChannel* createTrackChannel(int32_t channelId, int32_t trackNumber) override;
    bool releaseTrackChannel(PChannel* channel) override;

    int32_t created = 0;
    int32_t released = 0;
    PPort* port; // the device's
};

// A track with an input and an output port, as the track kinds have.
class TestTrack : public MTrack {
    OX_CLASS(TestTrack, MTrack)
public:
    TestTrack();
    TestTrack(const TestTrack& other);
    ~TestTrack() override;
    PPort* getInputPort() override { return input; }
    PPort* getOutputPort() override { return output; }

    PInput* input;
    POutput* output;
};

// Registers devices with the studio for one test and removes them at its end.
class StudioDevices {
public:
    StudioDevices() = default;
    StudioDevices(const StudioDevices&) = delete;
    StudioDevices& operator=(const StudioDevices&) = delete;
    ~StudioDevices();
    // The studio keeps one reference; the answer is borrowed.
    TestDevice* add(const char* name);

private:
    TestDevice* devices_[8] = {};
    int32_t count_ = 0;
};

using testsupport::archiveCopy;
using testsupport::archiveReadBack;
using testsupport::patchVersion;
using testsupport::storedAttributes;

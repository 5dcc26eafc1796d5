// PAudioDevice: the studio's audio device over the audio engine: its sample rate, the sample size
// and file type of recordings, and the rates it offers.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/pdevice.h"

// Counted; the studio holds the one that the start-up registers. Main thread.
class PAudioDevice : public PDevice {
    OX_CLASS(PAudioDevice, PDevice)
public:
    static constexpr const char* kDeviceName = "Audio";
    enum RecordFileType : int32_t { kWave = 0, kAiff = 1 };

    PAudioDevice() : PDevice(kDeviceName) {}
    explicit PAudioDevice(const char* name) : PDevice(name) {}
    PAudioDevice(const PAudioDevice& other) = default;

    // The engine's rate in hertz.
    virtual float getSampleRate() const;
    // 1 when the engine runs at the rate afterwards; 0 when it refused (a rate its driver cannot
    // run, or one the clock source dictates otherwise).
    virtual int32_t setSampleRate(float rate);
    // The rates the engine's driver offers, lowest first.
    int32_t getSampleRateCount() const;
    int32_t getSampleRateAt(int32_t index) const;

    // Recordings are written with 16, 24 or 32 bits; 1 when set, 0 for another size.
    virtual int32_t getBitsPerSample() const { return bitsPerSample_; }
    virtual int32_t setBitsPerSample(int32_t bits);

    // 0 Wave, 1 AIFF (big-endian samples). False for another index or the type already set.
    int32_t getRecordFileType() const { return recordFileType_; }
    virtual bool setRecordFileType(int32_t type);

private:
    std::vector<int32_t> offeredRates() const;

    int32_t bitsPerSample_ = 16;
    int32_t recordFileType_ = kWave;
};

// PArrangeSetup: a project's setup values (start, length, frame rate, display format and offset,
// sample rate and size, pan law, record file type) with their stored forms and the settings defaults.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "transport/ttime.h"

// Owned (counted) by its project document; main thread only.
class PArrangeSetup : public FShared {
    OX_CLASS(PArrangeSetup, FShared)
public:
    static constexpr const char* kDefaultsSection = "Arrangement Setup";
    static constexpr float kMinSampleRate = 10000.0f;
    static constexpr float kMaxSampleRate = 1024000.0f;
    static constexpr float kDefaultSampleRate = 44100.0f;

    // The built-in defaults; with fromDefaults the values a new project starts with are then read
    // from the settings section.
    explicit PArrangeSetup(bool fromDefaults = false);
    PArrangeSetup(const PArrangeSetup& other);
    PArrangeSetup& operator=(const PArrangeSetup&) = delete;

    // The current values become the ones new projects start with.
    void saveAsDefaults() const;

    [[nodiscard]] bool readFrom(FArchive& archive) override;
    [[nodiscard]] bool writeTo(FArchive& archive) override;
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes& attributes) override;

    TTime start{TTimeDomain::seconds(), 0.0};
    TTime length{TTimeDomain::seconds(), 600.0};
    int32_t frameType = 5;  // 2 to 7: 24, 25, 29.97, 30, 29.97 drop, 30 drop fps
    int32_t timeFormat = 5; // a time-domain kind
    TTime displayOffset{TTimeDomain::seconds(), 0.0};
    float sampleRate = kDefaultSampleRate;
    int32_t sampleSize = 16; // bits, 16 or 24
    int32_t panLaw = 2;      // 1 "-6dB", 2 "-3dB", 4 "0dB"
    int32_t recordFile = 0;  // 0 Wave, 1 AIFF

private:
    void readDefaults();
    // A rate out of range becomes the default rate, a size other than 16 or 24 becomes 24.
    void checkStoredValues();
};

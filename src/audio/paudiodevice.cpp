// PAudioDevice: rates, sample sizes and record file types, passed to the audio engine.
#include "audio/paudiodevice.h"

#include <cmath>

#include "frame/base/fclass.h"
#include "vurovo/vurovo.h"

OX_REGISTER_CLASS(PAudioDevice, 0)

namespace {

// The engine's rates, in the order of the bits of its rate mask.
constexpr int32_t kEngineRates[SM_SAMPLE_RATE_BITS] = SM_SAMPLE_RATE_TABLE;

// The engine's record formats: 2, 3 and 4 are 16, 24 and 32 bits.
int32_t recordFormatOf(int32_t bits)
{
    switch (bits) {
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

} // namespace

float PAudioDevice::getSampleRate() const
{
    int32_t rate = 0;
    (void)SM_getSampleRates(&rate, 1);
    return float(rate);
}

int32_t PAudioDevice::setSampleRate(float rate)
{
    if (!std::isfinite(rate) || rate < 1.0f || rate > 1.0e6f)
        return 0;
    const int32_t wanted = int32_t(std::lround(rate));
    if (!SM_setSampleRate(wanted))
        return 0;
    return int32_t(getSampleRate()) == wanted ? 1 : 0;
}

std::vector<int32_t> PAudioDevice::offeredRates() const
{
    int32_t current = 0;
    const int32_t mask = SM_getSampleRates(&current, 1);
    std::vector<int32_t> rates;
    for (size_t i = 0; i < std::size(kEngineRates); ++i)
        if (mask & (1 << i))
            rates.push_back(kEngineRates[i]);
    return rates;
}

int32_t PAudioDevice::getSampleRateCount() const { return int32_t(offeredRates().size()); }

int32_t PAudioDevice::getSampleRateAt(int32_t index) const
{
    const std::vector<int32_t> rates = offeredRates();
    return index >= 0 && index < int32_t(rates.size()) ? rates[size_t(index)] : 0;
}

int32_t PAudioDevice::setBitsPerSample(int32_t bits)
{
    const int32_t format = recordFormatOf(bits);
    if (format == 0 || !SM_setRecordFormat(format, 0))
        return 0;
    bitsPerSample_ = bits;
    return 1;
}

bool PAudioDevice::setRecordFileType(int32_t type)
{
    if (type < kWave || type > kAiff || type == recordFileType_)
        return false;
    (void)SM_setRecordReverseEndian(type == kAiff ? 1 : 0);
    recordFileType_ = type;
    return true;
}

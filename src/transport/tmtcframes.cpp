// Timecode arithmetic: frame rates, MTC rate fields and drop-frame labels.
#include "transport/tmtcframes.h"

#include <cmath>

namespace mtc {

double frameRateOfKind(int32_t kind)
{
    switch (kind) {
    case 3: return 25.0;
    case 4:
    case 6: return 30000.0 / 1001.0;
    case 5:
    case 7: return 30.0;
    default: return 24.0;
    }
}

int32_t framesPerSecondOfKind(int32_t kind) { return static_cast<int32_t>(std::ceil(frameRateOfKind(kind))); }

bool isDropFrameKind(int32_t kind) { return kind == 6 || kind == 7; }

int32_t rateCodeOfKind(int32_t kind)
{
    switch (kind) {
    case 3: return 1;
    case 4:
    case 5: return 3;
    case 6:
    case 7: return 2;
    default: return 0;
    }
}

int32_t kindOfRateCode(int32_t code)
{
    static constexpr int32_t kinds[4] = {2, 3, 6, 5};
    return kinds[code & 3];
}

Fields splitFrames(int64_t count, int32_t kind)
{
    const int32_t fps = framesPerSecondOfKind(kind);
    if (count < 0)
        count = 0;
    if (isDropFrameKind(kind)) {
        const int64_t perTenMinutes = 600LL * fps - 18LL;
        const int64_t perMinute = 60LL * fps - 2LL;
        const int64_t tens = count / perTenMinutes;
        const int64_t rest = count % perTenMinutes;
        count += 18LL * tens;
        if (rest >= 2)
            count += 2LL * ((rest - 2) / perMinute);
    }
    Fields f;
    f.frames = static_cast<int32_t>(count % fps);
    count /= fps;
    f.seconds = static_cast<int32_t>(count % 60);
    count /= 60;
    f.minutes = static_cast<int32_t>(count % 60);
    f.hours = static_cast<int32_t>((count / 60) % 24);
    return f;
}

int64_t joinFields(const Fields& fields, int32_t kind)
{
    const int64_t fps = framesPerSecondOfKind(kind);
    const int64_t totalMinutes = 60LL * fields.hours + fields.minutes;
    int64_t count = (totalMinutes * 60 + fields.seconds) * fps + fields.frames;
    if (isDropFrameKind(kind))
        count -= 2 * (totalMinutes - totalMinutes / 10);
    return count;
}

} // namespace mtc

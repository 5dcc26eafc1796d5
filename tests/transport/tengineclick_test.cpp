// The engine click scales the metronome's volume range onto the engine's instead of clamping it,
// so that every setting below full stays quieter than full.
#include <gtest/gtest.h>

#include "transport/tengineclick.h"

namespace {

TEST(EngineClick, VolumeIsScaledOntoTheEnginesRange)
{
    struct Case {
        int32_t volume, engine;
    };
    for (const Case c : {Case{0, 0}, Case{0x3FFF, 63}, Case{0x7FFF, 127}, Case{-4, 0}, Case{100000, 127}, Case{300, 1}})
        EXPECT_EQ(TEngineClick::engineVolume(c.volume), c.engine) << c.volume;
}

} // namespace

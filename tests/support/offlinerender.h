// Renders a range of the audio engine offline (SM_processOffline) and keeps what reached each of
// its first hardware outputs, for tests that compare the engine's output with what it must be.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "vurovo/engine.h"
#include "vurovo/vurovo.h"

namespace testsupport {

namespace offlinerender {
inline std::atomic<std::vector<std::vector<float>>*> captured{nullptr};

inline void capture(void*, const float* const* outputs, int count, int frames)
{
    // Only the render's blocks: the dummy driver's thread calls the tap between renders too.
    std::vector<std::vector<float>>* into = captured.load();
    if (!into || !vurovo::Engine::get().offline.load())
        return;
    for (size_t p = 0; p < into->size() && int(p) < count; ++p)
        (*into)[p].insert((*into)[p].end(), outputs[p], outputs[p] + frames);
}
} // namespace offlinerender

// [first, first + frames) of the open engine; one vector per output port 0..ports-1.
inline std::vector<std::vector<float>> renderOffline(int32_t first, int32_t frames, int32_t ports)
{
    std::vector<std::vector<float>> outputs{static_cast<size_t>(ports)};
    offlinerender::captured = &outputs;
    vurovo::Engine::get().outputTap.store(&offlinerender::capture);
    SM_OfflineRequest request{};
    request.firstFrame = first;
    request.endFrame = first + frames;
    EXPECT_EQ(SM_processOffline(&request), 1);
    vurovo::Engine::get().outputTap.store(nullptr);
    offlinerender::captured = nullptr;
    return outputs;
}

} // namespace testsupport

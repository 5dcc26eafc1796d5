// FSeekMode: where a stream's seek counts from. The numbers are those that plug-in interfaces pass.
#pragma once

#include <cstdint>

enum class FSeekMode : int32_t {
    kSet = 0,     // from the start
    kCurrent = 1, // from the current position
    kEnd = 2,     // from the end
};

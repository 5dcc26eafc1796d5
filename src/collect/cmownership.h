// CmOwnership: what a container does to its elements' reference counts. The numbers are stored in
// archives beside the elements.
#pragma once

#include <cstdint>

// A number read from a file that is none of these behaves as kNone.
enum class CmOwnership : int16_t {
    kNone = 0,   // nothing on add or removal
    kOwns = 1,   // takes over the caller's reference on add, releases on removal
    kShared = 2, // retains on add, releases on removal
};

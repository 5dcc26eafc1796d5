// How many bytes a stream still holds after its position: readers of the device layer check every
// stored count and length against it before they allocate or loop.
#pragma once

#include <cstdint>

class FStream;

// 0 for a stream that cannot tell; the position is left where it was.
int64_t pBytesLeft(FStream& stream);

// Guards for readers of stored data: how many bytes a stream can still deliver, and a read of a
// stored length that never reserves more than what actually arrives.
#pragma once

#include <cstdint>
#include <vector>

class FStream;

// Bytes between the position and the end of the stream; INT64_MAX when the stream cannot tell.
int64_t fBytesLeft(FStream& stream);

// Reads exactly n bytes into `out` (replaced), in steps, so a length taken from the data cannot
// make the reader allocate more than the stream delivers. False on a short read (`out` then holds
// what arrived).
bool fReadBounded(FStream& stream, uint64_t n, std::vector<uint8_t>& out);

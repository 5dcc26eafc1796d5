// fStreamHasError: whether a stream (or the stream under a buffer) met an error that the byte counts
// of its operations did not show, such as a buffered write that failed when it was passed on.
#pragma once

class FStream;

// True when a file stream recorded an error, or a buffered stream failed to pass its bytes on (its
// wrapped stream asked too). Other streams report every failure through their counts: false.
bool fStreamHasError(FStream* stream);

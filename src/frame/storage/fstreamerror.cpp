// Asking a stack of streams whether any of them met an error.
#include "frame/storage/fstreamerror.h"

#include "frame/storage/fbufferedstream.h"
#include "frame/storage/ffilestream.h"

bool fStreamHasError(FStream* stream)
{
    // A buffer over a buffer over a file: each layer is asked in turn.
    for (int depth = 0; stream && depth < 16; ++depth) {
        if (auto* file = dynamic_cast<FFileStream*>(stream))
            return file->hasError();
        auto* buffered = dynamic_cast<FBufferedStream*>(stream);
        if (!buffered)
            return false;
        if (buffered->hasError())
            return true;
        stream = buffered->getStream();
    }
    return false;
}

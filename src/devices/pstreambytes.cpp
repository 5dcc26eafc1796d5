// The bytes left in a stream after its position.
#include "devices/pstreambytes.h"

#include "frame/storage/fstream.h"

int64_t pBytesLeft(FStream& stream)
{
    const int64_t here = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    (void)stream.seek(here, FSeekMode::kSet);
    return here >= 0 && end >= here ? end - here : 0;
}

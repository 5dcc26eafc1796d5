// The default tempo and signature interfaces: class objects and the interlocked release.
#include "transport/tdefaulttracks.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TDefaultTempoTrack, 0)
OX_REGISTER_CLASS(TDefaultSignatureTrack, 0)

void TDefaultTempoTrack::release()
{
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TDefaultSignatureTrack::release()
{
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

// Meta events of standard MIDI files.
#include "midi/msmfevent.h"

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MSmfEvent)

void MSmfEvent::setData(const uint8_t* bytes, int32_t length)
{
    if (!bytes || length <= 0)
        data_.clear();
    else
        data_.assign(bytes, bytes + length);
}

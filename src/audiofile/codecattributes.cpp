// CodecAttributes: the extensible record's fields.
#include "audiofile/codecattributes.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CodecAttributes, 0)

bool CodecAttributes::getChannelMask(uint32_t& mask) const
{
    if (extraData.size() < 6)
        return false;
    mask = static_cast<uint32_t>(extraData[2]) | static_cast<uint32_t>(extraData[3]) << 8 |
           static_cast<uint32_t>(extraData[4]) << 16 | static_cast<uint32_t>(extraData[5]) << 24;
    return true;
}

bool CodecAttributes::getSubFormat(uint16_t& tag) const
{
    if (extraData.size() < 22)
        return false;
    tag = static_cast<uint16_t>(extraData[6] | extraData[7] << 8);
    return true;
}

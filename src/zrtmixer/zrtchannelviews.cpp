// What an audio channel offers its views: the view types of its strip.
#include "zrtmixer/zrtchannel.h"

UStringListValue* ZRTChannel::createViewTypeList(int32_t kind)
{
    if (kind != 1)
        return PMixerChannel::createViewTypeList(kind);
    static const char* const kTypes[] = {"Narrow", "Wide", "Inserts", "EQs", "EQ +", "Sends", "Sends +"};
    return makeViewTypeList(kTypes, 7);
}

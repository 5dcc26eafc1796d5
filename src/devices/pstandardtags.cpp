// The names of the standard parameter tags that devices share.
#include "devices/pstudio.h"

#include <iterator>

const char* getStandardTagName(int32_t tag)
{
    static const char* const kNames1024[] = {"name", "volume", "pan", "mute", "solo", "fxActive", "eqActive", "insert"};
    static const char* const kNames4000[] = {
        "selected",      "monitor",       "recordEnable",   "stereo",      "program",     "bank",
        "channel",       "input",         "output",         "meter",       "meterMax",    "meterRight",
        "meterRightMax", "clip",          "peak",           "write",       "read",        "start",
        "stop",          "forward",       "rewind",         "record",      "punchIn",     "punchOut",
        "cycle",         "time",          "displayTime",    "timeFormat",  "tempo",       "signature",
        "punchInTime",   "punchOutTime",  "cycleLeftTime",  "cycleRightTime", "preRoll",  "postRoll",
        "syncActive",    "syncSource",    "editMode",       "usePrePost"};
    if (tag >= 1024 && tag < 1024 + int32_t(std::size(kNames1024)))
        return kNames1024[tag - 1024];
    if (tag >= 4000 && tag < 4000 + int32_t(std::size(kNames4000)))
        return kNames4000[tag - 4000];
    return "";
}

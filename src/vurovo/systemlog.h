// The engine's messages and those of the libraries it uses, passed to the program's log.
#pragma once

#include "vurovo/vurovo.h"

namespace vurovo {

// Where lines go: the callback SM_setLogCallback installed, or standard error without one.
void setLogCallback(SM_LogCallback callback);
void logLine(const char* text);

// libjack's error and info messages go to the log from now on (no-op without JACK). Whoever else
// sets libjack's handlers (PortAudio's JACK host API does) calls it again afterwards.
void routeJackMessages();

// While one lives, libjack's messages are dropped: PortAudio probing for a JACK server of its own is
// no concern of the program's.
class QuietJack {
public:
    QuietJack();
    ~QuietJack();
    QuietJack(const QuietJack&) = delete;
    QuietJack& operator=(const QuietJack&) = delete;
};

} // namespace vurovo

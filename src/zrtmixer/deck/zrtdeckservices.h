// What the audio deck asks of the rest of the program: alerts to the user and the global
// transport's running state, stop, relocation and restart.
#pragma once

#include <cstdint>

class FDefaults;

namespace zrtdeck {

// Shows the text as an alert (through the studio's windows; logged without them). The format takes
// printf arguments.
void alert(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The deck's section of the studio settings; null while the settings are closed.
FDefaults* deckSettings();

// Whether the global transport runs or is about to.
bool isTransportRunning();
// Stops the transport and waits until it has; answers whether it ran before.
bool stopTransport();
// Locates the transport to its current position (so every client is positioned again), then
// starts it again when asked.
void relocateTransport(bool restart);
// The transport's play time in seconds; 0 without a transport.
double transportPlayTime();

} // namespace zrtdeck

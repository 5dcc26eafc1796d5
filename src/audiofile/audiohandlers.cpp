// The one registration sequence of the format handlers, in the registry's order.
#include "audiofile/audiohandlerregistry.h"
#include "audiofile/wavefilehandler.h"

namespace audiohandlers {

void registerAll()
{
    // Entries flagged kAtHead go in front of the earlier ones, so each new format that is to come
    // before WAVE registers ahead of it here. Only WAVE is built so far.
    WaveFileHandler::registerFormat();
}

} // namespace audiohandlers

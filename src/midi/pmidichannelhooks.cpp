// What the MIDI side answers a MIDI mixer channel: the node behind a MIDI interface's port its
// output feeds, and the transport's play time for the changes it records.
#include "devices/pmidichannel.h"
#include "devices/pport.h"
#include "frame/base/fcast.h"
#include "midi/pmidiinterface.h"
#include "transport/tgtransport.h"

namespace {

FNode* interfaceNode(PPort* destination, int32_t midiChannel)
{
    auto* interface = fCast<PMidiInterface>(destination ? destination->getOwner() : nullptr);
    return interface ? interface->findPortNode(destination, midiChannel) : nullptr;
}

double playTime()
{
    TGTransport* transport = TGTransport::get();
    return transport ? transport->getPlayTime() : -1.0;
}

[[maybe_unused]] const bool gHooks =
    (PMidiChannel::setTargetFinder(&interfaceNode), PMidiChannel::setPlayTimeSource(&playTime), true);

} // namespace

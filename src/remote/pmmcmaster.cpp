// The machine control master device: its switching by the transport device and the locate flag.
#include "remote/pmmcmaster.h"

#include "devices/pmidiport.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "transport/tmachinecontrol.h"
#include "transport/ttransport.h"

OX_REGISTER_CLASS(PMmcMaster, 0)

namespace {
PDevice* makeMaster(TTransport* transport) { return new PMmcMaster(transport); }

// The sync set-up offers this master; the transport asks it for a pending locate.
const bool gMachineControlInstalled = (TMachineControl::install({PMmcMaster::kName, &makeMaster, &PMmcMaster::isLocatePending}), true);
} // namespace

PMmcMaster::PMmcMaster(TTransport* transport) : PDevice(kName), transport_(transport)
{
    (void)addOutput(new PMidiOutput(this, "MMC Output"), false);
}

PMmcMaster::~PMmcMaster() { activate(false); }

std::atomic<bool>& PMmcMaster::locatePending()
{
    static std::atomic<bool> pending{false};
    return pending;
}

void PMmcMaster::noteLocateSent(bool transportPlaying)
{
    if (!transportPlaying)
        locatePending().store(true, std::memory_order_release);
}

bool PMmcMaster::start()
{
    locatePending().store(false, std::memory_order_release);
    return true;
}

void PMmcMaster::activate(bool on)
{
    if (on == active_ || !transport_)
        return;
    active_ = on;
    if (on)
        (void)transport_->addTransportClient(this);
    else
        (void)transport_->removeTransportClient(this);
}

int32_t PMmcMaster::handleMessage(FMessage& message)
{
    if (message.isName("TransportActivate") || message.isName("TransportDeactivate")) {
        activate(message.isName("TransportActivate"));
        return 0;
    }
    return PDevice::handleMessage(message);
}

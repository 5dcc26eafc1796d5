// PMidiInterface: the device base of the MIDI drivers. It owns a socket per hardware port, follows
// the transport (stop sends the pending note-offs) and pumps its output queues ahead of the clock
// from a periodic transport call, keeps the user's port names and visibility in the settings, and
// a device-tree node per port.
#pragma once

#include <cstdint>
#include <mutex>

#include "devices/pdevice.h"
#include "transport/ttransportclient.h"

class PMidiInSocket;
class PMidiOutSocket;
struct TransportClientRecord;

namespace pmidi {
// The transport's clock time now, in seconds: offline the time the transport was stepped to,
// otherwise the monotonic clock the transport samples. Any thread; never waits.
double clockNow();
} // namespace pmidi

// Reference-counted; the studio holds it. Main thread, except the transport calls (the transport's
// timer or offline thread) and the sockets' sends.
class PMidiInterface : public PDevice, public TTransportClient, public TransportTimeListener {
    OX_CLASS(PMidiInterface, PDevice)
public:
    static constexpr double kLookAhead = 0.2;
    static constexpr double kLivePeriod = 0.01;
    static constexpr int32_t kTickId = 1;

    PMidiInterface() : PMidiInterface("Noname Device") {}
    explicit PMidiInterface(const char* name);
    // A copy is inactive and has no sockets.
    PMidiInterface(const PMidiInterface& other);
    ~PMidiInterface() override;

    // Joins the transport, opens the ports, then gives them the user's names and visibility.
    bool openPorts() override;
    bool closePorts() override;
    // "In <system name>" and "In Flags <system name>" for the output sockets, "Out ..." for the
    // input sockets, in the section named after the device.
    void storeSettings() override;
    bool addInput(PPort* port, bool registerPort) override;
    bool removeInput(PPort* port) override;
    bool addOutput(PPort* port, bool registerPort) override;
    bool removeOutput(PPort* port) override;
    // "ConnectMidiThru" and "DisconnectMidiThru" with "Input" (an output socket), "Output" (an
    // input socket), "SourceChannel" and "DestinationChannel".
    int32_t handleMessage(FMessage& message) override;

    // The port's node, or with a channel of 0 to 15 that channel's node under it; null for none.
    FNode* findPortNode(PPort* port, int32_t channel);

    // Transport client: stop sends every socket's pending note-offs.
    bool start() override { return true; }
    bool stop() override;
    bool locate(const TTime&) override { return true; }
    void setLocators(const TTime&, const TTime&) override {}
    // The periodic call: pumps every open output socket up to the clock time plus the look-ahead.
    void onTransportTime(int32_t tag, double seconds) override;

    // An output socket with live events queued asks to be pumped every 10 ms until it drains, and
    // for the normal period again when it has.
    virtual void requestLivePumping();
    virtual void requestNormalPumping();
    // Pumps every open output socket up to a time; answers the earliest next queued time.
    double pumpAll(double until);
    bool isActive() const override { return active_; }

protected:
    // Reads the user's names and visibility of the ports from the settings.
    void restorePortSettings();

private:
    bool addPortNode(PPort* port);
    bool removePortNode(PPort* port);

    std::recursive_mutex tickLock_;
    std::atomic<TransportClientRecord*> tickRecord_{nullptr};
    bool active_ = false;
};

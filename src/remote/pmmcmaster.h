// PMmcMaster: the machine control master as the transport's synchronisation sees it: the studio
// device "MMC Master" that the sync set-up chooses, and the process-wide flag of a locate it sent
// while the transport stood (the timecode reader ignores full frames while it is set).
#pragma once

#include <atomic>

#include "devices/pdevice.h"
#include "transport/ttransportclient.h"

class TTransport;

// Switched by the transport device ("TransportActivate", "TransportDeactivate"): while on, it
// follows the transport as a client so that a start clears the flag. Main thread, but start()
// runs on the transport's thread and only touches the flag.
class PMmcMaster : public PDevice, private TTransportClient {
    OX_CLASS(PMmcMaster, PDevice)
public:
    static constexpr const char* kName = "MMC Master";

    PMmcMaster() = default;
    // The transport is not owned and must outlive the device (null: the flag is never cleared).
    explicit PMmcMaster(TTransport* transport);
    PMmcMaster(const PMmcMaster& other) : PDevice(other), TTransportClient(other) {}
    ~PMmcMaster() override;

    int32_t handleMessage(FMessage& message) override;
    bool isActive() const override { return active_; }

    // A locate was sent: pending until the next start when the transport was not playing.
    static void noteLocateSent(bool transportPlaying);
    [[nodiscard]] static bool isLocatePending() { return locatePending().load(std::memory_order_acquire); }

private:
    static std::atomic<bool>& locatePending();
    void activate(bool on);

    bool start() override;
    bool stop() override { return true; }
    bool locate(const TTime&) override { return true; }
    void setLocators(const TTime&, const TTime&) override {}

    TTransport* transport_ = nullptr; // not owned
    bool active_ = false;
};

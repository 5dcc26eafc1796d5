// A MIDI interface whose output sockets write into a list instead of hardware, and an offline
// transport that the tests step, for the interface and driver tests.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "devices/pmidievent.h"
#include "devices/pmidiport.h"
#include "midi/pmidiinterface.h"
#include "midi/pmidisockets.h"
#include "transport/tgtransport.h"

namespace miditest {

// One message as it left: its bytes, its time stamp and the clock time when it was written.
struct Written {
    std::vector<int> bytes;
    double stamp;
    double clock;
};

inline std::vector<int> bytesOf(const PEvent* event)
{
    const auto* sysex = dynamic_cast<const PSysexEvent*>(event);
    std::vector<uint8_t> bytes(sysex ? size_t(sysex->getDataLength()) + 3 : 3);
    const int32_t count = pmidi::wireBytes(event, bytes.data(), int32_t(bytes.size()));
    return std::vector<int>(bytes.begin(), bytes.begin() + count);
}

// What a MIDI input receives, on whichever thread delivers it.
struct Arrived : PMidiReceiver {
    void receive(int32_t, PEvent* event) override
    {
        std::lock_guard<std::mutex> hold(lock);
        bytes.push_back(bytesOf(event));
        times.push_back(event->getTime());
    }
    size_t count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return bytes.size();
    }
    std::vector<std::vector<int>> snapshot()
    {
        std::lock_guard<std::mutex> hold(lock);
        return bytes;
    }
    std::mutex lock;
    std::vector<std::vector<int>> bytes;
    std::vector<double> times;
};

class WireSocket : public PMidiOutSocket {
public:
    using PMidiOutSocket::PMidiOutSocket;
    void writeEvent(PMidiEvent* event) override { written.push_back({bytesOf(event), event->getTime(), pmidi::clockNow()}); }
    void flushWrites() override { ++flushes; }
    std::vector<std::vector<int>> bytes() const
    {
        std::vector<std::vector<int>> all;
        for (const Written& w : written)
            all.push_back(w.bytes);
        return all;
    }
    std::vector<Written> written;
    int32_t flushes = 0;
};

class WireInterface : public PMidiInterface {
public:
    explicit WireInterface(int32_t outputs = 1, int32_t inputs = 1) : PMidiInterface("Wire MIDI")
    {
        for (int32_t i = 0; i < outputs; ++i)
            (void)addInput(new WireSocket(this, ("Out " + std::to_string(i + 1)).c_str()), false);
        for (int32_t i = 0; i < inputs; ++i)
            (void)addOutput(new PMidiInSocket(this, ("In " + std::to_string(i + 1)).c_str()), false);
    }
    WireSocket& out(int32_t i = 0) { return *static_cast<WireSocket*>(getInput(i)); }
    PMidiInSocket& in(int32_t i = 0) { return *static_cast<PMidiInSocket*>(getOutput(i)); }
};

// The global transport, offline at play time 0 and running, for as long as it lives.
struct OfflineTransport {
    OfflineTransport()
    {
        TGTransport::set(&transport);
        transport.setMode(TTransportClient::kOffline);
        transport.start();
    }
    ~OfflineTransport()
    {
        transport.stop();
        TGTransport::set(nullptr);
    }
    TGTransport transport;
};

inline PMidiEvent* makeEvent(uint8_t status, uint8_t data1, uint8_t data2, double time, double length = 0.0)
{
    auto* event = new PMidiEvent(status, data1, data2);
    event->setTime(time);
    event->setLength(length);
    return event;
}

} // namespace miditest

// The studio devices of synchronisation: the metronome, the MIDI clock and MIDI timecode
// generators and the MIDI timecode reader, each bound to the global transport while its ports are
// open and switched on, its MIDI ports connected by the names the settings keep.
#pragma once

#include <memory>

#include "devices/pdevice.h"
#include "devices/pmidiport.h"
#include "frame/base/fcast.h"
#include "transport/tengineclick.h"
#include "transport/tgtransportmetronome.h"
#include "transport/tgtransportsync.h"
#include "transport/tmclgenerator.h"
#include "transport/tmetronome.h"
#include "transport/tmtcgenerator.h"
#include "transport/tmtcreader.h"

class TGTransport;
struct TransportClientRecord;

// The part they share: the global transport's sync view and the periodic call's record. Made on
// the main thread with a global transport present; ports open and close on the main thread.
class TSyncDevice : public PDevice {
    OX_CLASS(TSyncDevice, PDevice)
public:
    TSyncDevice() = default;
    TSyncDevice(const char* name, TGTransport* transport);
    TSyncDevice(const TSyncDevice& other) : PDevice(other) {}

    bool openPorts() override { return true; }
    bool closePorts() override { return true; }
    PMidiInput* getMidiInputAt(int32_t index) { return fCast<PMidiInput>(getInput(index)); }
    PMidiOutput* getMidiOutputAt(int32_t index) { return fCast<PMidiOutput>(getOutput(index)); }

    // The MIDI output that feeds an input, kept in the device's settings section ("InputDevice"
    // and "InputPort" for the first input, with the input's number from 2 on for the others).
    [[nodiscard]] PMidiOutput* getInputSource(int32_t input);
    // Stores the choice (null: not connected) and connects it at once.
    void setInputSource(int32_t input, PMidiOutput* source);
    // Connects every input to its stored source; a source no longer there leaves it unconnected.
    void connectStoredSources();

protected:
    TGTransport* transport_ = nullptr; // the global transport; not owned
    std::unique_ptr<TGTransportSync> sync_;
    TransportClientRecord* record_ = nullptr;
};

// "Metronome": switched by the transport device's click switch ("Activate", "Deactivate"), counts
// in on "CountIn"; section "Metronome" holds its settings and its MIDI output's connection.
class TMetronomeDevice : public TSyncDevice {
    OX_CLASS(TMetronomeDevice, TSyncDevice)
public:
    static constexpr double kTickPeriod = 0.02;

    TMetronomeDevice() = default;
    explicit TMetronomeDevice(TGTransport* transport);
    TMetronomeDevice(const TMetronomeDevice& other) : TSyncDevice(other) {}
    ~TMetronomeDevice() override;

    // The one metronome device, or null.
    static TMetronomeDevice* get();

    bool openPorts() override;
    bool closePorts() override;
    int32_t handleMessage(FMessage& message) override;

    TMetronome* getMetronome() const { return metronome_.get(); }
    PMidiOutput* getMidiOutput() { return getMidiOutputAt(0); }
    bool isAttached() const { return attached_; }

private:
    void attach();
    void detach();

    std::unique_ptr<TGTransportMetronome> host_;
    std::unique_ptr<TEngineClick> click_;
    std::unique_ptr<TMetronome> metronome_;
    bool portsOpen_ = false;
    bool attached_ = false;
};

// "MIDI Clock Generator": sends MIDI clock to the ports of "MCLSendPorts" whenever the list holds any.
class TMCLGeneratorDevice : public TSyncDevice {
    OX_CLASS(TMCLGeneratorDevice, TSyncDevice)
public:
    TMCLGeneratorDevice() = default;
    explicit TMCLGeneratorDevice(TGTransport* transport);
    TMCLGeneratorDevice(const TMCLGeneratorDevice& other) : TSyncDevice(other) {}
    ~TMCLGeneratorDevice() override;

    bool openPorts() override;
    bool closePorts() override;
    bool isAttached() const { return attached_; }

private:
    std::unique_ptr<TMCLGenerator> generator_;
    bool attached_ = false;
};

// "MTC Generator": sends MIDI timecode to the ports of "MTCSendPorts" whenever the list holds any,
// and a full frame on every position change the transport device reports ("Locate").
class TMTCGeneratorDevice : public TSyncDevice {
    OX_CLASS(TMTCGeneratorDevice, TSyncDevice)
public:
    static constexpr double kTopUpPeriod = 0.1;

    TMTCGeneratorDevice() = default;
    explicit TMTCGeneratorDevice(TGTransport* transport);
    TMTCGeneratorDevice(const TMTCGeneratorDevice& other) : TSyncDevice(other) {}
    ~TMTCGeneratorDevice() override;

    bool openPorts() override;
    bool closePorts() override;
    int32_t handleMessage(FMessage& message) override;
    bool isAttached() const { return attached_; }

private:
    std::unique_ptr<TMTCGenerator> generator_;
    bool attached_ = false;
};

// "MTC Reader": the transport device's timecode source for "MTC Reader"; slaves the transport while
// sync is on ("SyncActivate", "SyncDeactivate"). Its input "MTC MIDI Input" takes the code.
class TMtcReaderDevice : public TSyncDevice, private PMidiReceiver {
    OX_CLASS(TMtcReaderDevice, TSyncDevice)
public:
    static constexpr double kCheckPeriod = 0.05;

    TMtcReaderDevice() = default;
    explicit TMtcReaderDevice(TGTransport* transport);
    TMtcReaderDevice(const TMtcReaderDevice& other) : TSyncDevice(other) {}
    ~TMtcReaderDevice() override;

    bool openPorts() override;
    bool closePorts() override;
    int32_t handleMessage(FMessage& message) override;

    TMtcReader* getReader() const { return reader_.get(); }
    PMidiInput* getMidiInput() { return getMidiInputAt(0); }
    bool isSyncActive() const { return syncActive_; }
    // The status the reader last gave ("Idle", "Lock 25"); empty before any.
    const char* getStatus() const { return sync_ ? sync_->getStatus() : ""; }

private:
    // The input's receiver: received messages go to the reader on the thread that delivers them.
    void receive(int32_t mode, PEvent* event) override;
    void activate();
    void deactivate();

    std::unique_ptr<TMtcReader> reader_;
    bool syncActive_ = false;
    bool portsOpen_ = false;
    bool active_ = false;
    const char* shownStatus_ = nullptr;
};

// Makes the four devices, registers them with the studio and opens their ports; false without a
// global transport. The shut-down closes and removes them.
bool installSyncDevices();
void removeSyncDevices();

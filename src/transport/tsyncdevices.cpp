// The synchronisation devices: their ports, their binding to the global transport and the
// transport device's messages.
#include "transport/tsyncdevices.h"

#include <cstring>
#include <string>

#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "transport/tgtransport.h"
#include "transport/tmachinecontrol.h"
#include "transport/tsyncsettings.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(TSyncDevice, 0)
OX_REGISTER_CLASS(TMetronomeDevice, 0)
OX_REGISTER_CLASS(TMCLGeneratorDevice, 0)
OX_REGISTER_CLASS(TMTCGeneratorDevice, 0)
OX_REGISTER_CLASS(TMtcReaderDevice, 0)

namespace {
TMetronomeDevice* gMetronome = nullptr;

FDefaults* section(const char* name)
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(name, 0, true) : nullptr;
}

// Connects the output to every stored pair that names a MIDI input; true when any was found.
bool connectToList(PMidiOutput& output, const char* key)
{
    FDefaults* transport = section("Transport");
    if (!transport)
        return false;
    for (const TPortName& name : syncsettings::readPorts(*transport, key)) {
        if (PMidiInput* input = findStudioMidiInput(name.device.c_str(), name.port.c_str()))
            (void)output.connect(input);
        else
            fLog(FLog::kGeneral, "MIDI port \"%s\" of \"%s\" not found", name.port.c_str(), name.device.c_str());
    }
    return output.countConnections() > 0;
}
} // namespace

TSyncDevice::TSyncDevice(const char* name, TGTransport* transport)
    : PDevice(name), transport_(transport),
      sync_(transport ? std::make_unique<TGTransportSync>(*transport) : nullptr)
{
}

namespace {
std::string sourceKey(const char* key, int32_t input)
{
    return input == 0 ? std::string(key) : key + std::to_string(input + 1);
}
} // namespace

PMidiOutput* TSyncDevice::getInputSource(int32_t input)
{
    PMidiInput* port = getMidiInputAt(input);
    for (int32_t i = 0; port && i < port->countConnections(); ++i)
        if (auto* output = fCast<PMidiOutput>(port->getConnection(i)))
            return output;
    return nullptr;
}

void TSyncDevice::setInputSource(int32_t input, PMidiOutput* source)
{
    PMidiInput* port = getMidiInputAt(input);
    if (!port)
        return;
    (void)port->disconnectAll();
    auto* device = source ? fCast<PDevice>(source->getOwner()) : nullptr;
    if (device)
        (void)source->connect(port);
    if (FDefaults* settings = section(getName().getText())) {
        settings->setString(sourceKey("InputDevice", input).c_str(), device ? device->getName().getText() : "");
        settings->setString(sourceKey("InputPort", input).c_str(), device ? source->getName().getText() : "");
    }
}

void TSyncDevice::connectStoredSources()
{
    FDefaults* settings = section(getName().getText());
    for (int32_t i = 0; settings && i < getInputCount(); ++i) {
        const char* device = settings->getString(sourceKey("InputDevice", i).c_str());
        const char* port = settings->getString(sourceKey("InputPort", i).c_str());
        PMidiOutput* source = device && *device ? findStudioMidiOutput(device, port) : nullptr;
        if (source && getInputSource(i) != source)
            (void)source->connect(getInput(i));
    }
}

// ---- Metronome ----

TMetronomeDevice::TMetronomeDevice(TGTransport* transport) : TSyncDevice("Metronome", transport)
{
    auto* output = new PMidiOutput(this, "Metronome Output");
    (void)addOutput(output, false);
    if (transport_) {
        host_ = std::make_unique<TGTransportMetronome>(*transport_, *sync_);
        click_ = std::make_unique<TEngineClick>(*transport_);
        metronome_ = std::make_unique<TMetronome>(*sync_, *host_, output, click_.get());
    }
    if (!gMetronome)
        gMetronome = this;
}

TMetronomeDevice::~TMetronomeDevice()
{
    (void)closePorts();
    if (gMetronome == this)
        gMetronome = nullptr;
}

TMetronomeDevice* TMetronomeDevice::get() { return gMetronome; }

bool TMetronomeDevice::openPorts()
{
    if (portsOpen_ || !metronome_)
        return true;
    FDefaults* settings = section(getName().getText());
    if (settings) {
        metronome_->setSettings(syncsettings::readMetronome(*settings));
        const char* device = settings->getString("OutputDevice");
        const char* port = settings->getString("OutputPort");
        if (PMidiInput* input = findStudioMidiInput(device, port))
            (void)getMidiOutput()->connect(input);
    }
    portsOpen_ = true;
    // The transport device answers with "Activate" or "Deactivate" after its click switch.
    if (TTransportDevice* device = TTransportDevice::get())
        device->setPrecountClient(this);
    return true;
}

bool TMetronomeDevice::closePorts()
{
    if (!portsOpen_)
        return true;
    if (TTransportDevice* device = TTransportDevice::get())
        device->setPrecountClient(nullptr);
    metronome_->switchOff();
    detach();
    (void)getMidiOutput()->disconnectAll();
    portsOpen_ = false;
    return true;
}

void TMetronomeDevice::attach()
{
    if (attached_ || !transport_)
        return;
    (void)transport_->addTransportClient(metronome_.get());
    record_ = transport_->addClient(metronome_.get(), 0, kTickPeriod, 1, true);
    attached_ = true;
}

void TMetronomeDevice::detach()
{
    if (!attached_)
        return;
    (void)transport_->removeClient(record_);
    record_ = nullptr;
    (void)transport_->removeTransportClient(metronome_.get());
    attached_ = false;
}

int32_t TMetronomeDevice::handleMessage(FMessage& message)
{
    if (!metronome_)
        return PDevice::handleMessage(message);
    if (message.isName("Activate")) {
        if (portsOpen_) {
            attach();
            metronome_->switchOn();
        }
        return 1;
    }
    if (message.isName("Deactivate")) {
        metronome_->switchOff();
        detach();
        return 1;
    }
    if (message.isName("CountIn")) {
        attach();
        metronome_->countIn();
        return 1;
    }
    if (message.isName("CountInStop")) {
        metronome_->countInStop();
        return 1;
    }
    if (message.isName("IsPrecountActive"))
        return metronome_->isPrecountActive() ? 1 : 0;
    return PDevice::handleMessage(message);
}

// ---- MIDI clock ----

TMCLGeneratorDevice::TMCLGeneratorDevice(TGTransport* transport) : TSyncDevice("MIDI Clock Generator", transport)
{
    auto* output = new PMidiOutput(this, "MIDI Clock Output");
    (void)addOutput(output, false);
    if (sync_)
        generator_ = std::make_unique<TMCLGenerator>(*sync_, output);
}

TMCLGeneratorDevice::~TMCLGeneratorDevice() { (void)closePorts(); }

bool TMCLGeneratorDevice::openPorts()
{
    if (attached_ || !generator_ || !connectToList(*getMidiOutputAt(0), "MCLSendPorts"))
        return true;
    (void)transport_->addTransportClient(generator_.get());
    record_ = transport_->addClient(generator_.get(), TMCLGenerator::kTagPeriodic, TMCLGenerator::kTicksPerSixteenth, 0,
                                    false);
    attached_ = true;
    return true;
}

bool TMCLGeneratorDevice::closePorts()
{
    if (attached_) {
        (void)generator_->stop();
        (void)transport_->removeClient(record_);
        record_ = nullptr;
        (void)transport_->removeTransportClient(generator_.get());
        attached_ = false;
    }
    if (PPort* output = getOutput(0))
        (void)output->disconnectAll();
    return true;
}

// ---- MIDI timecode out ----

TMTCGeneratorDevice::TMTCGeneratorDevice(TGTransport* transport) : TSyncDevice("MTC Generator", transport)
{
    auto* output = new PMidiOutput(this, "MIDI Timecode Output");
    (void)addOutput(output, false);
    if (sync_)
        generator_ = std::make_unique<TMTCGenerator>(*sync_, output);
}

TMTCGeneratorDevice::~TMTCGeneratorDevice() { (void)closePorts(); }

bool TMTCGeneratorDevice::openPorts()
{
    if (attached_ || !generator_ || !connectToList(*getMidiOutputAt(0), "MTCSendPorts"))
        return true;
    generator_->setFrameRate(transport_->getFrameRateKind());
    if (TTransportDevice* device = TTransportDevice::get())
        device->addLocateClient(this);
    (void)transport_->addTransportClient(generator_.get());
    record_ = transport_->addClient(generator_.get(), 1, kTopUpPeriod, 1, false);
    attached_ = true;
    return true;
}

bool TMTCGeneratorDevice::closePorts()
{
    if (attached_) {
        if (TTransportDevice* device = TTransportDevice::get())
            device->removeLocateClient(this);
        (void)transport_->removeClient(record_);
        record_ = nullptr;
        (void)transport_->removeTransportClient(generator_.get());
        attached_ = false;
    }
    if (PPort* output = getOutput(0))
        (void)output->disconnectAll();
    return true;
}

int32_t TMTCGeneratorDevice::handleMessage(FMessage& message)
{
    if (attached_ && message.isName("Locate")) {
        if (auto* at = fCast<TTimeValue>(message.getObject("Time")))
            (void)generator_->onLocateMessage(at->getSeconds(),
                                              transport_->getRequestedState() == TGTransport::kRunning);
        return 0;
    }
    return PDevice::handleMessage(message);
}

// ---- MIDI timecode in ----

TMtcReaderDevice::TMtcReaderDevice(TGTransport* transport) : TSyncDevice("MTC Reader", transport)
{
    (void)addInput(new PMidiInput(this, "MTC MIDI Input", this), false);
    if (sync_)
        reader_ = std::make_unique<TMtcReader>(*sync_);
}

TMtcReaderDevice::~TMtcReaderDevice()
{
    (void)closePorts();
    disconnectPorts(); // no message still on its way reaches the reader once it is gone
}

void TMtcReaderDevice::receive(int32_t, PEvent* event)
{
    if (reader_ && active_)
        reader_->receive(event);
}

bool TMtcReaderDevice::openPorts()
{
    if (portsOpen_)
        return true;
    connectStoredSources();
    if (syncActive_)
        activate();
    portsOpen_ = true;
    return true;
}

bool TMtcReaderDevice::closePorts()
{
    if (!portsOpen_)
        return true;
    if (syncActive_)
        deactivate();
    if (PMidiInput* input = getMidiInput()) // a class-made reader has none
        (void)input->disconnectAll();
    portsOpen_ = false;
    return true;
}

void TMtcReaderDevice::activate()
{
    if (active_ || !reader_)
        return;
    FDefaults* settings = section("Transport");
    reader_->activate(settings ? syncsettings::readReader(*settings) : TMtcReader::Settings{});
    record_ = transport_->addClient(reader_.get(), 0, kCheckPeriod, 1, true);
    active_ = true;
}

void TMtcReaderDevice::deactivate()
{
    if (!active_)
        return;
    active_ = false;
    (void)transport_->removeClient(record_);
    record_ = nullptr;
    reader_->deactivate();
    (void)transport_->stop();
    sync_->showStatus("Offline");
}

int32_t TMtcReaderDevice::handleMessage(FMessage& message)
{
    if (message.isName("SyncActivate")) {
        syncActive_ = true;
        if (portsOpen_)
            activate();
        return 0;
    }
    if (message.isName("SyncDeactivate")) {
        syncActive_ = false;
        deactivate();
        return 0;
    }
    if (message.isName("SyncIdle")) {
        // The status is a constant text: a changed pointer is a changed status.
        const char* status = getStatus();
        if (status != shownStatus_ && status && *status) {
            shownStatus_ = status;
            if (TTransportDevice* device = TTransportDevice::get())
                device->messageValue().setText(status);
        }
        return 0;
    }
    return PDevice::handleMessage(message);
}

// ---- Start-up ----

namespace {
const char* const kDeviceNames[] = {"MTC Reader", "MIDI Clock Generator", "MTC Generator", "Metronome"};
} // namespace

bool installSyncDevices()
{
    TGTransport* transport = TGTransport::get();
    if (!transport)
        return false;
    PStudio& studio = PStudio::getInstance();
    if (studio.findDevice("Metronome"))
        return true;
    if (FDefaults* settings = section("Transport"))
        syncsettings::writeDefaults(*settings);
    TSyncDevice* devices[] = {new TMtcReaderDevice(transport), new TMCLGeneratorDevice(transport),
                              new TMTCGeneratorDevice(transport), new TMetronomeDevice(transport)};
    // The transport's own: not offered for removal, and made again by this start-up, not the setup.
    constexpr uint32_t kTransportOwned = PDeviceDescription::kHiddenInSetup | PDeviceDescription::kNotInSetup;
    for (TSyncDevice* device : devices) {
        studio.addDevice(device, kTransportOwned);
        (void)device->openPorts();
    }
    // The machine control the sync set-up offers beside the timecode sources.
    if (const TMachineControl& control = TMachineControl::get(); control.make)
        studio.addDevice(control.make(transport), kTransportOwned);
    return true;
}

void removeSyncDevices()
{
    PStudio& studio = PStudio::getInstance();
    for (const char* name : kDeviceNames)
        if (auto* device = fCast<TSyncDevice>(studio.findDevice(name))) {
            (void)device->closePorts();
            (void)studio.removeDevice(device);
        }
    if (const char* name = TMachineControl::get().name)
        if (PDevice* master = studio.findDevice(name))
            (void)studio.removeDevice(master);
}

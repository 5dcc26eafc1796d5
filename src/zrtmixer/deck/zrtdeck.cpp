// The deck's life: construction, the engine's opening and closing, activation and deactivation by
// the studio, and the messages it handles.
#include "zrtmixer/deck/zrtdeck.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "aoperator/ahostbusses.h"
#include "aoperator/aoperatorsystem.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/flog.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "transport/tgtransport.h"
#include "transport/trefclock.h"
#include "transport/ttransportdevice.h"
#include "zrtmixer/deck/zrtdeckservices.h"

OX_REGISTER_CLASS(ZRTDeck, 0)

namespace {

UTranslatableString kEngineNotStarted("The Audio Engine could not be started");

ZRTDeck* gDeck = nullptr; // not counted: the studio holds it
std::atomic<bool> gEngineOpen{false};
ZRTDeck::StatusShow gStatusShow = nullptr;

// What the engine is opened with; its channel count is the deck's engine channel count.
SM_OpenRecord gOpenRecord{};
// The engine keeps its play position in the reference record.
int32_t gReferenceWord = 0;
SM_Reference gReference{};

constexpr int32_t kDefaultChannelMemory = 4;
constexpr int32_t kDefaultDiskBufferSize = 0x20000;
// The click's volume (0..127) while the metronome has none stored.
constexpr int32_t kDefaultClickVolume = 100;

int32_t settingOr(FDefaults* settings, const char* key, int32_t fallback)
{
    int32_t value = fallback;
    if (settings && !settings->findInt(key, &value))
        value = fallback;
    return value;
}

// A driver the library offers; a name it does not know leaves its current driver.
bool isKnownDriver(const char* name)
{
    char names[16][32] = {};
    const int32_t count = SM_getZORBDriverNames(names, 16);
    for (int32_t i = 0; i < count; ++i)
        if (std::strncmp(names[i], name, sizeof names[i]) == 0)
            return true;
    return false;
}

} // namespace

SM_OpenRecord& ZRTDeck::openRecord() { return gOpenRecord; }

ZRTDeck::ZRTDeck() : PAudioDevice(kDeviceName)
{
    if (!gDeck)
        gDeck = this;
    if (FMainLoop* loop = FMainLoop::get())
        loop->addIdleListener(this);
}

ZRTDeck::~ZRTDeck()
{
    if (FMainLoop* loop = FMainLoop::get())
        loop->removeIdleListener(this);
    if (gEngineOpen.load())
        (void)closePorts();
    freeReleasedBuffers(true);
    if (gDeck == this)
        gDeck = nullptr;
}

ZRTDeck* ZRTDeck::get() { return gDeck; }

bool ZRTDeck::isEngineOpen() { return gEngineOpen.load(std::memory_order_acquire); }

void ZRTDeck::setStartupStatusShow(StatusShow show) { gStatusShow = show; }

void ZRTDeck::showStartupStatus(const char* text)
{
    if (gStatusShow && text && *text)
        gStatusShow(text);
}

void ZRTDeck::getBufferSettings(int32_t& channelMemory, int32_t& diskBufferSize)
{
    FDefaults* settings = zrtdeck::deckSettings();
    channelMemory = std::clamp(settingOr(settings, "ChannelMemory", kDefaultChannelMemory), 3, 8);
    diskBufferSize = std::clamp(settingOr(settings, "DiskBufferSize", kDefaultDiskBufferSize), 32768, 262144);
}

bool ZRTDeck::openPorts()
{
    if (gEngineOpen.load())
        return true;
    char advice[1024] = {};
    if (SM_getOptimizationInfoString(advice, sizeof advice) && advice[0])
        showStartupStatus(advice);

    int32_t channelMemory = 0;
    int32_t diskBufferSize = 0;
    getBufferSettings(channelMemory, diskBufferSize);
    gOpenRecord.diskBufferSize = diskBufferSize;
    gOpenRecord.channels = 0;
    (void)setEngineChannelCount(2);
    gOpenRecord.channelMemory = int16_t(2 * channelMemory);

    FDefaults* settings = zrtdeck::deckSettings();
    const char* driver = settings ? settings->getString("ZorbDriver") : nullptr;
    if (driver && *driver) {
        if (isKnownDriver(driver))
            (void)SM_setZORBDriver(driver, 0);
        else
            fLog(FLog::kGeneral, "the audio driver \"%s\" is not known here: the engine keeps its own", driver);
    }

    gEngineOpen.store(open());
    // The operator system runs whether or not the engine opened: its users need it.
    if (startAudioOperators())
        (void)addExternalProcess(&processAudioOperators);
    if (!gEngineOpen.load())
        return false;

    registerWithTransport();
    AHostBusses::getInstance().rebuild();
    (void)rebuildSlots(true);
    return true;
}

bool ZRTDeck::open()
{
    gOpenRecord.window = 0;
    if (!SM_open(&gOpenRecord)) {
        zrtdeck::alert("%s", kEngineNotStarted.getText());
        return false;
    }
    (void)SM_install_feeder(&ZRTDeck::feederCallback);
    FDefaultPool* pool = FDefaultPool::get();
    FDefaults* metronome = pool ? pool->getSection("Metronome", 0, true) : nullptr;
    (void)SM_setClickVolume(std::clamp(settingOr(metronome, "BeepVolume", kDefaultClickVolume), 0, 127));
    (void)SM_setAudioProcess(-2, 1);
    (void)applySampleRate(getSampleRate());
    (void)PAudioDevice::setBitsPerSample(getBitsPerSample());
    gReference.source = &gReferenceWord;
    (void)SM_set_reference(&gReference);
    return true;
}

bool ZRTDeck::closePorts()
{
    if (!gEngineOpen.load())
        return false;
    if (stopAudioOperators())
        (void)removeExternalProcess(&processAudioOperators);
    unregisterFromTransport();
    (void)SM_lockAudioProcessing(1);
    AHostBusses::getInstance().releaseAll();
    close();
    // Our engine's processing lock is the configuration lock: it is given back once the engine is
    // closed, or the next opening would find it held.
    (void)SM_lockAudioProcessing(0);
    gEngineOpen.store(false);
    return true;
}

void ZRTDeck::close()
{
    (void)SM_set_reference(nullptr);
    (void)SM_close();
    {
        FScopedLock hold(lock_);
        clearSlots();
    }
    freeReleasedBuffers(true);
}

int32_t ZRTDeck::getEnginePosition()
{
    return std::atomic_ref<int32_t>(gReference.position).load(std::memory_order_relaxed);
}

void ZRTDeck::registerWithTransport()
{
    if (TGTransport* transport = TGTransport::get())
        (void)transport->addTransportClient(this);
    if (auto* device = dynamic_cast<TTransportDevice*>(TransportDevice::get())) {
        device->setClockSource(this);
    } else {
        FMessage activate("ClockActivate");
        (void)handleMessage(activate);
    }
}

void ZRTDeck::unregisterFromTransport()
{
    if (auto* device = dynamic_cast<TTransportDevice*>(TransportDevice::get())) {
        device->setClockSource(nullptr);
    } else if (isClockActive()) {
        FMessage deactivate("ClockDeactivate");
        (void)handleMessage(deactivate);
    }
    if (TGTransport* transport = TGTransport::get())
        (void)transport->removeTransportClient(this);
}

int32_t ZRTDeck::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        pollEngine();
    } else if (message.isName("ClockActivate")) {
        TGTransport* transport = TGTransport::get();
        if (transport && !clockRecord_)
            clockRecord_ = transport->addClient(this, 0, kClockFollowPeriod, 1, true);
        clockActive_.store(true);
    } else if (message.isName("ClockDeactivate")) {
        TGTransport* transport = TGTransport::get();
        if (transport && clockRecord_)
            (void)transport->removeClient(clockRecord_);
        clockRecord_ = nullptr;
        if (transport && transport->getRefClock())
            transport->getRefClock()->setRate(1.0);
        clockActive_.store(false);
    } else if (message.isName("SyncActivate")) {
        setTimecodeRead(true);
    } else if (message.isName("SyncDeactivate")) {
        setTimecodeRead(false);
    }
    return PAudioDevice::handleMessage(message);
}

// The transport device's lifecycle: activation and deactivation with the studio, the preferences
// and integer keys of the settings section "Transport", and the transport state stored with a
// project's devices.
#include "transport/ttransportdevice.h"

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/flog.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"
#include "transport/tgtransport.h"

namespace {
constexpr const char* kSection = "Transport";

struct IntKey {
    const char* key;
    TIntValue* TTransportDevice::*member;
};
} // namespace

bool& TTransportDevice::returnToStartOnStop()
{
    static bool value = false;
    return value;
}

bool& TTransportDevice::deactivatePunchInOnStop()
{
    static bool value = true;
    return value;
}

bool& TTransportDevice::stopAfterAutoPunchOut()
{
    static bool value = false;
    return value;
}

FDefaults* TTransportDevice::getSettings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(kSection, 0, true) : nullptr;
}

bool TTransportDevice::activate()
{
    if (active_)
        return true;
    TGTransport* global = transport();
    if (global) {
        global->startClock();
        global->addDependent(this);
        timeFormat_->setDomain(global->getMusicalDomain());
    }
    if (getHost())
        getHost()->attach(this);
    transportControl_ = global;
    active_ = true;
    syncActive_->setValue(0);
    applySyncSetup();
    if (FDefaults* settings = getSettings()) {
        const std::pair<const char*, TIntValue*> keys[] = {
            {"MetronomeOn", metronomeOn_}, {"EditMode", editMode_}, {"UsePrePost", usePrePost_},
            {"RecordMode", recordMode_}, {"CycleRecordMode", cycleRecordMode_},
            {"RecordFromLeftLoc", recordFromLeftLocator_},
        };
        for (const auto& [key, value] : keys) {
            int32_t number = 0;
            settings->findInt(key, &number);
            value->setValue(number);
        }
    }
    activateMetronome(metronomeOn_->isOn());
    return true;
}

bool TTransportDevice::deactivate()
{
    if (!active_)
        return true;
    activateSync(false);
    setTransportControl(nullptr);
    syncSource_ = nullptr;
    if (getHost())
        getHost()->detach(this);
    if (TGTransport* global = transport()) {
        global->removeDependent(this);
        global->stopClock();
    }
    transportControl_ = nullptr;
    active_ = false;
    return true;
}

void TTransportDevice::storeSettings()
{
    FDefaults* settings = getSettings();
    if (!settings)
        return;
    const std::pair<const char*, TIntValue*> keys[] = {
        {"SyncActive", syncActive_}, {"MetronomeOn", metronomeOn_}, {"EditMode", editMode_},
        {"UsePrePost", usePrePost_}, {"RecordMode", recordMode_}, {"CycleRecordMode", cycleRecordMode_},
        {"RecordFromLeftLoc", recordFromLeftLocator_},
    };
    for (const auto& [key, value] : keys)
        settings->setInt(key, value->getValue());
}

bool TTransportDevice::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt32(int32_t(kStoredTag)))
        return false;
    for (TValue* value : std::initializer_list<TValue*>{time_, cycle_, cycleLeftTime_, cycleRightTime_, punchIn_,
                                                       punchOut_, preRoll_, postRoll_, metronomeOn_, syncActive_})
        if (!value->writeTo(archive))
            return false;
    return true;
}

bool TTransportDevice::readFrom(FArchive& archive)
{
    int32_t tag = 0;
    if (!archive.stream || !archive.stream->readInt32(&tag) || uint32_t(tag) != kStoredTag)
        return false;
    // Everything is read into temporaries first: a state cut short changes nothing.
    TTimeValue position;
    TIntValue cycle;
    TTimeValue left;
    TTimeValue right;
    TIntValue punchIn;
    TIntValue punchOut;
    TPrerollValue preRoll;
    TPrerollValue postRoll;
    TIntValue metronome;
    TIntValue sync;
    for (TValue* value : std::initializer_list<TValue*>{&position, &cycle, &left, &right, &punchIn, &punchOut,
                                                       &preRoll, &postRoll, &metronome, &sync})
        if (!value->readFrom(archive)) {
            fLog(FLog::kStorage, "The stored transport state is incomplete; it is not applied");
            return false;
        }
    // The position is not restored.
    punchIn_->setValue(punchIn.getValue());
    punchOut_->setValue(punchOut.getValue());
    preRoll_->setTime(preRoll.getTime());
    postRoll_->setTime(postRoll.getTime());
    metronomeOn_->setValue(metronome.getValue());
    syncActive_->setValue(sync.getValue());
    setLocators(left.getTime(), right.getTime(), 0);
    cycle_->setUserValue(cycle.getValue());
    activateSync(false);
    applySyncSetup();
    if (syncActive_->isOn())
        activateSync(true);
    activateMetronome(metronomeOn_->isOn());
    if (TGTransport* global = transport()) {
        global->setPunchIn(punchIn_->isOn());
        global->setPunchOut(punchOut_->isOn());
    }
    return true;
}


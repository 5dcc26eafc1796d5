// Players: registration with the transport, activity from the project focus, locate, refill, tracks
// that join during playback and finding a track's play context. The walk is in mplayercollect.cpp.
#include "engine/mplayer.h"

#include <algorithm>

#include "devices/pevent.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mplaycontext.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(MPlayer, 0)

namespace {

// Holds the player's lock for one scope.
class PlayerLock {
public:
    explicit PlayerLock(FLock& lock) : lock_(lock) { lock_.lock(); }
    ~PlayerLock() { lock_.unlock(); }
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

private:
    FLock& lock_;
};

double inSeconds(const TTime& time) { return time.getValueIn(TTimeDomain::seconds()); }

} // namespace

MPlayer::MPlayer() : GModel(nullptr) {}

MPlayer::MPlayer(const MPlayer& other) : GModel(other), TTransportClient(), TransportTimeListener(), flags_(other.flags_)
{
}

MPlayer::~MPlayer()
{
    TGTransport* transport = TGTransport::get();
    if (transport && periodic_)
        transport->removeClient(periodic_);
    if (transport && clientRegistered_)
        transport->removeTransportClient(this);
}

bool MPlayer::stop()
{
    PlayerLock lock(lock_);
    for (MTrack* track : tracks_)
        track->stopPlayback();
    return true;
}

void MPlayer::addTrack(MTrack* track)
{
    if (!track)
        return;
    bool first = false;
    {
        PlayerLock lock(lock_);
        first = tracks_.empty();
        if (std::find(tracks_.begin(), tracks_.end(), track) == tracks_.end())
            tracks_.push_back(track);
    }
    // Outside the lock: the transport calls us holding its own locks, so we never wait for them
    // while holding ours.
    TGTransport* transport = TGTransport::get();
    if (!first || !transport)
        return;
    if (!clientRegistered_)
        clientRegistered_ = transport->addTransportClient(this);
    // A player without a period is fed by locates and collectUpTo only.
    if (getPeriod() > 0.0 && !periodic_)
        periodic_ = transport->addClient(this, 1, getPeriod(), 1, false);
}

void MPlayer::removeTrack(MTrack* track)
{
    bool empty = false;
    {
        PlayerLock lock(lock_);
        auto found = std::find(tracks_.begin(), tracks_.end(), track);
        if (found == tracks_.end())
            return;
        tracks_.erase(found);
        empty = tracks_.empty();
    }
    // Outside the lock: the transport may be calling us under its own lock right now.
    TGTransport* transport = TGTransport::get();
    if (!empty || !transport)
        return;
    if (periodic_) {
        transport->removeClient(periodic_);
        periodic_ = nullptr;
    }
    if (clientRegistered_) {
        transport->removeTransportClient(this);
        clientRegistered_ = false;
    }
}

int32_t MPlayer::countTracks()
{
    PlayerLock lock(lock_);
    return int32_t(tracks_.size());
}

bool MPlayer::hasTrack(MTrack* track)
{
    PlayerLock lock(lock_);
    return std::find(tracks_.begin(), tracks_.end(), track) != tracks_.end();
}

void MPlayer::invalidateAll()
{
    PlayerLock lock(lock_);
    for (MTrack* track : tracks_)
        track->dataChanged();
}

bool MPlayer::isActive()
{
    MProject* project = MProject::getInstance();
    CmObject* owner = nullptr;
    MEvent* target = nullptr;
    focusOwner_ = nullptr;
    focusTarget_ = nullptr;
    if (!project || !project->getFocus(&owner, &target) || !owner->isKindOf<MContext>())
        return false;
    focusOwner_ = static_cast<const MContext*>(owner);
    focusTarget_ = target;
    MRoot* root = focusOwner_->getRoot();
    if (target == root)
        return true;
    // Up through the events whose nodes hold the target: the first track decides.
    MEvent* event = target;
    while (event && event != root) {
        if (event->isTrack())
            return playsTrack(static_cast<MTrackEvent*>(event));
        MDataNode* node = event->getParentNode();
        event = node ? node->getFirstUser() : nullptr;
    }
    return false;
}

void MPlayer::initCycle(const TTime& position, MPlayWindow& window)
{
    TGTransport* transport = TGTransport::get();
    window.left = TTime();
    window.right = TTime();
    if (transport) {
        window.left.assign(transport->getLeftLocator());
        window.right.assign(transport->getRightLocator());
    }
    const double length = window.right.getValue() - window.left.getValue();
    window.cycleLength = TTime(TTimeDomain::seconds(), length);
    // A cycle shorter than the minimum would make a refill loop over it thousands of times.
    window.cycleOn = length >= kMinimumCycleLength && transport && transport->isCycleOn() &&
                     inSeconds(position) < window.right.getValue();
}

bool MPlayer::locate(const TTime& position)
{
    PlayerLock lock(lock_);
    if (!isActive())
        return true;
    for (MTrack* track : tracks_)
        track->clearQueue();
    const double seconds = inSeconds(position);
    window_.offset = 0.0;
    window_.count = 0;
    initCycle(position, window_);
    window_.start = seconds;
    collectWindow(0.0, seconds, window_, 1);
    for (MTrack* track : tracks_)
        track->processPlayback(position);
    collectWindow(seconds, seconds + getLookahead(), window_, 0);
    return true;
}

void MPlayer::onTransportTime(int32_t, double)
{
    PlayerLock lock(lock_);
    TGTransport* transport = TGTransport::get();
    if (!transport || !isActive())
        return;
    const double target = transport->getPlayTime() + getLookahead();
    if (window_.end.getValue() + getPeriod() < target)
        collectWindow(window_.end.getValue(), target, window_, 0);
    afterPeriod(window_);
}

void MPlayer::collectUpTo(double time)
{
    PlayerLock lock(lock_);
    const double end = window_.end.getValue();
    if (time >= end)
        collectWindow(end, std::max(time, end + getPeriod()), window_, 0);
}

void MPlayer::addTrackWhilePlaying(MTrack* track, const TTime& position)
{
    PlayerLock lock(lock_);
    TGTransport* transport = TGTransport::get();
    MPlayWindow window = window_;
    if (window.cycleOn && transport)
        window.count = transport->getCycleCount();
    const double from = window.displacement();
    double to = inSeconds(position);
    if (transport && transport->getRequestedState() == TGTransport::kLocated)
        to += getPeriod() / 2.0;
    window.trackFilter = track;
    collectWindow(from, to, window, 1);
    if (track)
        track->processPlayback(TTime(TTimeDomain::seconds(), to));
    collectWindow(to, window_.end.getValue(), window, 0);
}

MPlayContext* MPlayer::findPlayContext(MTrack* track)
{
    MRoot* root = track ? track->getRoot() : nullptr;
    if (!root || !isActive())
        return nullptr;
    FRef<MPlayContext> context = FRef<MPlayContext>::adopt(new MPlayContext(root));
    return searchPlayContext(context.get(), track);
}

MPlayContext* MPlayer::searchPlayContext(MPlayContext* context, MTrack* track)
{
    MDataNode* node = context->getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kRead) : nullptr);
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        if (!event->isTrack())
            continue;
        auto* trackEvent = static_cast<MTrackEvent*>(event);
        if (ownsTrack(trackEvent) && trackEvent->getTrack() == track)
            return new MPlayContext(context, trackEvent);
        MDataNode* inner = trackEvent->getNode();
        if (playsTrack(trackEvent) && inner && inner->countEvents() > 0) {
            FRef<MPlayContext> child = FRef<MPlayContext>::adopt(new MPlayContext(context, trackEvent));
            if (MPlayContext* found = searchPlayContext(child.get(), track))
                return found;
        }
    }
    return nullptr;
}

void MPlayer::trackReached(MTrackEvent*, MPlayWindow&, const MContext*, int32_t) {}
bool MPlayer::playsTrack(MTrackEvent*) { return false; }
bool MPlayer::ownsTrack(MTrackEvent*) { return false; }
void MPlayer::cycleWrapped(MPlayWindow&) {}
PEvent* MPlayer::createPlayEvent(const MContext*, MEvent*) { return nullptr; }
void MPlayer::afterPeriod(MPlayWindow&) {}
bool MPlayer::isEditorSoloOn(const MRoot* root) const { return root && root->isEditorMarking(); }

namespace {
MPlayer* gAudioPlayer = nullptr; // the audio subsystem's
} // namespace

MPlayer* MPlayer::getAudioPlayer() { return gAudioPlayer; }
void MPlayer::setAudioPlayer(MPlayer* player) { gAudioPlayer = player; }

void MPlayer::deliver(MPlayWindow&, const MContext* context, PEvent* event)
{
    MTrack* track = context ? context->getTrack() : nullptr;
    if (!track || !event)
        return;
    // The queue takes a reference of its own; the caller keeps its one.
    track->queueEvent(event);
}

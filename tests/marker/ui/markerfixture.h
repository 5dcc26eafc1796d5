// A song with its marker device, a transport device double (song position and locators in
// seconds), a private settings pool with the marker list's columns, and the undo history.
#pragma once

#include <string>

#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkersettings.h"
#include "transport/transportdevice.h"

class SongTransport : public TransportDevice {
public:
    SongTransport() { TransportDevice::set(this); }
    ~SongTransport() override { TransportDevice::set(nullptr); }
    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(TTimeDomain::seconds(), position); }
    void locateTo(const TTime& time) override
    {
        position = time.getSeconds();
        ++locates;
    }
    TTime getLeftLocator() const override { return TTime(TTimeDomain::seconds(), left); }
    TTime getRightLocator() const override { return TTime(TTimeDomain::seconds(), right); }
    void setLocators(const TTime& l, const TTime& r, int32_t) override
    {
        left = l.getSeconds();
        right = r.getSeconds();
    }
    double position = 0.0;
    double left = 1.0;
    double right = 4.0;
    int32_t locates = 0;
};

struct MarkerSong {
    MarkerSong() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        FDefaultPool::setGlobal(&pool);
        PMarkerSettings::initDefaults();
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        device = PMarkerDevice::of(root.get());
    }
    ~MarkerSong() { FDefaultPool::setGlobal(nullptr); }
    MarkerSong(const MarkerSong&) = delete;
    MarkerSong& operator=(const MarkerSong&) = delete;

    MDataNode* node() const { return device->getTrack()->getNode(); }
    double seconds(const MEvent* event) const
    {
        return TTime(node()->getDomainRef(), event->getStart()).getSeconds();
    }
    // A position marker inserted at the song position, as the transport's command does.
    MMarkerEvent* insertAt(double at)
    {
        transport.position = at;
        device->insertMarker();
        FDependencies::flushDeferred();
        return device->findMarker(device->nextMarkerId() - 1);
    }
    int32_t undoSteps() { return root->getActionProcessor()->getUndoStack().getCount(); }
    std::string lastTitle()
    {
        GAction* action = root->getActionProcessor()->getUndoAction();
        return action && action->getTitle().getText() ? action->getTitle().getText() : "";
    }
    // Changes reach the lists from the idle step, which these take at once.
    void undo()
    {
        root->getActionProcessor()->undo();
        FDependencies::flushDeferred();
    }
    void redo()
    {
        root->getActionProcessor()->redo();
        FDependencies::flushDeferred();
    }

    SongTransport transport;
    FDefaultPool pool;
    FRef<MRoot> root;
    PMarkerDevice* device; // the root's
};

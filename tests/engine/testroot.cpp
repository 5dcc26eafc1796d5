// The transport double, and the small project the root tests build.
#include "engine/testroot.h"

#include "engine/commands/maccessor.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mtrackevent.h"
#include "engine/testevents.h"
#include "engine/testtracks_events.h"
#include "frame/base/fref.h"
#include "marker/pmarkerdevice.h"

TestTransport::TestTransport()
{
    TGTransport::set(this);
    TransportDevice::set(this);
}

TestTransport::~TestTransport()
{
    TGTransport::set(nullptr);
    TransportDevice::set(nullptr);
    setMarkerDevice(nullptr);
}

void TestTransport::setTempoTrack(TTempoTrack* track)
{
    tempo = track;
    log.push_back(track ? "tempo set" : "tempo cleared");
}

void TestTransport::setSignatureTrack(TSignatureTrack* track) { signature = track; }

void TestTransport::setMarkerDevice(TMarkerDevice* device)
{
    if (marker) {
        marker->deactivate();
        marker->release();
    }
    marker = device;
    if (marker) {
        marker->retain();
        marker->activate();
    }
}

SmallSong::SmallSong(MRoot* root)
{
    track = newTrackEvent("Keys");
    part = new MPartEvent;
    part->setStart(2.0);
    part->setLength(4.0);
    auto* node = new MPartNode("Riff");
    part->setNode(node);
    node->release();
    node->insertEvent(new TestEvent(0.5, 0.25));
    node->insertEvent(new TestEvent(1.5, 0.25));
    track->getNode()->insertEvent(part);
    FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(track);
}

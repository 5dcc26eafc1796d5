// Fuzz target: a project's engine root read from its binary form, with its tracks, parts, tempo
// and signature tracks and its table of persistent event ids.
#include "fuzzsupport.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempoevent.h"
#include "engine/mtempomap.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/cmobject.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

void fuzz::makeSeeds()
{
    auto* root = new MRoot(nullptr, "Song");
    root->setLength(300.0);
    {
        auto* node = new MListNode("Keys");
        auto* track = new MTrack;
        auto* event = new MTrackEvent(node, track);
        node->release();
        track->release();
        auto* part = new MPartEvent;
        part->setStart(2.0);
        part->setLength(4.0);
        auto* riff = new MPartNode("Riff");
        part->setNode(riff);
        riff->release();
        event->getNode()->insertEvent(part);
        auto* accessor = root->getNode()->createAccessor(MAccessor::kWrite);
        accessor->insert(event);
        accessor->insert(new MFolderTrack(root, "Folder"));
        accessor->release();
        root->getEventId(part);
        root->getEventId(event);
    }
    {
        auto* accessor = root->getTempoTrack()->getNode()->createAccessor(MAccessor::kWrite);
        accessor->insert(new MTempoEvent(1920.0, 90.0f, mtempo::kRamp));
        accessor->release();
    }
    root->getSignatureTrack()->setSignature(3840, 3, 4);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        writer.writeObject(root, true);
    }
    addSeed("song", stream);
    root->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    if (CmObject* root = reader.readObject("MRoot", true))
        root->release();
    return 0;
}

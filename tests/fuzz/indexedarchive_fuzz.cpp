// Fuzz target: the indexed object archive of documents and messages, objects of any class.
#include "fuzzsupport.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/cmobject.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"

void fuzz::makeSeeds()
{
    auto* root = new MRoot(nullptr, "Song");
    auto* node = new MListNode("Keys");
    auto* track = new MTrack;
    auto* event = new MTrackEvent(node, track);
    node->release();
    track->release();
    auto* accessor = root->getNode()->createAccessor(MAccessor::kWrite);
    accessor->insert(event);
    accessor->insert(new MFolderTrack(root, "Folder"));
    accessor->release();
    auto* set = new FAttributes;
    set->setInt64("count", 2);
    auto* inner = new FAttributes;
    inner->setCString("text", "inside");
    set->setAttributes("inner", inner);

    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        writer.writeObject(root, true);
        writer.writeObject(event, true); // a reference to an object written inside the root
        writer.writeObject(set, true);
    }
    addSeed("objects", stream);
    set->release();
    root->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FIndexedArchive reader(&stream, false);
    for (int i = 0; i < 16 && reader.error == 0 && stream.getPosition() < stream.getSize(); ++i)
        if (CmObject* object = reader.readObject(nullptr, true))
            object->release();
    return 0;
}

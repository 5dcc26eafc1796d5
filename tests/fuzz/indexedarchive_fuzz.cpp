// Fuzz target: the indexed object archive of documents and messages, objects of any class one
// after another, also past one that failed. The seeds hold containers in every ownership mode, the
// notepad's text, and every class that can be made by name with a record it cannot read.
#include "fuzzsupport.h"

#include <string>

#include "collect/cmarray.h"
#include "collect/cmassociation.h"
#include "collect/cmbtreedictionary.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/gui/skinned/utexteditorbuffer.h"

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

    for (CmOwnership mode : {CmOwnership::kNone, CmOwnership::kOwns, CmOwnership::kShared}) {
        CmArray array(0, 3);
        CmLinkedList list;
        CmBTreeDictionary dictionary;
        for (CmContainer* container : std::initializer_list<CmContainer*>{&array, &list, &dictionary})
            container->ownership = CmOwnership::kOwns;
        array.add(new CmString("one"));
        list.add(new CmString("two"));
        dictionary.add(new CmString("key"), new CmString("value"));
        CmString key("alone"), value("pair");
        CmAssociation association(&key, &value);
        UTextEditorBuffer notes;
        notes.setText("Verse, chorus");
        FMemoryStream written;
        {
            FIndexedArchive writer(&written, true);
            for (CmContainer* container : std::initializer_list<CmContainer*>{&array, &list, &dictionary}) {
                container->ownership = mode;
                (void)writer.writeObject(container, true);
                container->ownership = CmOwnership::kOwns;
            }
            (void)writer.writeObject(&association, true);
            (void)writer.writeObject(&notes, true);
        }
        addSeed("containers-" + std::to_string(static_cast<int>(mode)), written);
    }
    addClassSeeds<FIndexedArchive>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FIndexedArchive reader(&stream, false);
    for (int i = 0; i < 16 && stream.getPosition() < stream.getSize(); ++i) {
        const int64_t before = stream.getPosition();
        if (CmObject* object = reader.readObject(nullptr, true))
            object->release();
        else if (stream.getPosition() <= before)
            break;
        // What follows a failed object is read as the next one, as a reader that skips would.
        reader.error = 0;
    }
    return 0;
}

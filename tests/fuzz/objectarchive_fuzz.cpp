// Fuzz target: the binary object archive, reading objects of any registered class one after another
// until the data end. The seeds hold containers and dictionaries in every ownership mode, and every
// class that can be made by name with a record it cannot read.
#include "fuzzsupport.h"

#include <string>

#include "collect/cmarray.h"
#include "collect/cmassociation.h"
#include "collect/cmbtreedictionary.h"
#include "collect/cmdictionary.h"
#include "collect/cmhashdictionary.h"
#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "frame/base/cmobject.h"
#include "frame/base/cmstring.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpresetlist.h"

namespace {

FAttributes* sampleSet()
{
    auto* set = new FAttributes;
    set->setInt64("count", 7);
    set->setFloat("gain", 0.5);
    set->setCString("name", "sample");
    const char bytes[] = {1, 2, 3, 4};
    set->setBinary("bytes", bytes, sizeof bytes);
    auto* inner = new FAttributes;
    inner->setInt64("depth", 1);
    set->setAttributes("inner", inner);
    set->appendInt("numbers", 1);
    set->appendInt("numbers", 2);
    set->appendString("words", "one", true);
    for (int i = 0; i < 2; ++i) {
        auto* item = new FAttributes;
        item->setInt64("index", i);
        set->appendAttributes("items", item);
    }
    return set;
}

// Containers and dictionaries of strings in the ownership mode, and an association on its own.
void writeContainers(FArchive& writer, CmOwnership mode)
{
    CmArray array(0, 3);
    CmLinkedList list;
    CmDictionary dictionary;
    CmBTreeDictionary tree;
    CmHashDictionary hash;
    for (CmContainer* container : std::initializer_list<CmContainer*>{&array, &list, &dictionary, &tree, &hash})
        container->ownership = CmOwnership::kOwns;
    array.add(new CmString("one"));
    array.add(new CmString("two"));
    list.add(new CmString("three"));
    dictionary.add(new CmString("key"), new CmString("value"));
    tree.add(new CmString("b"), new CmString("2"));
    tree.add(new CmString("a"), nullptr);
    hash.add(new CmString("k"), new CmString("v"));
    for (CmContainer* container : std::initializer_list<CmContainer*>{&array, &list, &dictionary, &tree, &hash}) {
        container->ownership = mode;
        (void)writer.writeObject(container, true);
        container->ownership = CmOwnership::kOwns;
    }
    CmString key("alone"), value("pair");
    CmAssociation association(&key, &value);
    (void)writer.writeObject(&association, true);
}

} // namespace

void fuzz::makeSeeds()
{
    for (CmOwnership mode : {CmOwnership::kNone, CmOwnership::kOwns, CmOwnership::kShared}) {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            writeContainers(writer, mode);
        }
        addSeed("containers-" + std::to_string(static_cast<int>(mode)), stream);
    }
    addClassSeeds<FObjectArchive>();

    FAttributes* set = sampleSet();
    auto* presets = new FPresetList("Presets");
    presets->addPreset(sampleSet(), "First", true, -1);
    presets->newSubList("Sub")->addPreset(sampleSet(), "Second", false, -1);
    auto* root = new MRoot(nullptr, "Song");
    auto* accessor = root->getNode()->createAccessor(MAccessor::kWrite);
    accessor->insert(new MFolderTrack(root, "Folder"));
    accessor->release();

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        writer.writeObject(set, true);
        writer.writeObject(set, true); // a reference to the first
        writer.writeObject(presets, true);
        writer.writeObject(root, true);
    }
    addSeed("objects", stream);
    root->release();
    presets->release();
    set->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    // Past an object that failed too: the archive steps over its record.
    for (int i = 0; i < 16 && !reader.ranOutOfData() && stream.getPosition() < stream.getSize(); ++i) {
        const int64_t before = stream.getPosition();
        if (CmObject* object = reader.readObject(nullptr, true))
            object->release();
        else if (stream.getPosition() <= before)
            break;
    }
    return 0;
}

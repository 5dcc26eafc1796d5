// Fuzz target: a tree of entries read from the binary object archive, then walked, expanded,
// stored again and dropped.
#include "fuzzsupport.h"

#include "frame/base/cmobject.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/trees/gtree.h"

void fuzz::makeSeeds()
{
    auto* tree = new GTree("Project", nullptr, GTree::kSorting);
    GTreeEntry* root = tree->getRoot();
    GTreeEntry* audio = tree->addEntry(root, "Audio");
    tree->addEntry(audio, "Kick");
    tree->addEntry(audio, "Snare");
    GTreeEntry* loops = tree->addEntry(audio, "Loops");
    tree->addEntry(loops, "Beat");
    tree->addEntry(root, "Midi");
    tree->setAllExpanded(true);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        (void)writer.writeObject(tree, true);
    }
    addSeed("tree", stream);
    tree->release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FMemoryStream stream(data, static_cast<int64_t>(size));
    FObjectArchive reader(&stream, false);
    CmObject* object = reader.readObject("GTree", true);
    if (!object)
        return 0;
    auto* tree = static_cast<GTree*>(object);
    int32_t visited = 0;
    for (GTreeIterator it(tree, GTreeIterator::kRecursive); !it.isDone() && visited < 100000; ++visited) {
        GTreeEntry* entry = it.next();
        CmCString path;
        (void)tree->getPath(entry, path, '/');
    }
    tree->setAllExpanded(true);
    tree->applySortKey();
    FMemoryStream out;
    {
        FObjectArchive writer(&out, true);
        (void)writer.writeObject(tree, true);
    }
    tree->release();
    return 0;
}

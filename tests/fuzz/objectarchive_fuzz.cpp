// Fuzz target: the binary object archive, reading objects of any registered class one after another
// until the data end or fail.
#include "fuzzsupport.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "frame/base/cmobject.h"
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

} // namespace

void fuzz::makeSeeds()
{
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
    for (int i = 0; i < 16 && !reader.ranOutOfData() && stream.getPosition() < stream.getSize(); ++i) {
        CmObject* object = reader.readObject(nullptr, true);
        if (object)
            object->release();
        else if (reader.error != 0)
            break;
    }
    return 0;
}

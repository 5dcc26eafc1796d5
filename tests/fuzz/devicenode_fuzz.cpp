// Fuzz target: a device node's binary record and its snapshot attributes (as preset files keep
// them), read into a node with parameters and a child. The first byte chooses the form.
#include "fuzzsupport.h"

#include "devices/pdevicenode.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/uvalue.h"

namespace {

class FuzzNode : public PDeviceNode {
public:
    explicit FuzzNode(const char* name, FNode* parent = nullptr) : PDeviceNode(name, parent) {}
    intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key) override
    {
        static const PParameterRow rows[] = {
            {1, &pparam::member<FuzzNode, UIntValue, &FuzzNode::level>, "level", nullptr, nullptr, true, false},
            {2, &pparam::member<FuzzNode, UIntValue, &FuzzNode::mode>, "mode", nullptr, nullptr, false, false},
        };
        if (kind == kCount)
            return 2;
        return queryParameterTable(*this, kind, tagOrIndex, key, rows, 2);
    }
    UIntValue level{0, 127};
    UIntValue mode{-3, 3};
};

FRef<FuzzNode> makeNode()
{
    FRef<FuzzNode> node = FRef<FuzzNode>::adopt(new FuzzNode("Device"));
    auto* child = new FuzzNode("Channel", node.get());
    (void)node->addChild(child);
    node->level.setValue(100);
    child->mode.setValue(-2);
    return node;
}

enum Form : uint8_t { kRecord = 0, kSnapshot = 1 };

} // namespace

void fuzz::makeSeeds()
{
    FRef<FuzzNode> node = makeNode();
    fuzz::addArchivedSeed("record", kRecord, [&](FObjectArchive& writer) { (void)node->writeTo(writer); });
    FRef<FAttributes> snapshot = FRef<FAttributes>::adopt(new FAttributes);
    (void)node->saveSnapshot(*snapshot);
    fuzz::addArchivedSeed("snapshot", kSnapshot,
                          [&](FObjectArchive& writer) { (void)writer.writeObject(snapshot.get(), true); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FRef<FuzzNode> node = makeNode();
    FMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
    FObjectArchive reader(&stream, false);
    if (data[0] == kRecord) {
        (void)node->readFrom(reader);
    } else {
        CmObject* read = reader.readObject("FAttributes", true);
        if (auto* attributes = dynamic_cast<FAttributes*>(read))
            (void)node->loadSnapshot(*attributes);
        if (read)
            read->release();
    }
    return 0;
}

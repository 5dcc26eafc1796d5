// MPartNode: the list node that holds a part's events; MPartAccessor: the accessor it hands out.
#pragma once

#include "engine/mlistaccessor.h"
#include "engine/mlistnode.h"

// Reference-counted; held by the parts that use it. Always keeps its seek index. Main thread,
// under the root's lock through its accessors.
class MPartNode : public MListNode {
    OX_CLASS(MPartNode, MListNode)
public:
    explicit MPartNode(const char* name = nullptr) : MListNode(name, true) {}
    MPartNode(const MPartNode& other) = default;

    bool readFrom(FArchive& archive) override { return MListNode::readFrom(archive); }
    bool writeTo(FArchive& archive) override { return MListNode::writeTo(archive); }
    void dump(std::ostream& out) const override { MListNode::dump(out); }
    int32_t handleMessage(FMessage&) override { return 0; }
    // Write access to a part being recorded into warns the track that holds the part.
    MAccessor* createAccessor(int32_t mode) override;
};

// Made by MPartNode::createAccessor for one access, released by the caller; see MListAccessor.
class MPartAccessor : public MListAccessor {
    OX_CLASS(MPartAccessor, MListAccessor)
public:
    explicit MPartAccessor(MPartNode* node = nullptr, int32_t mode = kRead) : MListAccessor(node, mode) {}
    MPartAccessor(const MPartAccessor& other) = default;
};

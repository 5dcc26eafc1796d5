// FNodeID: a memory stream holding one node reference, kept to find the same node again later.
#pragma once

#include "frame/storage/fmemorystream.h"

// Reference-counted like every stream; filled with FNode::writeReference and read with the root's
// FNode::resolveReference, on the thread that uses the tree.
class FNodeID : public FMemoryStream {
    OX_CLASS(FNodeID, FMemoryStream)
public:
    FNodeID() = default;
    // The whole content of the other reference; the copy stands at its end, as after writing it.
    FNodeID(const FNodeID& other);
    FNodeID& operator=(const FNodeID&) = delete;
};

// Small registered classes that the XML object file tests store, write, read and make by name.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// A node of an object graph: a number, a text, one peer and a list of children (all retained).
// Made by the tests and by the XML reader on the test thread.
class XmlTestNode : public FShared {
    OX_CLASS(XmlTestNode, FShared)
public:
    XmlTestNode() { ++made; }
    explicit XmlTestNode(int64_t value) : value(value) { ++made; }
    // A copy has the value and the label, no links.
    XmlTestNode(const XmlTestNode& other) : FShared(other), value(other.value), label(other.label) { ++made; }
    ~XmlTestNode() override;

    // Takes over the caller's reference.
    void setPeer(XmlTestNode* node);
    void addChild(XmlTestNode* node);
    // Drops peer and children (breaks cycles before the end of a test).
    void clearLinks();

    bool store(FAttributes& attributes) override;
    // A negative value refuses to restore.
    bool restore(FAttributes& attributes) override;

    int64_t value = 0;
    CmCString label;
    XmlTestNode* peer = nullptr;
    std::vector<XmlTestNode*> children;
    bool refuseStore = false;

    static int32_t made;
};

// A class that a file may name where an XmlTestNode is expected.
class XmlTestOther : public FShared {
    OX_CLASS(XmlTestOther, FShared)
public:
    XmlTestOther() { ++made; }
    XmlTestOther(const XmlTestOther& other) : FShared(other) { ++made; }
    bool store(FAttributes&) override { return true; }
    bool restore(FAttributes&) override { return true; }

    static int32_t made;
};

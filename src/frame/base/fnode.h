// FNode: the named tree node (unique names among siblings, stored and restored with its children)
// and the node references that find a node again from the names on its way down from the root.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class CmArray;
class FStream;

// Reference-counted. A node holds one reference to each of its children; the parent link is not a
// reference. A tree is used by one thread at a time (usually the main thread); nothing is locked.
//
// Sibling names stay unique: a child whose name is already taken by another child of the same
// parent (compared exactly, then ignoring ASCII case) is renamed "name 2", "name 3", and so on.
class FNode : public FShared {
    OX_CLASS(FNode, FShared)
public:
    // The tags of a node reference, read as 32-bit values of a big-endian stream.
    static constexpr int32_t kTagContinue = 0x434F4E54; // "CONT"
    static constexpr int32_t kTagEnd = 0x454E4420;      // "END "

    FNode();
    // The node is not added to the parent's children; its name is made unique among them already.
    FNode(const char* name, FNode* parent);
    // Copies the name and the parent link (the copy is not among the parent's children) and a copy
    // of every child, so that no two nodes ever share a child.
    FNode(const FNode& other);
    FNode& operator=(const FNode&) = delete;
    ~FNode() override;

    // "Name" and the object list "Children".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // The attribute form above in its binary form, so a tree written into an archive comes back
    // whole.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    virtual bool hasSameName(const FNode* other) const;
    virtual const CmCString& getName() const;
    virtual void setName(const char* text);
    virtual FNode* getParent() const;
    virtual int32_t countChildren() const;
    virtual FNode* getChild(int32_t index) const;
    // The child's reference passes to this node; on failure the caller keeps it.
    virtual bool addChild(FNode* child);
    // A negative index appends; an index past the end fails.
    virtual bool insertChild(FNode* child, int32_t index);
    // This node's reference passes back to the caller.
    virtual bool removeChild(FNode* child);
    virtual int32_t indexOfChild(const FNode* child) const;
    // Reads one name from the stream and finds the child it names (also by its untranslated text).
    virtual FNode* readChildReference(FStream& stream);
    virtual bool writeName(FStream& stream);

    FNode* findChild(const char* name) const;
    bool hasChild(const char* name) const { return findChild(name) != nullptr; }
    void setParent(FNode* parent);

    // "CONT" and the name of every node from the root down to this one.
    bool writePath(FStream& stream);
    // A whole reference to this node from position 0, big-endian, ended by "END ".
    bool writeReference(FStream& stream);
    // Follows "CONT" and name pairs down from this node to "END ".
    FNode* readPath(FStream& stream);
    // On the root of a tree: the node that a reference names (written in either byte order).
    FNode* resolveReference(FStream& stream);

private:
    // Would adding the node as a child of this one make it its own ancestor?
    bool isSelfOrAncestor(const FNode* node) const;
    // On the parent: the first n from 2 whose "text n" no child but `renamed` holds; -1 when
    // `renamed` holds it (its name stays) or every number is taken.
    int32_t findFreeNumber(const char* text, const FNode* renamed) const;
    // The name read from stored data: as it stands for a detached node, made unique with a parent.
    void setStoredName(const CmCString& text);

    CmCString name_;
    FNode* parent_ = nullptr;
    FRef<CmArray> children_; // made with the first child
};

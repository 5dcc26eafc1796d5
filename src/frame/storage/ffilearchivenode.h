// FFileArchiveNode: an entry of an archive's tree (a file or a folder with its children), with the
// marks an archive keeps in memory (deleted, has a cache copy).
#pragma once

#include <cstdint>

#include "collect/cmilinkedlist.h"
#include "frame/base/cmcstring.h"

class FPath;

// Owned by its parent's child list (the root by its archive); one thread, the archive's. The record
// and the name belong to the concrete format's subclass.
class FFileArchiveNode : public CmILink {
    OX_ABSTRACT_CLASS(FFileArchiveNode, CmILink)
public:
    static constexpr int32_t kDeleted = 1;
    static constexpr int32_t kCached = 2;

    FFileArchiveNode();
    // A copy has the marks but neither parent nor children.
    FFileArchiveNode(const FFileArchiveNode& other);
    FFileArchiveNode& operator=(const FFileArchiveNode&) = delete;
    ~FFileArchiveNode() override;

    virtual bool isFolder() const = 0;
    virtual void getTitle(CmCString& title) const = 0;
    virtual void getName(CmCString& name) const = 0;
    virtual void setName(const char* name) = 0;
    virtual int64_t getOffset() const = 0;
    virtual int64_t getSize() const = 0;

    // Same name without regard to case and same folder-ness.
    bool isEqual(const CmObject* other) const override;
    // Folders before files, then names without regard to case.
    int32_t compare(const CmObject* other) const override;

    // Takes over the child.
    void addChild(FFileArchiveNode* child);
    // The first child folder of that name (case ignored), or null.
    FFileArchiveNode* findFolder(const char* name) const;
    // The first child (file or folder) of that name (case ignored), or null.
    FFileArchiveNode* findChild(const char* name) const;
    // Removes and deletes the first child equal to the node.
    bool removeChild(FFileArchiveNode* node);
    // Owned by the caller (delete).
    CmIterator* createChildIterator() const { return children_.createIterator(); }
    FFileArchiveNode* getParent() const { return parent_; }
    // The entry's path inside the archive: "/" for the root, "/Folder/name" below it.
    void getPath(FPath& path) const;
    int32_t countEntries(bool countFolders, bool recursive) const;

    int32_t getFlags() const { return flags_; }
    bool isDeleted() const { return (flags_ & kDeleted) != 0; }
    bool isCached() const { return (flags_ & kCached) != 0; }
    void setFlag(int32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

    // A name that can stand for one file in a folder: not empty, not "." or "..", and without
    // separators, so that it cannot lead out of the folder it is extracted or cached into.
    static bool isSafeName(const char* name);
    // Names compared without regard to ASCII case.
    static bool sameName(const char* a, const char* b);

private:
    FFileArchiveNode* parent_ = nullptr;
    CmILinkedList children_;
    int32_t flags_ = 0;
};

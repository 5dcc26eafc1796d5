// GTreeDataInformer, the data side of a tree's informer: what a GTree asks of the model it mirrors
// (names, sub-objects, insertions, moves, removals, order) and the announcement of changed entries
// to whoever shows the tree.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class CmContainer;
class GTree;
class GTreeEntry;

// Neutral answers for every question of the tree: names of GModels, removals and moves allowed,
// everything that needs a model refused. Reference counted; holds one reference to its tree, which
// it is installed in while it lives. Main thread.
class GTreeDataInformer : public FShared {
    OX_CLASS_COMMON(GTreeDataInformer, FShared)
    // An informer belongs to one tree and is installed in it: it is not copied.
    CmObject* clone() const override { return nullptr; }

    static constexpr int32_t kNoRename = 0x01;
    static constexpr int32_t kNoMove = 0x02;
    static constexpr int32_t kNoActivation = 0x04;
    static constexpr int32_t kCopyAllowed = 0x08;
    static constexpr int32_t kSpanParents = 0x10;
    // What those who show the tree hear of a changed entry (announce).
    static constexpr int32_t kRepaint = 0x100;
    static constexpr int32_t kRebuild = 0x200;

    GTreeDataInformer() : GTreeDataInformer(nullptr, 0) {}
    GTreeDataInformer(GTree* tree, int32_t options);
    GTreeDataInformer(const GTreeDataInformer&) = delete;
    GTreeDataInformer& operator=(const GTreeDataInformer&) = delete;
    ~GTreeDataInformer() override;

    virtual const char* getText(CmObject* object);
    virtual bool renameEntry(GTreeEntry* entry, const char* text);
    virtual bool canHaveSubEntries(CmObject* object);
    virtual bool acceptEntry(GTreeEntry* entry);
    // Hint bits out: 0x1 inverts the sorting, 0x2 the objects come in their final order.
    virtual bool getSubObjects(CmObject* object, CmContainer& out, int32_t& hints);
    // 1 yes, 0 no, -1 cannot tell.
    virtual int32_t hasSubObjects(CmObject* object, bool foldersOnly);
    virtual bool insertObjects(CmContainer& objects, GTreeEntry* parent);
    virtual bool removeObjects(CmContainer& objects, CmObject* parent);
    virtual bool moveObjects(CmContainer& objects, CmObject* oldParent, CmObject* newParent);
    // 1 deleted here, 0 not handled (the viewer removes the entries), other values: nothing deleted.
    virtual int32_t deleteEntries(CmContainer& entries);
    virtual bool canInsertInto(CmObject* object, CmObject* target);
    virtual bool canRemoveObject(CmObject* object, bool deep);
    virtual bool canRename(CmObject* object);
    virtual int32_t compareEntries(const GTreeEntry* a, const GTreeEntry* b);
    // The entries selected where the tree is shown, added to out; false when none were.
    virtual bool collectSelectedEntries(CmContainer& out);

    GTree* getTree() const { return tree_; }
    int32_t getOptions() const { return options_; }
    void setOptions(int32_t options) { options_ = options; }
    // An entry or the entry of a data object changed: its sub-entries are built anew (rebuild) or it
    // moves to its place among sorted siblings, then those who show the tree hear of it.
    void entryChanged(CmObject* thing, bool repaint, bool rebuild);

protected:
    // Tells those who show the tree of a changed entry: message 0 before its sub-entries are built
    // anew, then kRepaint and kRebuild as asked. Nobody shows a tree of the data side alone.
    virtual void announce(GTreeEntry* entry, int32_t message);

private:
    GTree* tree_ = nullptr; // retained
    int32_t options_ = 0;
};

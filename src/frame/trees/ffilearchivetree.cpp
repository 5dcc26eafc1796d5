// FFileArchive::getTree: the archive's entries as a generic tree, made here with the trees, which
// build on the storage.
#include "frame/storage/ffilearchive.h"
#include "frame/storage/ffilearchivenode.h"
#include "frame/trees/gtree.h"

GTree* FFileArchive::getTree()
{
    if (!tree_ && root_) {
        const CmCString name = getName();
        tree_ = new GTree(name.getText(), root_, GTree::kForTreeView);
    }
    return static_cast<GTree*>(tree_);
}

// FFileArchive::getTree: the archive's entries as a generic tree, made here with the trees, which
// live above the storage layer.
#include "frame/graphed/edit/gtree.h"
#include "frame/storage/ffilearchive.h"
#include "frame/storage/ffilearchivenode.h"

GTree* FFileArchive::getTree()
{
    if (!tree_ && root_) {
        const CmCString name = getName();
        tree_ = new GTree(name.getText(), root_, GTree::kForTreeView);
    }
    return static_cast<GTree*>(tree_);
}

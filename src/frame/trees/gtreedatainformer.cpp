// GTreeDataInformer's neutral answers and the refresh of changed entries.
#include "frame/trees/gtreedatainformer.h"

#include <strings.h>

#include "frame/base/fclass.h"
#include "frame/base/gmodel.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeDataInformer, 0)

GTreeDataInformer::GTreeDataInformer(GTree* tree, int32_t options) : tree_(tree), options_(options)
{
    if (tree_) {
        tree_->setInformer(this);
        tree_->retain();
    }
}

GTreeDataInformer::~GTreeDataInformer()
{
    if (tree_) {
        tree_->setInformer(nullptr);
        tree_->resetEntries();
        tree_->release();
    }
}

const char* GTreeDataInformer::getText(CmObject* object)
{
    if (object && object->isKindOf<GModel>())
        return static_cast<GModel*>(object)->getName().getText();
    return nullptr;
}

bool GTreeDataInformer::renameEntry(GTreeEntry*, const char*) { return false; }
bool GTreeDataInformer::canHaveSubEntries(CmObject*) { return false; }
bool GTreeDataInformer::acceptEntry(GTreeEntry*) { return true; }
bool GTreeDataInformer::getSubObjects(CmObject*, CmContainer&, int32_t&) { return false; }
int32_t GTreeDataInformer::hasSubObjects(CmObject*, bool) { return -1; }
bool GTreeDataInformer::insertObjects(CmContainer&, GTreeEntry*) { return false; }
bool GTreeDataInformer::removeObjects(CmContainer&, CmObject*) { return true; }
bool GTreeDataInformer::moveObjects(CmContainer&, CmObject*, CmObject*) { return true; }
int32_t GTreeDataInformer::deleteEntries(CmContainer&) { return 0; }
bool GTreeDataInformer::canInsertInto(CmObject*, CmObject*) { return true; }
bool GTreeDataInformer::canRemoveObject(CmObject*, bool) { return true; }
bool GTreeDataInformer::canRename(CmObject*) { return true; }

int32_t GTreeDataInformer::compareEntries(const GTreeEntry* a, const GTreeEntry* b)
{
    const char* left = getText(a->getDataObject());
    const char* right = getText(b->getDataObject());
    return strcasecmp(left ? left : "", right ? right : "");
}

bool GTreeDataInformer::collectSelectedEntries(CmContainer&) { return false; }
void GTreeDataInformer::announce(GTreeEntry*, int32_t) {}

void GTreeDataInformer::entryChanged(CmObject* thing, bool repaint, bool rebuild)
{
    if (!thing || !tree_)
        return;
    GTreeEntry* entry = thing->isClass<GTreeEntry>() ? static_cast<GTreeEntry*>(thing) : tree_->findEntryOf(thing);
    if (!entry)
        return;
    if (entry->hasFlag(GTreeEntry::kBuilt) && rebuild) {
        entry->setFlag(GTreeEntry::kRebuilding, true);
        announce(entry, 0);
        entry->setFlag(GTreeEntry::kRebuilding, false);
        tree_->refreshEntry(entry);
    } else if ((tree_->getFlags() & GTree::kSorting) && entry->getParent() &&
               entry->getParent()->hasFlag(GTreeEntry::kSorted)) {
        GTreeEntry* before = entry->previousSibling();
        GTreeEntry* after = entry->nextSibling();
        entry->getParent()->resortSubEntry(tree_, entry);
        if (entry->previousSibling() != before || entry->nextSibling() != after)
            entry->setFlag(GTreeEntry::kResorted, true);
    }
    announce(entry, (rebuild ? kRebuild : 0) | (repaint ? kRepaint : 0));
    entry->setFlag(GTreeEntry::kResorted, false);
}

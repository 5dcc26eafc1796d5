// GTreeInformer's neutral answers, its view list and change announcements, and GTreeStyle.
#include "frame/graphed/edit/gtreeinformer.h"

#include <strings.h>

#include "frame/base/fclass.h"
#include "frame/base/gmodel.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gview.h"
#include "frame/graphed/edit/gtree.h"
#include "frame/gui/controls/uscheme.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(GTreeInformer, 0)

namespace {

bool gDrawingSelected = false;

const UScheme* scheme()
{
    return UScheme::getDefaultScheme();
}

} // namespace

// ---- GTreeStyle ----

GTreeStyle::~GTreeStyle()
{
    delete brushOverride_;
    delete fontOverride_;
}

void GTreeStyle::reset()
{
    delete brushOverride_;
    brushOverride_ = nullptr;
    delete fontOverride_;
    fontOverride_ = nullptr;
    const UScheme* s = scheme();
    const UColor frameColor = s ? s->getColor(20) : UColor(12);
    const UColor selected = s ? s->getColor(26) : UColor(9);
    colors_[0] = s && frameColor.isEqual(selected) ? UColor(12) : frameColor;
    colors_[1] = selected;
    colors_[2] = UColor(1);
    colors_[3] = UColor(9);
    colors_[4] = UColor(24);
    colors_[5] = UColor(9);
    colors_[6] = UColor(1);
    colors_[7] = UColor(0);
    colors_[8] = s ? s->getColor(27) : UColor(1);
    closedIcon_ = nullptr;
    openIcon_ = nullptr;
}

const UBrush& GTreeStyle::getBrush() const
{
    static const UBrush fallback(1);
    if (brushOverride_)
        return *brushOverride_;
    const UScheme* s = scheme();
    return s ? s->getBrush(24) : fallback;
}

void GTreeStyle::setBrush(const UBrush& brush)
{
    delete brushOverride_;
    brushOverride_ = new UBrush(brush);
}

void GTreeStyle::setBrushColor(int32_t standardColor)
{
    delete brushOverride_;
    brushOverride_ = new UBrush(static_cast<int>(standardColor));
}

const UFont& GTreeStyle::getFont() const
{
    static UFont shared;
    const UScheme* s = scheme();
    if (fontOverride_)
        shared = *fontOverride_;
    else if (s)
        shared = s->getFont(9);
    if (gDrawingSelected)
        shared.setColor(colors_[8]);
    return shared;
}

void GTreeStyle::setFont(const UFont& font)
{
    delete fontOverride_;
    fontOverride_ = new UFont(font);
}

void GTreeStyle::setDrawingSelected(bool on)
{
    gDrawingSelected = on;
}

bool GTreeStyle::isDrawingSelected()
{
    return gDrawingSelected;
}

// ---- GTreeInformer ----

GTreeInformer::GTreeInformer(GTree* tree, int32_t options) : tree_(tree), options_(options)
{
    if (tree_) {
        tree_->setInformer(this);
        tree_->retain();
    }
}

GTreeInformer::~GTreeInformer()
{
    if (tree_) {
        tree_->setInformer(nullptr);
        tree_->resetEntries();
        tree_->release();
    }
}

const char* GTreeInformer::getText(CmObject* object)
{
    if (object && object->isKindOf<GModel>())
        return static_cast<GModel*>(object)->getName().getText();
    return nullptr;
}

bool GTreeInformer::renameEntry(GTreeEntry*, const char*) { return false; }

int32_t GTreeInformer::getIcon(CmObject* object, bool, UBitmap*& icon)
{
    icon = object && object->isKindOf<GModel>() ? static_cast<GModel*>(object)->getIcon() : nullptr;
    return icon ? 1 : 0;
}

bool GTreeInformer::getEntryIcon(GTreeEntry*, bool, UBitmap*& icon)
{
    icon = nullptr;
    return false;
}

bool GTreeInformer::drawCell(GTreeEntry*, UDrawPort&, const URect&, int32_t, int32_t) { return false; }
bool GTreeInformer::getColumns(CmObject*, UColumnList&, bool) { return false; }
bool GTreeInformer::onEntryClick(GTreeEntry*, const URect&, int32_t, UView*, int32_t) { return false; }
bool GTreeInformer::setCellValue(GTreeEntry*, int32_t, UValue*, const URect&) { return false; }
bool GTreeInformer::canHaveSubEntries(CmObject*) { return false; }
bool GTreeInformer::acceptEntry(GTreeEntry*) { return true; }
bool GTreeInformer::getSubObjects(CmObject*, CmContainer&, int32_t&) { return false; }
int32_t GTreeInformer::hasSubObjects(CmObject*, bool) { return -1; }
bool GTreeInformer::insertObjects(CmContainer&, GTreeEntry*) { return false; }
bool GTreeInformer::removeObjects(CmContainer&, CmObject*) { return true; }
bool GTreeInformer::moveObjects(CmContainer&, CmObject*, CmObject*) { return true; }
int32_t GTreeInformer::deleteEntries(CmContainer&) { return 0; }

bool GTreeInformer::convertDropObjects(CmContainer& dropped, CmContainer& out)
{
    for (int32_t i = 0; i < dropped.getCount(); ++i)
        out.add(dropped.at(i));
    return true;
}

bool GTreeInformer::canInsertInto(CmObject*, CmObject*) { return true; }
bool GTreeInformer::canRemoveObject(CmObject*, bool) { return true; }
bool GTreeInformer::canRename(CmObject*) { return true; }

int32_t GTreeInformer::compareEntries(const GTreeEntry* a, const GTreeEntry* b)
{
    const char* left = getText(a->getDataObject());
    const char* right = getText(b->getDataObject());
    return strcasecmp(left ? left : "", right ? right : "");
}

void GTreeInformer::saveSelection(GSelection*, CmContainer&) {}
intptr_t GTreeInformer::getEntryKey(GTreeEntry*) { return 0; }
GTreeEntry* GTreeInformer::findEntryByKey(GTreeEntry*, intptr_t) { return nullptr; }
void GTreeInformer::restoreSelection(GTreeEntry*, GSelection*, CmContainer&) {}
void GTreeInformer::selectionChanged(UView*) {}

UView* GTreeInformer::getView(int32_t index) const
{
    return index >= 0 && index < views_.getCount() ? static_cast<UView*>(views_.at(index)) : nullptr;
}

bool GTreeInformer::collectSelection(CmContainer& out, bool objects, UView* view)
{
    const int32_t before = out.getCount();
    for (int32_t i = 0; i < views_.getCount(); ++i) {
        auto* shown = static_cast<UView*>(views_.at(i));
        if (view && shown != view)
            continue;
        GSelection* selection = shown->isKindOf<GViewer>() ? static_cast<GViewer*>(shown)->getSelection() : nullptr;
        if (!selection || selection->getCount() == 0)
            continue;
        if (!objects) {
            for (GTreeIterator it(tree_, GTreeIterator::kRecursive | 1); !it.isDone();) {
                GTreeEntry* entry = it.next();
                if (selection->contains(entry) && !out.contains(entry))
                    out.add(entry);
            }
        } else {
            for (int32_t k = 0; k < selection->getCount(); ++k) {
                CmObject* element = selection->at(k);
                if (element && !element->isKindOf<GTreeEntry>() && !out.contains(element))
                    out.add(element);
            }
        }
    }
    return out.getCount() > before;
}

void GTreeInformer::entryChanged(CmObject* thing, bool repaint, bool rebuild)
{
    if (!thing || !tree_)
        return;
    GTreeEntry* entry = thing->isClass<GTreeEntry>() ? static_cast<GTreeEntry*>(thing) : tree_->findEntryOf(thing);
    if (!entry)
        return;
    if (entry->hasFlag(GTreeEntry::kBuilt) && rebuild) {
        entry->setFlag(GTreeEntry::kRebuilding, true);
        for (int32_t i = 0; i < views_.getCount(); ++i)
            static_cast<UView*>(views_.at(i))->update(entry, 0);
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
    const int32_t message = (rebuild ? kRebuild : 0) | (repaint ? kRepaint : 0);
    UWindow* window = nullptr;
    bool wasDeferred = false;
    for (int32_t i = 0; i < views_.getCount(); ++i) {
        auto* view = static_cast<UView*>(views_.at(i));
        if (repaint && !window) {
            UView* top = view->getWindow();
            if (top && top->isKindOf<UWindow>()) {
                window = static_cast<UWindow*>(top);
                wasDeferred = window->isDrawingDeferred();
                window->setDeferDrawing(true);
            }
        }
        view->update(entry, message);
    }
    if (repaint && window && !wasDeferred) {
        window->setDeferDrawing(false);
        window->paint(false);
    }
    entry->setFlag(GTreeEntry::kResorted, false);
}

// In-place editing in the tree viewers (renaming, informer controls and their commit through the
// posted "ResetEditControl") and drag and drop of entries and objects as undoable tree commands.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/trees/gtree.h"
#include "frame/values/uvalue.h"

namespace {

// The rectangle of the last rename, which the edit rectangle points to while the editor is open.
URect gRenameRect;
// Value tags of the in-place controls: each new control takes the next, counting down.
int32_t gTagCounter = -10000;

UTranslatableString gMoveTitle("Move");
UTranslatableString gInsertTitle("Insert");

} // namespace

bool GTreeViewerBase::startRename(GTreeEntry* entry, const URect& rect)
{
    gRenameRect = rect;
    GTree* tree = getTree();
    if (!entry || !tree || !informer_ || !entry->hasFlag(GTreeEntry::kEditable))
        return false;
    if (entry->getDataObject() && !informer_->canRename(entry->getDataObject()))
        return false;
    const char* text = tree->getEntryText(entry);
    if (!text)
        return false;
    editEntry_ = entry;
    editColumn_ = informer_->getNameColumn();
    editState_ = -1;
    URect box = gRenameRect;
    box.left += getIconWidth(entry) + 3;
    if (isKindOf<GTreeViewer>()) {
        int32_t right = rect.right + 5;
        if (columnList_) {
            URect visible;
            getVisibleRect(visible);
            int32_t left = 0;
            int32_t columnRight = 0;
            if (columnList_->countVisible() < 2)
                right = visible.right;
            else if (columnList_->getColumnBounds(0, left, columnRight))
                right = columnRight;
            right = std::max(right, rect.right + 5);
        }
        box.right = right;
        box.top -= 2;
        box.bottom += 2;
        if (box.getWidth() < 60)
            box.right = box.left + 60;
    }
    auto* control = new UTextEdit(box, 3, text, nullptr, 0);
    control->setAlignment(1);
    return beginEdit(control, &gRenameRect, kRenameState);
}

bool GTreeViewerBase::beginEdit(UControl* control, const URect* rect, int32_t state)
{
    setEditControl(nullptr);
    editRect_ = rect;
    editState_ = state;
    setEditControl(control);
    return true;
}

void GTreeViewerBase::setEditControl(UControl* control)
{
    if (UControl* open = editControl_) {
        editControl_ = nullptr;
        UValue* value = open->getValueObject();
        if (value) {
            value->retain();
            if (informer_)
                informer_->setCellValue(editEntry_, editColumn_, value, editRect_ ? *editRect_ : URect());
            value->removeDependent(this);
            FDependencies::cancelDeferred(value);
            value->release();
        }
        URect frame = open->getSize();
        frame.left = 0;
        removeView(open);
        invalidate(frame);
        setWantsFocus(true);
        if (UController* controller = UController::get())
            controller->setFocusView(this);
        open->removeDependent(this);
        open->release();
        if (editState_ == kRenameState)
            editState_ = -1;
    }
    editControl_ = control;
    if (!control)
        return;
    if (gTagCounter == -10000)
        gTagCounter = -1000;
    const int32_t tag = gTagCounter--;
    if (UValue* value = control->getValueObject())
        FDependencies::cancelDeferred(value);
    if (control->isKindOf<UTextDisplay>() && informer_) {
        auto* display = static_cast<UTextDisplay*>(control);
        display->setAlignment(1);
        display->setBrush(informer_->getStyle().getBrush());
        display->setFont(informer_->getStyle().getFont());
    }
    addView(control);
    control->setTarget(this, tag);
    control->addDependent(this);
    if (UValue* value = control->getValueObject())
        value->addDependent(this);
    if (UController* controller = UController::get())
        controller->setFocusView(control);
    setWantsFocus(false);
}

void GTreeViewerBase::commitRename(UValue* value)
{
    if (editState_ != kRenameState || !informer_ || editColumn_ != informer_->getNameColumn() || !editEntry_)
        return;
    GTree* tree = getTree();
    CmCString newText;
    value->getText(newText);
    editState_ = -1;
    const char* oldText = tree->getEntryText(editEntry_);
    if (newText.isEmpty() || (oldText && newText.compare(oldText) == 0))
        return;
    const bool accepted = !editEntry_->getDataObject() || informer_->renameEntry(editEntry_, newText.getText());
    if (!accepted)
        return;
    editEntry_->setName(newText.getText());
    if ((tree->getFlags() & GTree::kSorting) && editEntry_->getParent())
        editEntry_->getParent()->resortSubEntry(tree, editEntry_);
    updateLayout();
    redrawAll();
}

// ---- Drag and drop ----

void GTreeViewerBase::startDrag()
{
    GTreeSelection* selection = getTreeSelection();
    if (!selection)
        return;
    // The package holds the selection for the drag; the viewer keeps owning it.
    selection->retain();
    auto* pack = new UDragPack(selection, this, 0);
    URect feedback;
    getSelectionRect(selection, feedback);
    URect visible;
    if (getVisibleRect(visible))
        feedback.intersect(visible);
    pack->setFeedbackRect(feedback);
    pack->doDragDrop();
    pack->release();
    if (informer_)
        informer_->setHighlightEntry(nullptr);
}

void GTreeViewerBase::collectDragged(UDragPack* pack, CmLinkedList& out)
{
    if (pack && pack->isSource(this)) {
        if (GTreeSelection* selection = getTreeSelection())
            for (int32_t i = 0; i < selection->countEntries(); ++i)
                out.append(selection->entryAt(i));
        return;
    }
    if (!pack)
        return;
    if (auto* selection = static_cast<GSelection*>(pack->getObject(0, "GSelection"))) {
        if (auto* trees = fCast<GTreeSelection>(selection)) {
            // From another viewer: what the entries stand for, not the entries of its tree.
            for (int32_t i = 0; i < trees->countEntries(); ++i) {
                GTreeEntry* entry = trees->entryAt(i);
                out.append(entry->getDataObject() ? entry->getDataObject() : entry);
            }
        } else {
            for (int32_t i = 0; i < selection->getCount(); ++i)
                out.append(selection->at(i));
        }
        return;
    }
    for (int32_t i = pack->countItems() - 1; i >= 0; --i)
        if (CmObject* object = pack->getObject(i, "CmObject"))
            out.append(object);
}

bool GTreeViewerBase::canAcceptDrop(const UPoint& where, UDragPack* pack)
{
    GTree* tree = getTree();
    if (!tree || !informer_ || getRowCount() == 0)
        return false;
    CmLinkedList dragged;
    collectDragged(pack, dragged);
    auto accepts = [&](GTreeEntry* candidate) {
        if (!candidate || !(candidate->isFolder() || candidate->getDataObject()))
            return false;
        CmObject* target = candidate->getDataObject() ? candidate->getDataObject() : candidate;
        if (!informer_->canInsertInto(nullptr, target))
            return false;
        for (int32_t i = 0; i < dragged.getCount(); ++i) {
            CmObject* object = dragged.at(i);
            // An entry cannot go into itself or below itself.
            if (auto* entry = fCast<GTreeEntry>(object)) {
                if (entry == candidate || entry->contains(candidate, true))
                    continue;
                if (entry->getDataObject())
                    object = entry->getDataObject();
            }
            if (informer_->canInsertInto(object, target))
                return true;
        }
        return false;
    };
    GTreeEntry* found = nullptr;
    const int32_t row = yToRow(where.y);
    if (row < 0 || row >= getRowCount() || where.y < rowToY(0)) {
        found = accepts(tree->getRoot()) ? tree->getRoot() : nullptr;
    } else {
        for (int32_t r = row; r >= 0 && !found; --r) {
            GTreeRowInfo info;
            info.row = r;
            if (findRow(info) && accepts(info.entry))
                found = info.entry;
        }
    }
    if (found != informer_->getHighlightEntry()) {
        const bool hideFeedback = hidesFeedback(pack);
        if (hideFeedback)
            pack->hideFeedback();
        GTreeEntry* old = informer_->getHighlightEntry();
        informer_->setHighlightEntry(found);
        for (GTreeEntry* e : {old, found}) {
            GTreeRowInfo info;
            info.entry = e;
            if (e && findRow(info))
                redrawRow(info, true, true);
        }
        if (hideFeedback)
            pack->showFeedback();
    }
    return found != nullptr;
}

// The pack's own frame is drawn reversibly over the rows: drawing a row under it would leave half a
// frame behind, so a drag of this viewer takes it away while a row changes.
bool GTreeViewerBase::hidesFeedback(UDragPack* pack) const
{
    return pack && pack->isSource(this) && pack->isFeedbackShown();
}

void GTreeViewerBase::clearDropFeedback(UDragPack* pack)
{
    if (!informer_ || !informer_->getHighlightEntry())
        return;
    const bool hideFeedback = hidesFeedback(pack);
    if (hideFeedback)
        pack->hideFeedback();
    GTreeEntry* target = informer_->getHighlightEntry();
    GTreeRowInfo info;
    info.entry = target;
    informer_->setHighlightEntry(nullptr);
    if (findRow(info))
        redrawRow(info, true, true);
    informer_->setHighlightEntry(target);
    if (hideFeedback)
        pack->showFeedback();
}

bool GTreeViewerBase::onDragLeave(UDragPack* pack, const UPoint& where)
{
    const bool answer = GViewer::onDragLeave(pack, where);
    clearDropFeedback(pack);
    if (informer_)
        informer_->setHighlightEntry(nullptr);
    return answer;
}

bool GTreeViewerBase::onDrop(const UPoint& where, UDragPack* pack)
{
    lastDrop_ = 0;
    GTree* tree = getTree();
    if (!tree || !informer_)
        return false;
    GTreeEntry* target = getDropTarget();
    if (!target) {
        canAcceptDrop(where, pack);
        target = getDropTarget();
    }
    clearDropFeedback(pack);
    informer_->setHighlightEntry(nullptr);
    if (!target)
        return false;
    if (pack && pack->isSource(this)) {
        GTreeSelection* selection = getTreeSelection();
        CmLinkedList moving;
        bool builtSeen = false;
        for (int32_t i = 0; selection && i < selection->countEntries(); ++i) {
            GTreeEntry* entry = selection->entryAt(i);
            if (!entry->getParent())
                return false;
            const bool built = entry->getParent()->hasFlag(GTreeEntry::kBuilt);
            if (builtSeen && !built)
                return false;
            builtSeen = builtSeen || built;
            if (tree->canMove(entry, target))
                moving.append(entry);
        }
        if (moving.getCount() == 0)
            return false;
        if (builtSeen) {
            if (tree->moveEntries(moving, target))
                tree->deferChanged(1);
        } else {
            auto* macro = new GTreeMacroCommand(tree);
            for (int32_t i = 0; i < moving.getCount(); ++i)
                macro->append(new GTreeMoveCommand(tree, static_cast<GTreeEntry*>(moving.at(i)), target));
            macro->perform(gMoveTitle.getText(), getActionProcessor());
            macro->release();
        }
        lastDrop_ = 1;
        pack->setDropResult(lastDrop_);
        return true;
    }
    CmLinkedList offered;
    collectDragged(pack, offered);
    CmLinkedList kept;
    for (int32_t i = 0; i < offered.getCount(); ++i)
        if (tree->canInsert(target, offered.at(i)))
            kept.append(offered.at(i));
    CmLinkedList toInsert;
    informer_->convertDropObjects(kept, toInsert);
    if (toInsert.getCount() == 0)
        return false;
    if (target->hasFlag(GTreeEntry::kBuilt)) {
        if (tree->insertObjects(target, toInsert))
            tree->deferChanged(1);
    } else {
        auto* macro = new GTreeMacroCommand(tree);
        for (int32_t i = 0; i < toInsert.getCount(); ++i)
            macro->append(new GTreeInsertCommand(tree, target, toInsert.at(i), nullptr));
        macro->perform(gInsertTitle.getText(), getActionProcessor());
        macro->release();
    }
    lastDrop_ = 2;
    if (pack)
        pack->setDropResult(lastDrop_);
    return true;
}

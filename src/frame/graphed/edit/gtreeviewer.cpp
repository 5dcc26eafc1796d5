// GTreeViewer: the outline with indentation, dotted lines and expand boxes, clicks and arrows, the
// current folder and new folders.
#include "frame/graphed/edit/gtreeviewer.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/upen.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeViewer, 0)

namespace {

UTranslatableString gNewFolder("New Folder");
UTranslatableString gCreateFolder("Create Folder");

// The entry that takes the place of the current folder while the informer rebuilds an ancestor.
GTreeEntry* gTreeViewerPendingFolder = nullptr;

bool isInside(const GTreeEntry* entry, const GTreeEntry* ancestor)
{
    return ancestor && entry && ancestor->contains(entry, true);
}

} // namespace

GTreeViewer::GTreeViewer(const URect& rect, GTreeInformer* informer, uint32_t flags) : GTreeViewerBase(rect, informer)
{
    treeFlags_ = (flags & kFoldersOnly) ? 0 : kShowLeaves;
    if (!(flags & kHideRoot))
        treeFlags_ |= kShowRoot;
    treeFlags_ |= flags & (kAllExpanded | kMultiple | kNoIcons | kColumnLines | kRubberBand | kConfirmOnReturn |
                           kSinglePass | kWholeRowHot | kNoBackground);
    if (flags & kTypeAhead)
        setKeySelection(true);
    if (GTree* tree = getTree()) {
        if (treeFlags_ & kAllExpanded)
            tree->setAllExpanded(true);
        else
            tree->setExpanded(tree->getRoot(), true);
    }
}

int32_t GTreeViewer::rowIteratorFlags() const
{
    return (treeFlags_ & kShowLeaves) ? 0x39 : 0x3a;
}

GTreeIterator* GTreeViewer::newRowIterator()
{
    GTree* tree = getTree();
    if (!tree || !tree->getRoot())
        return nullptr;
    auto* it = new GTreeIterator(tree, rowIteratorFlags());
    if (!(treeFlags_ & kShowRoot) && !it->isDone() && it->current() == tree->getRoot())
        it->next();
    if (it->isDone()) {
        delete it;
        return nullptr;
    }
    return it;
}

int32_t GTreeViewer::getRowCount()
{
    GTree* tree = getTree();
    if (!tree)
        return 0;
    const int32_t count = tree->countEntries(rowIteratorFlags());
    return (treeFlags_ & kShowRoot) ? count : std::max(0, count - 1);
}

GTreeEntry* GTreeViewer::getDropTarget()
{
    return informer_ ? informer_->getHighlightEntry() : nullptr;
}

bool GTreeViewer::getContentSize(URect& out)
{
    int32_t width = 0;
    int32_t rows = 0;
    bool folderSeen = false;
    std::unique_ptr<GTreeIterator> it(newRowIterator());
    while (it && !it->isDone()) {
        const int32_t depth = it->getDepth();
        GTreeEntry* entry = it->next();
        folderSeen = folderSeen || entry == currentFolder_;
        width = std::max(width, depthToX(depth) + getIconWidth(entry) + getTextWidth(entry));
        ++rows;
    }
    if (!folderSeen)
        currentFolder_ = nullptr;
    out = URect(0, 0, width, rows * kRowHeight + 12);
    return true;
}

bool GTreeViewer::getRowRect(GTreeRowInfo& info, URect& out)
{
    GTree* tree = getTree();
    if (!tree || !tree->getEntryText(info.entry))
        return false;
    const int32_t left = depthToX(info.depth);
    const int32_t top = rowToY(info.row);
    out = URect(left, top, left + getTextWidth(info.entry) + getIconWidth(info.entry), top + kRowHeight);
    return true;
}

void GTreeViewer::getBoxRect(const UPoint& at, URect& out) const
{
    const int32_t left = at.x + (20 - 9) / 2 - 24;
    const int32_t top = at.y + (16 - 9) / 2 + 0;
    out = URect(left, top, left + 9, top + 9);
}

int32_t GTreeViewer::countLineRows(GTreeEntry* entry, bool top)
{
    if (!entry || !entry->hasFlag(GTreeEntry::kExpanded))
        return 0;
    const bool leaves = (treeFlags_ & kShowLeaves) != 0;
    int32_t count = leaves ? entry->countSubEntries(false) : entry->countFolderEntries(false);
    GTreeEntry* lastShown = nullptr;
    for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->nextSibling())
        if (leaves || sub->hasFlag(GTreeEntry::kFolder))
            lastShown = sub;
    for (GTreeEntry* sub = entry->getFirstSubEntry(); sub; sub = sub->nextSibling()) {
        if (!leaves && !sub->hasFlag(GTreeEntry::kFolder))
            continue;
        if (sub->isFolder() && !(top && sub == lastShown))
            count += countLineRows(sub, false);
    }
    return count;
}

void GTreeViewer::drawExpandBox(UDrawPort& port, const UPoint& at, bool expanded)
{
    URect box;
    getBoxRect(at, box);
    GTreeStyle& style = informer_->getStyle();
    port.setBrush(UBrush(style.getColor(2)));
    port.fillRect(box);
    port.setPen(UPen(style.getColor(5)));
    port.frameRect(box);
    port.setPen(0);
    port.moveTo(UPoint(box.left + 2, box.top + 4));
    port.lineTo(UPoint(box.right - 3, box.top + 4));
    if (!expanded) {
        port.moveTo(UPoint(box.left + 4, box.top + 2));
        port.lineTo(UPoint(box.left + 4, box.bottom - 3));
    }
}

bool GTreeViewer::draw(const URect& update)
{
    GTree* tree = getTree();
    if (!tree || !informer_)
        return GTreeViewerBase::draw(update);
    UDrawPort port(this);
    GTreeStyle& style = informer_->getStyle();
    if (!(treeFlags_ & kNoBackground)) {
        port.setBrush(style.getBrush());
        port.fillRect(update);
    }
    drawColumnLines(port, update);
    const bool rootShown = (treeFlags_ & kShowRoot) != 0;
    const bool foldersOnly = !(treeFlags_ & kShowLeaves);
    int32_t y = rootShown ? 6 : -10;
    UPen dotted(style.getColor(5));
    dotted.style = 1;
    int32_t counted = 0;
    for (GTreeIterator it(tree, rowIteratorFlags()); !it.isDone();) {
        const int32_t depth = it.getDepth();
        GTreeEntry* entry = it.next();
        const int32_t x = depthToX(depth);
        const bool visible = y + kRowHeight > update.top;
        if (visible && depth > 0) {
            port.setPen(dotted);
            port.moveTo(UPoint(x - 15 + ((y + 8) & 1), y + 8));
            port.lineTo(UPoint(x - 1, y + 8));
        }
        const bool hasSub = tree->hasSubEntries(entry, foldersOnly);
        if (hasSub) {
            int32_t n = entry->getLayoutCache();
            if (n == -1) {
                n = countLineRows(entry, true);
                entry->setLayoutCache(static_cast<int16_t>(n));
            }
            if (n > 0) {
                int32_t top = (depth == 0 && !rootShown) ? y : y + kRowHeight;
                top = std::max(top, update.top);
                const int32_t bottom = y + kRowHeight + n * kRowHeight - 8;
                if (top < bottom) {
                    port.setPen(dotted);
                    port.moveTo(UPoint(x + 10, top & ~1));
                    port.lineTo(UPoint(x + 10, (bottom - 1) & ~1));
                }
            }
        }
        if (visible && depth > 0 && hasSub && !(treeFlags_ & kAllExpanded))
            drawExpandBox(port, UPoint(x, y), entry->hasFlag(GTreeEntry::kExpanded));
        if (visible && (depth > 0 || rootShown)) {
            const URect row(x, y, update.right, y + kRowHeight);
            if (columnList_ && columnList_->countVisible() > 1) {
                int32_t cellLeft = 0;
                const int32_t nameColumn = informer_->getNameColumn();
                for (int32_t i = 0; i < columnList_->countVisible() && cellLeft <= getWidth(); ++i) {
                    UColumn* column = columnList_->getVisibleColumn(i);
                    const URect cell(cellLeft, y, cellLeft + column->width - 1, y + kRowHeight);
                    port.setClipRect(cell);
                    if (column->number != nameColumn)
                        informer_->drawCell(entry, port, cell, column->number, counted);
                    else
                        drawEntryText(port, row, entry, false, true);
                    GTreeStyle::setDrawingSelected(false);
                    cellLeft += column->width;
                }
                port.setClipRect(update);
            } else {
                drawEntryText(port, row, entry, false, true);
                GTreeStyle::setDrawingSelected(false);
            }
        }
        if (y - kRowHeight > update.bottom)
            break;
        y += kRowHeight;
        ++counted;
    }
    return GTreeViewerBase::draw(update);
}

bool GTreeViewer::hitExpandBox(const UPoint& where, GTreeRowInfo& info)
{
    GTree* tree = getTree();
    if (!tree || info.depth == 0 || (treeFlags_ & kAllExpanded) ||
        !tree->hasSubEntries(info.entry, !(treeFlags_ & kShowLeaves)))
        return false;
    URect box;
    getBoxRect(UPoint(depthToX(info.depth), rowToY(info.row)), box);
    box.inset(-2);
    if (!box.pointInside(where))
        return false;
    GTreeEntry* entry = info.entry;
    if (entry->hasFlag(GTreeEntry::kExpanded) && isInside(currentEntry_, entry)) {
        GTreeSelection* selection = getTreeSelection();
        selection->removeAll();
        currentEntry_ = entry;
        changeFolder(entry);
        selection->add(entry);
        changed(1);
    }
    UController* controller = UController::get();
    const bool slow = !entry->hasFlag(GTreeEntry::kExpanded) && entry->countSubEntries(false) == 0;
    if (slow && controller)
        controller->setWaitCursor(true);
    tree->setExpanded(entry, !entry->hasFlag(GTreeEntry::kExpanded));
    updateLayout();
    redrawAll();
    if (slow && controller)
        controller->setWaitCursor(false);
    return true;
}

void GTreeViewer::changeFolder(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (currentFolder_ && currentFolder_ != entry)
        tree->setOpened(currentFolder_, false);
    currentFolder_ = entry;
    if (entry)
        tree->setOpened(entry, true);
}

bool GTreeViewer::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    setEditControl(nullptr);
    if (!(treeFlags_ & kShowLeaves) || (informer_ && informer_->countViews() > 1))
        treeFlags_ &= ~kMultiple;
    UController* controller = UController::get();
    const int32_t modifiers = controller ? controller->getModifiers() : 0;
    if (modifiers & (UKeyCode::kShift | UKeyCode::kCtrl)) {
        trackClick(where);
        return true;
    }
    GTreeRowInfo info;
    info.row = yToRow(where.y);
    URect rect;
    if (where.y < rowToY(0) || !getRowRectOf(info, rect)) {
        currentEntry_ = nullptr;
        selectAll(false);
        return false;
    }
    if (hitExpandBox(where, info))
        return true;
    GTreeEntry* entry = info.entry;
    URect textRect = rect;
    textRect.left += getIconWidth(entry);
    GTreeSelection* selection = getTreeSelection();
    const bool selected = selection && selection->containsEntry(entry);
    if (entry->hasFlag(GTreeEntry::kEditable) && canDrag() && (rect.pointInside(where) || (treeFlags_ & kWholeRowHot))) {
        if (!selected)
            selectRow(info, rect, true);
        if (controller && controller->detectDrag()) {
            startDrag();
            return true;
        }
    }
    const bool builtParent = entry->getParent() && entry->getParent()->hasFlag(GTreeEntry::kBuilt);
    if ((rect.pointInside(where) && selected) || !trackClick(where)) {
        if ((treeFlags_ & kConfirmOnReturn) && controller && controller->detectDoubleClick()) {
            sendWindowValue(1);
            return true;
        }
        if (builtParent) {
            GTreeRowInfo again;
            again.row = info.row;
            if (!findRow(again))
                return true;
        }
        if (selected && canRename() && textRect.pointInside(where))
            return startRename(entry, rect);
        if (informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation)) {
            int32_t column = 0;
            if (columnList_)
                column = std::max(0, columnList_->getColumnNumberAt(where.x));
            bool activate = true;
            int32_t kind = 0;
            if (column < 1) {
                activate = (column == informer_->getNameColumn() || (treeFlags_ & kWholeRowHot)) && controller &&
                           controller->detectDoubleClick();
                kind = 1;
            }
            if (activate) {
                URect cell = rect;
                int32_t left = 0;
                int32_t right = 0;
                if (columnList_ && columnList_->getColumnBounds(column, left, right)) {
                    cell.left = left;
                    cell.right = right;
                }
                editEntry_ = entry;
                editColumn_ = column;
                editState_ = -1;
                informer_->onEntryClick(entry, cell, column, this, kind);
            }
        }
        return true;
    }
    return true;
}

void GTreeViewer::selectRow(GTreeRowInfo& info, const URect& rect, bool exclusive)
{
    GTreeSelection* selection = getTreeSelection();
    GTreeEntry* entry = info.entry;
    if (!selection || !entry)
        return;
    const bool spanning = informer_ && (informer_->getOptions() & GTreeInformer::kSpanParents);
    const bool replace = exclusive || !currentEntry_ ||
                         (!spanning && currentEntry_ && entry->getParent() != currentEntry_->getParent());
    if (!replace) {
        selection->add(entry);
        if (!rect.isEmpty() && isAttached())
            redrawRow(info, true, false);
        return;
    }
    if (entry == currentEntry_ && selection->containsEntry(entry)) {
        if (selection->countEntries() < 2)
            return;
        selection->setActive(false);
        selection->removeAll();
        selection->add(entry);
        selection->setActive(true);
        redrawAll();
        return;
    }
    selection->setActive(false);
    selection->removeAll();
    const GTreeEntry* oldFolder = currentFolder_;
    if (entry->hasFlag(GTreeEntry::kFolder)) {
        UController* controller = UController::get();
        if (controller)
            controller->setWaitCursor(true);
        changeFolder(entry);
        if (controller)
            controller->setWaitCursor(false);
    }
    currentEntry_ = entry;
    selection->add(entry);
    redrawAll();
    if (currentFolder_ != oldFolder)
        changed(1);
    selection->setActive(true);
}

void GTreeViewer::deselectRow(GTreeRowInfo& info, const URect& rect)
{
    GTreeSelection* selection = getTreeSelection();
    if (selection && selection->remove(info.entry) && !rect.isEmpty())
        redrawRow(info, true, false);
}

void GTreeViewer::selectAll(bool on)
{
    if (!on || (informer_ && (informer_->getOptions() & GTreeInformer::kSpanParents))) {
        GTreeViewerBase::selectAll(on);
        return;
    }
    GTreeSelection* selection = getTreeSelection();
    GTree* tree = getTree();
    if (!selection || !tree || selection->countEntries() == 0)
        return;
    GTreeEntry* first = selection->entryAt(0);
    GTreeEntry* container = first->getDataObject() ? first->getParent() : first;
    if (!container || !container->hasSubEntries())
        return;
    if (!first->getDataObject()) {
        selection->removeAll();
        currentEntry_ = nullptr;
        if (!container->hasFlag(GTreeEntry::kExpanded)) {
            tree->setExpanded(container, true);
            updateLayout();
        }
    }
    for (GTreeIterator it(tree, container, (treeFlags_ & kShowLeaves) ? 49 : 51); !it.isDone();) {
        GTreeEntry* entry = it.next();
        selection->add(entry);
        if (!currentEntry_)
            currentEntry_ = entry;
    }
    redrawAll();
}

bool GTreeViewer::selectParent()
{
    if (!currentEntry_)
        return false;
    if (GTreeEntry* parent = currentEntry_->getParent()) {
        GTreeRowInfo info;
        info.entry = parent;
        if (findRow(info))
            showAndSelectRow(info, true);
    }
    return true;
}

void GTreeViewer::toggleCurrent()
{
    GTree* tree = getTree();
    if (!tree || !currentEntry_ || currentEntry_ == tree->getRoot())
        return;
    const bool was = currentEntry_->hasFlag(GTreeEntry::kExpanded);
    tree->setExpanded(currentEntry_, !was);
    if (currentEntry_->hasFlag(GTreeEntry::kExpanded) != was) {
        updateLayout();
        redrawAll();
    }
}

void GTreeViewer::activateCurrent()
{
    if (!currentEntry_)
        return;
    if (informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation)) {
        GTreeRowInfo info;
        info.entry = currentEntry_;
        URect rect;
        if (getRowRectOf(info, rect)) {
            URect cell = rect;
            int32_t left = 0;
            int32_t right = 0;
            if (columnList_ && columnList_->getColumnBounds(0, left, right)) {
                cell.left = left;
                cell.right = right;
            }
            editEntry_ = currentEntry_;
            editColumn_ = 0;
            editState_ = -1;
            if (informer_->onEntryClick(currentEntry_, cell, 0, this, 0))
                return;
            if (canRename() && startRename(currentEntry_, rect))
                return;
        }
    }
    toggleCurrent();
}

void GTreeViewer::stepLeftRight(bool isLeft)
{
    setEditControl(nullptr);
    GTree* tree = getTree();
    if (!currentEntry_ || !tree)
        return;
    if (isLeft) {
        if (!currentEntry_->hasFlag(GTreeEntry::kExpanded) || (treeFlags_ & kAllExpanded))
            selectParent();
        else
            toggleCurrent();
        return;
    }
    if (!currentEntry_->hasFlag(GTreeEntry::kExpanded) &&
        tree->hasSubEntries(currentEntry_, !(treeFlags_ & kShowLeaves))) {
        toggleCurrent();
        return;
    }
    UKeyCode down;
    down.set(0, UKeys::kDown, 0);
    onKeyDown(down);
}

void GTreeViewer::expandAll(bool on)
{
    GTree* tree = getTree();
    if (!tree)
        return;
    tree->setAllExpanded(on);
    updateLayout();
    if (!on && currentEntry_) {
        GTreeEntry* visible = currentEntry_;
        while (visible->getParent() && !visible->getParent()->hasFlag(GTreeEntry::kExpanded))
            visible = visible->getParent();
        if (visible != currentEntry_)
            selectEntry(visible, false, true);
    }
    redrawAll();
}

void GTreeViewer::setCurrentFolder(GTreeEntry* entry, bool keepPrevious)
{
    GTree* tree = getTree();
    if (!entry || !tree || (entry == currentFolder_ && !keepPrevious))
        return;
    if (!keepPrevious && currentFolder_) {
        tree->setOpened(currentFolder_, false);
        for (GTreeEntry* up = currentFolder_->getParent(); up && up->getParent(); up = up->getParent())
            tree->setExpanded(up, false);
    }
    currentFolder_ = entry;
    tree->setOpened(entry, true);
    std::vector<GTreeEntry*> chain;
    for (GTreeEntry* up = entry->getParent(); up; up = up->getParent())
        chain.push_back(up);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        tree->setExpanded(*it, true);
    currentEntry_ = entry;
    if (GTreeSelection* selection = getTreeSelection()) {
        selection->setActive(false);
        selection->removeAll();
        selection->add(entry);
        selection->setActive(true);
    }
    deferChanged(1);
    if (isAttached()) {
        updateLayout();
        GTreeRowInfo info;
        info.entry = entry;
        if (findRow(info))
            scrollToRow(info.row);
        redrawAll();
    }
}

void GTreeViewer::newFolder(GTreeEntry* parent)
{
    GTree* tree = getTree();
    if (!parent || !tree)
        return;
    auto* command = new GTreeInsertCommand(tree, parent, nullptr, gNewFolder.getText());
    command->perform(gCreateFolder.getText(), getActionProcessor());
    GTreeEntry* entry = command->getInserted();
    command->release();
    if (!entry)
        return;
    FDependencies::flushDeferred();
    updateLayout();
    GTreeRowInfo info;
    info.entry = entry;
    if (!findRow(info))
        return;
    showAndSelectRow(info, true);
    URect rect;
    if (getRowRect(info, rect))
        startRename(entry, rect);
}

void GTreeViewer::update(CmObject* sender, int32_t hint)
{
    GTree* tree = getTree();
    if (sender && sender == getSelection()) {
        if (informer_)
            informer_->selectionChanged(this);
        changed(1);
        return;
    }
    auto* entry = sender && sender->isClass<GTreeEntry>() ? static_cast<GTreeEntry*>(sender) : nullptr;
    if (!entry || !tree) {
        GTreeViewerBase::update(sender, hint);
        return;
    }
    if (entry->hasFlag(GTreeEntry::kRebuilding)) {
        setEditControl(nullptr);
        GTreeSelection* selection = getTreeSelection();
        if (selection && selection->countEntries() > 0 && entry->hasSubEntries())
            for (GTreeIterator it(tree, entry, 9); !it.isDone();)
                selection->remove(it.next());
        if (isInside(currentFolder_, entry)) {
            gTreeViewerPendingFolder = entry;
            currentFolder_ = nullptr;
        }
        if (isInside(currentEntry_, entry))
            currentEntry_ = nullptr;
        return;
    }
    if (gTreeViewerPendingFolder) {
        GTreeSelection* selection = getTreeSelection();
        if (selection)
            selection->removeAll();
        currentEntry_ = currentFolder_ = gTreeViewerPendingFolder;
        if (selection)
            selection->add(gTreeViewerPendingFolder);
        gTreeViewerPendingFolder = nullptr;
    }
    if (!(treeFlags_ & kShowRoot) && entry == tree->getRoot()) {
        updateLayout();
        if (hint & GTreeInformer::kRepaint)
            redrawAll();
        return;
    }
    updateEntryRow(entry, hint);
}

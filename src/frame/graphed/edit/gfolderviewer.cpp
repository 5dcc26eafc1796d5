// GFolderViewer: the contents of the tree viewer's current folder in columns, with full-row
// selection, a focused column and the in-place editor moving from cell to cell.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/trees/gtree.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(GFolderViewer, 0)

namespace {

// Carried across an informer's rebuild of entries (main thread): the selection the informer saved,
// the folder shown, and the current entry by its key or, without one, by its row.
CmLinkedList gSavedSelection;
GTreeEntry* gPendingFolder = nullptr;
intptr_t gSavedKey = 0;
int32_t gSavedRow = -1;

} // namespace

GFolderViewer::GFolderViewer(const URect& rect, GTreeViewer* treeViewer)
    : GTreeViewerBase(rect, treeViewer ? treeViewer->getInformer() : nullptr),
      treeViewer_(FRef<GTreeViewer>::retain(treeViewer))
{
    if (treeViewer_)
        treeViewer_->addDependent(this);
    treeFlags_ |= kMultiple;
    setViewerFlags(getViewerFlags() | kHighlightRows);
    editColumn_ = -1;
    // The base constructor ran before this class existed: ask for the folder columns again.
    if (informer_ && !columnList_) {
        auto* list = new UColumnList(3);
        if (informer_->getColumns(nullptr, *list, true))
            setColumnList(list);
        list->release();
    }
}

GFolderViewer::GFolderViewer(const GFolderViewer& other) : GTreeViewerBase(other), treeViewer_(other.treeViewer_)
{
    if (treeViewer_)
        treeViewer_->addDependent(this);
}

GFolderViewer::~GFolderViewer()
{
    if (treeViewer_)
        treeViewer_->removeDependent(this);
}

GTreeEntry* GFolderViewer::getFolder() const
{
    return treeViewer_ ? treeViewer_->getCurrentFolder() : nullptr;
}

GTreeIterator* GFolderViewer::newRowIterator()
{
    GTreeEntry* folder = getFolder();
    GTree* tree = getTree();
    if (!folder || !tree)
        return nullptr;
    auto* it = new GTreeIterator(tree, folder, 0x21);
    if (it->isDone()) {
        delete it;
        return nullptr;
    }
    return it;
}

int32_t GFolderViewer::getRowCount()
{
    int32_t count = 0;
    std::unique_ptr<GTreeIterator> it(newRowIterator());
    for (; it && !it->isDone(); it->next())
        ++count;
    return count;
}

GTreeEntry* GFolderViewer::getDropTarget()
{
    GTree* tree = getTree();
    GTreeEntry* highlight = informer_ ? informer_->getHighlightEntry() : nullptr;
    if (highlight && tree && highlight != tree->getRoot())
        return highlight;
    return getFolder();
}

bool GFolderViewer::selectParent()
{
    return treeViewer_ && treeViewer_->selectParent();
}

bool GFolderViewer::getContentSize(URect& out)
{
    if (!getFolder())
        return false;
    int32_t width = 0;
    int32_t rows = 0;
    std::unique_ptr<GTreeIterator> it(newRowIterator());
    while (it && !it->isDone()) {
        GTreeEntry* entry = it->next();
        width = std::max(width, 6 + getIconWidth(entry) + getTextWidth(entry));
        ++rows;
    }
    out = URect(0, 0, width, rows * kRowHeight + 12);
    return true;
}

bool GFolderViewer::columnBounds(int32_t number, URect& inOut) const
{
    int32_t left = 0;
    int32_t right = 0;
    if (!columnList_ || !columnList_->getColumnBounds(number, left, right))
        return false;
    inOut.left = left;
    inOut.right = right;
    return true;
}

bool GFolderViewer::getRowRect(GTreeRowInfo& info, URect& out)
{
    const int32_t top = rowToY(info.row);
    out = URect(6, top, 6 + getIconWidth(info.entry) + getTextWidth(info.entry), top + kRowHeight);
    if (informer_ && columnBounds(informer_->getNameColumn(), out))
        out.left += 6;
    return true;
}

bool GFolderViewer::getSelectionRect(GSelection*, URect& out)
{
    out = URect();
    GTreeSelection* selection = getTreeSelection();
    bool first = true;
    for (int32_t i = 0; selection && i < selection->countEntries(); ++i) {
        GTreeRowInfo info;
        info.entry = selection->entryAt(i);
        if (!findRow(info))
            continue;
        const URect r(0, rowToY(info.row), getWidth(), rowToY(info.row) + kRowHeight);
        if (first)
            out = r;
        else
            out.join(r);
        first = false;
    }
    return true;
}

bool GFolderViewer::drawEntry(UDrawPort&, GTreeEntry* entry, bool erase, bool noHighlight)
{
    GTreeRowInfo info;
    info.entry = entry;
    if (!findRow(info))
        return false;
    redrawRow(info, erase, noHighlight);
    return true;
}

void GFolderViewer::sizeChanged(const URect& oldSize)
{
    if (oldSize.getWidth() != getClientRect().getWidth())
        invalidate();
    GTreeViewerBase::sizeChanged(oldSize);
}

void GFolderViewer::drawRow(UDrawPort& port, GTreeEntry* entry, int32_t y, int32_t right, bool noHighlight, int32_t row)
{
    GTreeStyle& style = informer_->getStyle();
    const URect rowRect(0, y, right, y + kRowHeight);
    port.setClipRect(rowRect);
    GTreeSelection* selection = getTreeSelection();
    const bool fullRow = (getViewerFlags() & kHighlightRows) != 0;
    if (!noHighlight && fullRow && selection && selection->containsEntry(entry)) {
        port.setBrush(UBrush(style.getColor(1)));
        port.fillRect(URect(0, y, getWidth(), y + kRowHeight));
        GTreeStyle::setDrawingSelected(true);
    }
    const int32_t nameColumn = informer_->getNameColumn();
    if (columnList_ && columnList_->countVisible() >= 2) {
        int32_t cellLeft = 0;
        for (int32_t i = 0; i < columnList_->countVisible() && cellLeft <= right; ++i) {
            UColumn* column = columnList_->getVisibleColumn(i);
            URect cell(cellLeft, y, cellLeft + column->width - 1, y + kRowHeight);
            port.setClipRect(cell);
            if (column->number == nameColumn) {
                cell.left += 6;
                bool drawn = false;
                if (entry->getDataObject()) {
                    int32_t iconWidth = getIconWidth(entry);
                    if (iconWidth)
                        iconWidth += 5;
                    URect textCell = cell;
                    textCell.left += iconWidth;
                    drawn = informer_->drawCell(entry, port, textCell, nameColumn, row);
                    if (drawn && iconWidth > 0)
                        drawEntryIcon(port, cell.getTopLeft(), entry);
                }
                if (!drawn)
                    drawEntryText(port, cell, entry, noHighlight || fullRow, false);
            } else {
                informer_->drawCell(entry, port, cell, column->number, row);
            }
            if (entry == currentEntry_ && hasFocus() && column->number == editColumn_) {
                port.setPen(UPen(style.getColor(0)));
                port.frameRect(URect(cellLeft, y, cellLeft + column->width - 1, y + kRowHeight));
            }
            cellLeft += column->width;
        }
    } else {
        const URect rect(6, y, getWidth(), y + kRowHeight);
        port.setClipRect(URect(0, y, getWidth(), y + kRowHeight));
        const int32_t width = drawEntryText(port, rect, entry, noHighlight || fullRow, false);
        if (entry == currentEntry_ && hasFocus()) {
            port.setPen(UPen(style.getColor(0)));
            port.frameRect(URect(0, y, getWidth(), y + kRowHeight));
        }
        informer_->drawCell(entry, port, URect(6 + width + 11, y, getWidth(), y + kRowHeight), -1, row);
    }
    GTreeStyle::setDrawingSelected(false);
}

bool GFolderViewer::draw(const URect& update)
{
    if (!informer_)
        return GTreeViewerBase::draw(update);
    UDrawPort port(this);
    if (!(treeFlags_ & kNoBackground)) {
        port.setBrush(informer_->getStyle().getBrush());
        port.fillRect(update);
    }
    drawColumnLines(port, update);
    if (getFolder()) {
        const int32_t right = std::min(getWidth(), update.right);
        int32_t y = 0;
        int32_t row = 0;
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        while (it && !it->isDone()) {
            GTreeEntry* entry = it->next();
            if (y + kRowHeight > update.top)
                drawRow(port, entry, y, right, false, row);
            if (y - kRowHeight > update.bottom)
                break;
            y += kRowHeight;
            ++row;
        }
        port.setClipRect(update);
    }
    return GTreeViewerBase::draw(update);
}

void GFolderViewer::selectRow(GTreeRowInfo& info, const URect&, bool exclusive)
{
    GTreeSelection* selection = getTreeSelection();
    if (!selection || !info.entry)
        return;
    if (exclusive) {
        if (currentEntry_ && !selection->containsEntry(currentEntry_)) {
            GTreeRowInfo old;
            old.entry = currentEntry_;
            currentEntry_ = nullptr;
            if (isAttached() && findRow(old))
                redrawRow(old, true, false);
        }
        if (selection->containsEntry(info.entry) && selection->countEntries() == 1) {
            currentEntry_ = info.entry;
            redrawRow(info, true, false);
            return;
        }
        selection->removeAll();
        currentEntry_ = info.entry;
        redrawAll();
    }
    if (selection->add(info.entry))
        redrawRow(info, true, true);
}

void GFolderViewer::deselectRow(GTreeRowInfo& info, const URect&)
{
    GTreeSelection* selection = getTreeSelection();
    if (selection && selection->remove(info.entry) && isAttached())
        redrawRow(info, true, false);
}

void GFolderViewer::openFolder(GTreeEntry* entry)
{
    GTree* tree = getTree();
    if (!treeViewer_ || !entry || !tree)
        return;
    GTreeEntry* parent = entry->getParent();
    GTreeRowInfo parentRow;
    parentRow.entry = parent;
    if (parent && !parent->hasFlag(GTreeEntry::kExpanded) && treeViewer_->findRow(parentRow)) {
        tree->setExpanded(parent, true);
        treeViewer_->updateLayout();
        treeViewer_->invalidate();
    }
    GTreeRowInfo info;
    info.entry = entry;
    if (treeViewer_->findRow(info))
        treeViewer_->showAndSelectRow(info, true);
}

void GFolderViewer::activateCurrent()
{
    if (editControl_ || !currentEntry_)
        return;
    if (informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation)) {
        GTreeRowInfo info;
        info.entry = currentEntry_;
        URect rect;
        if (getRowRectOf(info, rect)) {
            columnBounds(editColumn_, rect);
            editEntry_ = currentEntry_;
            if (informer_->onEntryClick(currentEntry_, rect, editColumn_, this, 0))
                return;
            if (editColumn_ == informer_->getNameColumn() && canRename() && startRename(currentEntry_, rect))
                return;
        }
    }
    if (currentEntry_->hasFlag(GTreeEntry::kFolder))
        openFolder(currentEntry_);
}

void GFolderViewer::stepLeftRight(bool isLeft)
{
    if (editControl_ || !columnList_ || !currentEntry_)
        return;
    const int32_t count = columnList_->countVisible();
    int32_t index = columnList_->getVisibleIndexOf(editColumn_);
    uint8_t pending = 0;
    if (isLeft) {
        if (index <= 0) {
            index = count - 1;
            pending = UKeys::kUp;
        } else {
            --index;
        }
    } else {
        if (index < 0 || index >= count - 1) {
            index = 0;
            pending = UKeys::kDown;
        } else {
            ++index;
        }
    }
    const int32_t number = columnList_->getVisibleColumnNumber(index);
    if (number != editColumn_) {
        editColumn_ = number;
        GTreeRowInfo info;
        info.entry = currentEntry_;
        if (findRow(info))
            redrawRow(info, true, false);
        scrollToColumn(index);
    }
    if (pending) {
        UKeyCode key;
        key.set(0, pending, 0);
        onKeyDown(key);
    }
}

bool GFolderViewer::onKeyDown(const UKeyCode& key)
{
    const uint8_t code = key.code;
    const bool moves = code == UKeys::kTab || code == UKeys::kUp || code == UKeys::kDown || code == UKeys::kPageUp ||
                       code == UKeys::kPageDown;
    if (moves && editControl_) {
        treeFlags_ |= kMovingEditor;
        setEditControl(nullptr);
        FDependencies::flushDeferred();
        int32_t direction = 1;
        switch (code) {
        case UKeys::kUp: direction = 2; break;
        case UKeys::kDown: direction = 3; break;
        case UKeys::kPageUp: direction = 4; break;
        case UKeys::kPageDown: direction = 5; break;
        default: direction = (key.modifiers & UKeyCode::kShift) ? 0 : 1; break;
        }
        moveEditCell(direction);
        treeFlags_ &= ~kMovingEditor;
        return true;
    }
    if (code == UKeys::kTab)
        return false;
    return GTreeViewerBase::onKeyDown(key);
}

void GFolderViewer::moveEditCell(int32_t direction)
{
    GTreeRowInfo current;
    current.entry = currentEntry_;
    if (!currentEntry_ || !findRow(current))
        return;
    const int32_t columnCount = columnList_ ? columnList_->countVisible() : 1;
    int32_t colIndex = columnList_ ? std::max(0, columnList_->getVisibleIndexOf(editColumn_)) : 0;
    int32_t row = current.row;
    const int32_t rowCount = getRowCount();
    const int32_t startColumn = editColumn_;
    const int32_t startRow = row;
    const int32_t startIndex = colIndex;
    if (rowCount == 0)
        return;
    for (int32_t guard = 0; guard <= columnCount * rowCount; ++guard) {
        const int32_t lastRow = row;
        switch (direction) {
        case 0:
            if (--colIndex < 0) {
                colIndex = columnCount - 1;
                row = row == 0 ? rowCount - 1 : row - 1;
            }
            break;
        case 1:
            if (++colIndex >= columnCount) {
                colIndex = 0;
                row = row == rowCount - 1 ? 0 : row + 1;
            }
            break;
        case 2: row = row == 0 ? rowCount - 1 : row - 1; break;
        case 3: row = row == rowCount - 1 ? 0 : row + 1; break;
        default: break;
        }
        if ((row == startRow && colIndex == startIndex) || direction > 3) {
            editColumn_ = startColumn;
            return;
        }
        GTreeRowInfo info;
        info.row = row;
        if (!findRow(info))
            return;
        if (row != lastRow)
            showAndSelectRow(info, true);
        editColumn_ = columnList_ ? columnList_->getVisibleColumnNumber(colIndex) : 0;
        URect cell;
        getRowRect(info, cell);
        columnBounds(editColumn_, cell);
        if (!scrollToColumn(colIndex))
            return;
        editEntry_ = info.entry;
        if (informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation) &&
            informer_->onEntryClick(info.entry, cell, editColumn_, this, 2))
            return;
        if (informer_ && editColumn_ == informer_->getNameColumn() && canRename()) {
            if (startRename(info.entry, cell))
                return;
        }
        if (editColumn_ == 0 && canRename()) {
            cell.left += 6;
            if (startRename(info.entry, cell))
                return;
        }
    }
    editColumn_ = startColumn;
}

bool GFolderViewer::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where))
        return true;
    setEditControl(nullptr);
    UController* controller = UController::get();
    const int32_t modifiers = controller ? controller->getModifiers() : 0;
    if (modifiers & (UKeyCode::kShift | UKeyCode::kCtrl)) {
        trackClick(where);
        return true;
    }
    GTreeSelection* selection = getTreeSelection();
    if (selection && selection->countEntries() == 1 && lastClickRow_ >= 0) {
        GTreeRowInfo known;
        known.entry = selection->entryAt(0);
        const int32_t last = lastClickRow_;
        lastClickRow_ = -1;
        if (findRow(known) && known.row != last)
            return true;
    }
    GTreeRowInfo info;
    info.row = yToRow(where.y);
    URect rect;
    if (info.row < 0 || !getRowRectOf(info, rect))
        return true;
    GTreeEntry* entry = info.entry;
    URect hot = rect;
    if (canRename())
        hot.right = hot.left + getIconWidth(entry);
    const bool onHot = hot.pointInside(where) || (treeFlags_ & kWholeRowHot);
    const bool selected = selection && selection->containsEntry(entry);
    if (entry->hasFlag(GTreeEntry::kEditable) && canDrag() && onHot) {
        if (!selected)
            selectRow(info, rect, true);
        if (controller && controller->detectDrag()) {
            startDrag();
            return true;
        }
    }
    if (trackClick(where))
        return true;
    const bool doubleClick = controller && controller->detectDoubleClick();
    if ((getViewerFlags() & kConfirmOnReturn) && doubleClick) {
        sendWindowValue(1);
        return true;
    }
    const int32_t nameColumn = informer_ ? informer_->getNameColumn() : 0;
    int32_t column = 0;
    if (columnList_) {
        column = columnList_->getColumnNumberAt(where.x);
        if (column < 0)
            column = nameColumn;
    }
    if (informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation)) {
        const bool activate = !((treeFlags_ & kWholeRowHot) && !selected);
        const bool isDouble = doubleClick && ((column == nameColumn && onHot) || (treeFlags_ & kWholeRowHot));
        if (entry->getParent() && entry->getParent()->hasFlag(GTreeEntry::kBuilt)) {
            GTreeRowInfo again;
            again.row = info.row;
            if (!findRow(again))
                return true;
        }
        if (entry->getDataObject() && (activate || isDouble) && column != nameColumn) {
            URect cell = rect;
            columnBounds(column, cell);
            editEntry_ = entry;
            editColumn_ = column;
            editState_ = -1;
            if (informer_->onEntryClick(entry, cell, column, this, isDouble ? 1 : 0)) {
                lastClickRow_ = info.row;
                return true;
            }
        }
        if (canRename() && !onHot && activate && selected) {
            URect nameRect = rect;
            int32_t left = 0;
            int32_t right = 0;
            if (columnList_ && columnList_->getColumnBounds(nameColumn, left, right))
                nameRect.right = right;
            if (nameRect.pointInside(where) && startRename(entry, nameRect))
                return true;
        }
    }
    if (doubleClick && entry->hasFlag(GTreeEntry::kFolder))
        openFolder(entry);
    return true;
}

int32_t GFolderViewer::handleMessage(FMessage& message)
{
    if (message.isId(kActionExecute)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (action && action->getCategory().compare("Edit") == 0 && action->getName().compare("Select All") == 0) {
            GTreeViewerBase::selectAll(true);
            return 1;
        }
    }
    return GTreeViewerBase::handleMessage(message);
}

void GFolderViewer::showFolder(GTreeEntry* folder)
{
    GTreeSelection* selection = getTreeSelection();
    if (selection)
        selection->removeAll();
    currentEntry_ = nullptr;
    editColumn_ = 0;
    shownFolder_ = folder;
    if (folder) {
        currentEntry_ = folder->getFirstSubEntry();
        if (columnList_ && informer_) {
            informer_->getColumns(folder->getDataObject() ? folder->getDataObject() : folder, *columnList_, true);
            if (columnList_->flags & UColumnList::kSortable) {
                int32_t key = columnList_->sortingColumn + 1;
                if (columnList_->flags & UColumnList::kDescending)
                    key = ~columnList_->sortingColumn;
                if (key != folder->getSortKey()) {
                    folder->setSortKey(static_cast<int16_t>(key));
                    folder->sortSubEntries(getTree());
                }
            }
        }
    }
    updateLayout();
    redrawAll();
    changed(1); // the title bar follows
}

void GFolderViewer::update(CmObject* sender, int32_t hint)
{
    if (sender && sender == getSelection()) {
        if (informer_)
            informer_->selectionChanged(this);
        return;
    }
    if (sender && sender == treeViewer_.get()) {
        if (getFolder() != shownFolder_)
            showFolder(getFolder());
        return;
    }
    auto* entry = sender && sender->isClass<GTreeEntry>() ? static_cast<GTreeEntry*>(sender) : nullptr;
    if (entry) {
        GTreeSelection* selection = getTreeSelection();
        if (entry->hasFlag(GTreeEntry::kRebuilding)) {
            gSavedSelection.removeAll();
            if (selection && selection->countEntries() > 0 && informer_)
                informer_->saveSelection(selection, gSavedSelection);
            setEditControl(nullptr);
            gPendingFolder = getFolder();
            gSavedKey = 0;
            gSavedRow = -1;
            if (currentEntry_ && informer_) {
                gSavedKey = informer_->getEntryKey(currentEntry_);
                GTreeRowInfo info;
                info.entry = currentEntry_;
                if (!gSavedKey && findRow(info))
                    gSavedRow = info.row;
            }
            if (currentEntry_ && entry->contains(currentEntry_, true))
                currentEntry_ = nullptr;
            return;
        }
        if (gPendingFolder) {
            GTreeEntry* folder = getFolder();
            if (gPendingFolder == folder && selection) {
                selection->removeAll();
                updateLayout();
                currentEntry_ = nullptr;
                if (gSavedKey && informer_) {
                    currentEntry_ = informer_->findEntryByKey(folder, gSavedKey);
                } else if (gSavedRow >= 0) {
                    GTreeRowInfo info;
                    info.row = gSavedRow;
                    if (findRow(info))
                        currentEntry_ = info.entry;
                }
                if (gSavedSelection.getCount() > 0 && informer_)
                    informer_->restoreSelection(folder, selection, gSavedSelection);
                if (currentEntry_ && selection->countEntries() == 0)
                    selection->add(currentEntry_);
                GTreeRowInfo info;
                info.entry = currentEntry_;
                if (currentEntry_ && findRow(info))
                    scrollToRow(info.row);
                if (hint & GTreeInformer::kRepaint)
                    redrawAll();
            } else if (treeViewer_) {
                treeViewer_->deferChanged(1);
            }
            gPendingFolder = nullptr;
            gSavedSelection.removeAll();
            return;
        }
        if (entry == getFolder()) {
            if (hint & GTreeInformer::kRebuild) {
                if (selection)
                    selection->removeAll();
                currentEntry_ = nullptr;
            }
            updateLayout();
            if (hint & GTreeInformer::kRepaint)
                redrawAll();
            return;
        }
        updateEntryRow(entry, hint);
        return;
    }
    if (sender && sender == columnList_.get() && (columnList_->flags & UColumnList::kSortChanged) && getFolder()) {
        GTreeEntry* folder = getFolder();
        if (columnList_->flags & UColumnList::kSortToggled) {
            folder->reverseSubEntries();
        } else {
            int32_t key = columnList_->sortingColumn + 1;
            if (columnList_->flags & UColumnList::kDescending)
                key = ~columnList_->sortingColumn;
            folder->setSortKey(static_cast<int16_t>(key));
            folder->setFlag(GTreeEntry::kSorted, true);
            folder->sortSubEntries(getTree());
        }
        redrawAll();
        if (treeViewer_)
            treeViewer_->invalidate();
        return;
    }
    GTreeViewerBase::update(sender, hint);
}

// Jumps rather than creeps: a row below becomes the first visible row, a row above the last one,
// and the position stays on whole scroll steps.
bool GFolderViewer::scrollRowIntoView(int32_t row)
{
    int32_t levels = 0;
    auto* scrollView = fCast<UScrollView>(findScrollView(&levels));
    if (!scrollView)
        return false;
    URect visible;
    getVisibleRect(visible);
    const URect band(visible.left, rowToY(row), visible.right, rowToY(row) + kRowHeight);
    if (levels > 1) {
        UView* parent = getParent();
        if (!parent)
            return false;
        UPoint topLeft(band.left, band.top);
        localToScreen(topLeft);
        parent->screenToLocal(topLeft);
        return parent->makeRectVisible(URect(topLeft, band.getWidth(), band.getHeight()));
    }
    UScrollValue* value = scrollView->getVerticalScrollValue();
    if (!value || (band.top >= visible.top && band.bottom <= visible.bottom))
        return false;
    const int32_t step = scrollView->getVerticalStep();
    const int32_t old = step > 0 ? value->getValue() * step : value->getValue();
    const bool aboveOrTaller = band.top < visible.top || band.getHeight() > visible.getHeight();
    int32_t position = aboveOrTaller ? old + (band.bottom - visible.bottom) : old + (band.top - visible.top);
    // Going up, the step is rounded up, so that the row's bottom is not left below the view.
    if (step > 0)
        position = aboveOrTaller && position > 0 ? (position + step - 1) / step : position / step;
    const int32_t before = value->getValue();
    value->setUserValue(position);
    if (value->getValue() == before)
        return false;
    UController* controller = UController::get();
    if (controller && !isDrawingDeferred())
        controller->flushPaintAndTimers();
    return true;
}

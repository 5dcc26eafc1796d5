// GTreeViewerBase: rows, selection and focus, keys and type-ahead, the Edit actions, deletion as
// undoable tree commands and the reaction to changes of the tree and the columns.
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/core/upopupwindow.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gtreecommand.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/gui/controls/uclipboard.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/uwindow.h"
#include "frame/trees/gtree.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GTreeViewerBase, 0)

namespace {

// Guards the column-change layout against triggering itself.
bool gInColumnChange = false;

} // namespace

GTreeViewerBase::GTreeViewerBase(const URect& rect, GTreeInformer* informer) : GViewer(rect, nullptr)
{
    attachTo(informer);
    auto* list = new UColumnList(3);
    if (informer_ && informer_->getColumns(nullptr, *list, isFolderViewer())) {
        columnList_ = FRef<UColumnList>::adopt(list);
        columnList_->addDependent(this);
    } else {
        list->release();
    }
}

GTreeViewerBase::GTreeViewerBase(const GTreeViewerBase& other)
    : GViewer(other), UKeySelectorTarget(), treeFlags_(other.treeFlags_ & ~kTypeAhead)
{
    attachTo(other.informer_.get());
    setColumnList(other.columnList_.get());
    if (other.keySelector_)
        setKeySelection(true);
}

void GTreeViewerBase::attachTo(GTreeInformer* informer)
{
    informer_ = FRef<GTreeInformer>::retain(informer);
    if (informer_) {
        informer_->addView(this);
        if (GTree* tree = informer_->getTree())
            tree->addDependent(this);
    }
    setWantsFocus(true);
    setSelection(new GTreeSelection(this));
}

GTreeViewerBase::~GTreeViewerBase()
{
    setEditControl(nullptr);
    FMessenger::dispatchMessages();
    if (informer_) {
        if (GTree* tree = informer_->getTree())
            tree->removeDependent(this);
        informer_->removeView(this);
        informer_.reset();
    }
    if (columnList_) {
        columnList_->removeDependent(this);
        columnList_.reset();
    }
    keySelector_.reset();
}

bool GTreeViewerBase::isFolderViewer() const
{
    // The constructor runs before the subclass exists, so the class test reads the flag it sets.
    return isKindOf<GFolderViewer>();
}

GTree* GTreeViewerBase::getTree() const
{
    return informer_ ? informer_->getTree() : nullptr;
}

GTreeSelection* GTreeViewerBase::getTreeSelection()
{
    return fCast<GTreeSelection>(getSelection());
}

GActionProcessorBase* GTreeViewerBase::getActionProcessor() const
{
    GEditController* controller = getEditController();
    return controller ? controller->getActionProcessor() : nullptr;
}

bool GTreeViewerBase::setColumnList(UColumnList* list)
{
    if (list == columnList_.get())
        return false;
    if (columnList_)
        columnList_->removeDependent(this);
    columnList_ = FRef<UColumnList>::retain(list);
    if (columnList_)
        columnList_->addDependent(this);
    if (isAttached()) {
        updateLayout();
        invalidate();
    }
    return true;
}

bool GTreeViewerBase::findRow(GTreeRowInfo& info)
{
    std::unique_ptr<GTreeIterator> it(newRowIterator());
    if (!it)
        return false;
    for (int32_t row = 0; !it->isDone(); ++row) {
        const int32_t depth = it->getDepth();
        GTreeEntry* entry = it->next();
        if (info.entry ? entry == info.entry : row == info.row) {
            info.row = row;
            info.depth = depth;
            info.entry = entry;
            return true;
        }
    }
    return false;
}

bool GTreeViewerBase::getRowRectOf(GTreeRowInfo& info, URect& out)
{
    return findRow(info) && getRowRect(info, out);
}

void GTreeViewerBase::showAndSelectRow(GTreeRowInfo& info, bool scroll)
{
    if (isAttached() && scroll)
        scrollToRow(info.row);
    URect rect;
    getRowRect(info, rect);
    selectRow(info, rect, true);
    if (getViewerFlags() & kAnnounceSelection)
        sendEntrySelected(info.entry);
}

void GTreeViewerBase::selectEntry(GTreeEntry* entry, bool clearFocusMark, bool scroll)
{
    if (entry) {
        GTreeRowInfo info;
        info.entry = entry;
        if (findRow(info))
            showAndSelectRow(info, scroll);
        return;
    }
    if (clearFocusMark)
        onFocusLost();
    currentEntry_ = nullptr;
}

void GTreeViewerBase::selectEntries(CmContainer& entries, bool scroll)
{
    if (entries.getCount() == 1) {
        selectEntry(static_cast<GTreeEntry*>(entries.at(0)), false, scroll);
        return;
    }
    GTreeSelection* selection = getTreeSelection();
    if (!selection)
        return;
    selection->removeAll();
    currentEntry_ = entries.getCount() ? static_cast<GTreeEntry*>(entries.at(0)) : nullptr;
    for (int32_t i = 0; i < entries.getCount(); ++i)
        selection->add(entries.at(i));
    if (scroll) {
        URect r;
        if (getSelectionRect(selection, r) && !r.isEmpty())
            makeRectVisible(r);
    }
    redrawAll();
}

bool GTreeViewerBase::updateLayout()
{
    URect content;
    if (columnList_ && columnList_->getCount() >= 2) {
        if (isKindOf<GTreeViewer>()) {
            URect size;
            getContentSize(size);
            columnList_->setMinWidth(0, size.getWidth() + 6);
        }
        content = URect(0, 0, columnList_->getTotalWidth(), getRowCount() * kRowHeight + 12);
    } else {
        getContentSize(content);
    }
    UView* parent = getParent();
    if (!parent)
        return true;
    URect bounds;
    parent->getBounds(bounds);
    const URect& frame = getSize();
    URect target(frame.left, frame.top, frame.left + std::max(content.getWidth(), bounds.getWidth()),
                 frame.top + std::max(content.getHeight(), bounds.getHeight()));
    if (!target.isEqual(frame))
        parent->setChildSize(this, target, true);
    return true;
}

void GTreeViewerBase::scrollToRow(int32_t row)
{
    const int32_t top = rowToY(row);
    URect band(0, top, 1, top + kRowHeight);
    URect visible;
    if (!getVisibleRect(visible))
        return;
    band.left = visible.left;
    band.right = visible.left + 1;
    if (band.top < visible.top || band.bottom > visible.bottom)
        makeRectVisible(band);
}

bool GTreeViewerBase::scrollToColumn(int32_t visibleIndex)
{
    if (!columnList_)
        return true;
    UColumn* column = columnList_->getVisibleColumn(visibleIndex);
    if (!column)
        return false;
    int32_t left = 0;
    int32_t right = 0;
    columnList_->getColumnBounds(column->number, left, right);
    URect visible;
    if (getVisibleRect(visible) && (left < visible.left || right > visible.right)) {
        URect r(left, visible.top, right, visible.top + 1);
        makeRectVisible(r);
        FDependencies::flushDeferred();
    }
    return right - left <= visible.getWidth();
}

void GTreeViewerBase::sendWindowValue(int32_t tag)
{
    UView* window = getWindow();
    if (!window)
        return;
    auto* value = new UValue;
    value->setTag(tag);
    value->setValue(1);
    window->update(value, 1);
    value->release();
}

void GTreeViewerBase::sendEntrySelected(GTreeEntry* entry)
{
    UView* window = getWindow();
    if (!entry || !window)
        return;
    FMessage message("Entry Selected");
    message.setObject("Viewer", this, false);
    message.setObject("Entry", entry, false);
    window->handleMessage(message);
}

void GTreeViewerBase::setKeySelection(bool on)
{
    setTreeFlag(kTypeAhead, on);
    if (on && !keySelector_)
        keySelector_ = FRef<UKeySelector>::adopt(new UKeySelector(this));
    else if (!on)
        keySelector_.reset();
}

bool GTreeViewerBase::canRename() const
{
    return informer_ && !(informer_->getOptions() & GTreeInformer::kNoRename);
}

bool GTreeViewerBase::canDrag() const
{
    return informer_ && !(informer_->getOptions() & GTreeInformer::kNoMove);
}

void GTreeViewerBase::setRenameEnabled(bool on)
{
    if (informer_)
        informer_->setOptions(on ? informer_->getOptions() & ~GTreeInformer::kNoRename
                                 : informer_->getOptions() | GTreeInformer::kNoRename);
}

void GTreeViewerBase::setDragEnabled(bool on)
{
    if (informer_)
        informer_->setOptions(on ? informer_->getOptions() & ~GTreeInformer::kNoMove
                                 : informer_->getOptions() | GTreeInformer::kNoMove);
}

void GTreeViewerBase::selectAll(bool on)
{
    GTreeSelection* selection = getTreeSelection();
    if (!selection)
        return;
    selection->setActive(false);
    selection->removeAll();
    if (on) {
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        while (it && !it->isDone())
            selection->add(it->next());
    }
    selection->setActive(true);
    redrawAll();
}

void GTreeViewerBase::redrawAll()
{
    invalidate();
}

void GTreeViewerBase::updateEntryRow(GTreeEntry* entry, int32_t hint)
{
    GTreeRowInfo info;
    info.entry = entry;
    if (!findRow(info))
        return;
    const bool relaid = entry->hasFlag(GTreeEntry::kBuilt) && (hint & GTreeInformer::kRebuild);
    if (relaid)
        updateLayout();
    if (!(hint & GTreeInformer::kRepaint))
        return;
    if (relaid || entry->hasFlag(GTreeEntry::kResorted))
        redrawAll();
    else
        redrawRow(info, true, false);
}

void GTreeViewerBase::redrawRow(GTreeRowInfo& info, bool, bool)
{
    URect visible;
    if (!getVisibleRect(visible))
        return;
    const int32_t top = rowToY(info.row);
    invalidate(URect(visible.left, top, visible.right, top + kRowHeight));
}

bool GTreeViewerBase::redraw(const URect& rect)
{
    if (!isVisible())
        return false;
    // Rows are painted by the window's next update, which already draws through its back buffer.
    return invalidate(rect);
}

void GTreeViewerBase::attached(UView* parent)
{
    updateLayout();
    GViewer::attached(parent);
}

bool GTreeViewerBase::drawEntry(UDrawPort& port, GTreeEntry* entry, bool erase, bool noHighlight)
{
    GTreeRowInfo info;
    info.entry = entry;
    URect rect;
    if (!getRowRectOf(info, rect))
        return false;
    if (isDrawingDeferred() || (treeFlags_ & kNoBackground) || !isAttached()) {
        rect.inset(-1);
        return invalidate(rect);
    }
    (void)port;
    (void)erase;
    (void)noHighlight;
    return invalidate(URect(rect.left, rect.top, rect.right + 1, rect.bottom));
}

void GTreeViewerBase::onFocusGained()
{
    GViewer::onFocusGained();
    if (currentEntry_ && !(treeFlags_ & kMovingEditor)) {
        GTreeRowInfo info;
        info.entry = currentEntry_;
        if (findRow(info))
            redrawRow(info, true, false);
    }
}

void GTreeViewerBase::onFocusLost()
{
    GViewer::onFocusLost();
    if (currentEntry_ && !(treeFlags_ & kMovingEditor)) {
        GTreeRowInfo info;
        info.entry = currentEntry_;
        if (findRow(info))
            redrawRow(info, true, false);
    }
}

GSelection* GTreeViewerBase::createSelection()
{
    return new GTreeSelection(this);
}

bool GTreeViewerBase::getSelectionRect(GSelection*, URect& out)
{
    out = URect();
    GTreeSelection* selection = getTreeSelection();
    if (!selection)
        return true;
    bool first = true;
    for (int32_t i = 0; i < selection->countEntries(); ++i) {
        GTreeRowInfo info;
        info.entry = selection->entryAt(i);
        URect r;
        if (!getRowRectOf(info, r))
            continue;
        if (first)
            out = r;
        else
            out.join(r);
        first = false;
    }
    return true;
}

// ---- Keys ----

bool GTreeViewerBase::onKeyDown(const UKeyCode& key)
{
    if (keySelector_ && keySelector_->handleKey(key))
        return true;
    const uint8_t code = key.code;
    if ((code == UKeys::kLeft || code == UKeys::kRight) && key.modifiers == 0) {
        if (currentEntry_) {
            stepLeftRight(code == UKeys::kLeft);
            return true;
        }
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        if (!it)
            return false;
        GTreeRowInfo info;
        info.row = 0;
        if (findRow(info))
            showAndSelectRow(info, true);
        return true;
    }
    if ((code == UKeys::kHome || code == UKeys::kEnd) && key.modifiers == 0) {
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        if (!it)
            return false;
        if (code == UKeys::kEnd)
            it->last();
        GTreeEntry* entry = it->current();
        if (entry && entry != currentEntry_)
            selectEntry(entry, false, true);
        return true;
    }
    if (code == UKeys::kUp || code == UKeys::kDown || code == UKeys::kPageUp || code == UKeys::kPageDown)
        return stepRows(key);
    if (code == UKeys::kReturn || code == UKeys::kEnter) {
        if (treeFlags_ & kConfirmOnReturn) {
            sendWindowValue(1);
            return false;
        }
        if (!currentEntry_)
            return false;
        activateCurrent();
        return true;
    }
    if (code == UKeys::kEscape) {
        UView* window = getWindow();
        if (window && window->isKindOf<UPopupWindow>()) {
            static_cast<UWindow*>(window)->close();
            return true;
        }
        return false;
    }
    return false;
}

bool GTreeViewerBase::stepRows(const UKeyCode& key)
{
    const bool shift = key.modifiers == UKeyCode::kShift;
    if (key.modifiers != 0 && !(shift && (treeFlags_ & kMultiple)))
        return false;
    setEditControl(nullptr);
    if (!currentEntry_) {
        GTreeRowInfo info;
        info.row = 0;
        if (findRow(info))
            showAndSelectRow(info, true);
        return true;
    }
    GTreeRowInfo current;
    current.entry = currentEntry_;
    if (!findRow(current))
        return true;
    const int32_t rows = getRowCount();
    URect visible;
    getVisibleRect(visible);
    const bool paging = key.code == UKeys::kPageUp || key.code == UKeys::kPageDown;
    const int32_t page = paging ? visible.getHeight() / kRowHeight : 1;
    GTreeSelection* selection = getTreeSelection();
    if (shift && selection && selection->countEntries() > 0) {
        // The first selected entry is the anchor, the last the moving end.
        GTreeRowInfo anchor;
        anchor.entry = selection->entryAt(0);
        GTreeRowInfo end;
        end.entry = selection->entryAt(selection->countEntries() - 1);
        if (!findRow(anchor) || !findRow(end))
            return true;
        if (paging) {
            URect r;
            getRowRect(end, r);
            selectRow(end, r, false);
            return true;
        }
        const bool up = key.code == UKeys::kUp;
        const bool shrink = up ? (anchor.row < end.row) : (anchor.row > end.row);
        GTreeRowInfo target;
        target.row = shrink ? end.row : end.row + (up ? -1 : 1);
        if (!shrink && (target.row < 0 || target.row >= rows))
            return true;
        if (!findRow(target))
            return true;
        scrollToRow(target.row);
        URect r;
        getRowRect(target, r);
        if (shrink)
            deselectRow(target, r);
        else
            selectRow(target, r, false);
        return true;
    }
    int32_t row = current.row;
    switch (key.code) {
    case UKeys::kUp: row -= 1; break;
    case UKeys::kDown: row += 1; break;
    case UKeys::kPageUp: row = std::max(0, row - page); break;
    default: row = std::min(rows - 1, row + page); break;
    }
    if (row < 0 || row >= rows)
        return true;
    GTreeRowInfo target;
    target.row = row;
    if (findRow(target))
        showAndSelectRow(target, true);
    return true;
}

// ---- Type-ahead ----

int32_t GTreeViewerBase::getCurrentIndex()
{
    std::unique_ptr<GTreeIterator> it(newRowIterator());
    if (!currentEntry_ || !it || it->isDone())
        return -1;
    int32_t index = 0;
    for (; !it->isDone(); ++index)
        if (it->next() == currentEntry_)
            return index;
    return index - 1;
}

void GTreeViewerBase::selectIndex(int32_t index)
{
    GTreeRowInfo info;
    info.row = index;
    if (index >= 0 && findRow(info))
        showAndSelectRow(info, true);
}

const char* GTreeViewerBase::getItemText(int32_t index)
{
    GTreeRowInfo info;
    info.row = index;
    if (index < 0 || !findRow(info))
        return nullptr;
    return getTree()->getEntryText(info.entry);
}

// ---- Deleting ----

int32_t GTreeViewerBase::deleteSelection(GAction* action, bool onlyAsk)
{
    GTreeSelection* selection = getTreeSelection();
    GTree* tree = getTree();
    if (!selection || selection->countEntries() == 0 || !tree)
        return 0;
    if (onlyAsk)
        return 1;
    int32_t firstRow = 0;
    {
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        for (int32_t row = 0; it && !it->isDone(); ++row)
            if (selection->containsEntry(it->next())) {
                firstRow = row;
                break;
            }
    }
    CmLinkedList entries;
    GTreeEntry* parent = nullptr;
    bool stopped = false;
    for (int32_t i = 0; i < selection->countEntries(); ++i) {
        GTreeEntry* entry = selection->entryAt(i);
        if (entry == tree->getRoot())
            continue;
        if (!parent) {
            parent = entry->getParent();
        } else if (entry->getParent() != parent &&
                   (parent->hasFlag(GTreeEntry::kBuilt) || entry->getParent()->hasFlag(GTreeEntry::kBuilt))) {
            stopped = true;
            break;
        }
        entries.append(entry);
    }
    bool deleted = false;
    if (entries.getCount() > 0) {
        const int32_t answer = informer_ ? informer_->deleteEntries(entries) : 0;
        if (answer == 1) {
            deleted = true;
        } else if (answer == 0 && !stopped) {
            for (int32_t i = entries.getCount() - 1; i >= 0; --i)
                if (!tree->canRemove(static_cast<GTreeEntry*>(entries.at(i)), false))
                    entries.removeAt(i);
            if (entries.getCount() > 0) {
                if (parent->hasFlag(GTreeEntry::kBuilt)) {
                    if (tree->removeEntries(entries)) {
                        tree->deferChanged(1);
                        deleted = true;
                    }
                } else {
                    auto* macro = new GTreeMacroCommand(tree);
                    for (int32_t i = 0; i < entries.getCount(); ++i)
                        macro->append(new GTreeRemoveCommand(tree, static_cast<GTreeEntry*>(entries.at(i))));
                    static UTranslatableString remove("Remove");
                    if (action)
                        macro->performIn(action, remove.getText(), getActionProcessor());
                    else
                        macro->perform(remove.getText(), getActionProcessor());
                    macro->release();
                    deleted = true;
                }
            }
        }
    }
    if (deleted) {
        FDependencies::flushDeferred();
        selection->setActive(false);
        selection->removeAll();
        currentEntry_ = nullptr;
        const int32_t rows = getRowCount();
        if (rows > 0) {
            GTreeRowInfo info;
            info.row = std::min(firstRow, rows - 1);
            if (findRow(info))
                showAndSelectRow(info, true);
        }
        selection->setActive(true);
        redrawAll();
    }
    return 1;
}

// ---- Messages and changes ----

int32_t GTreeViewerBase::handleMessage(FMessage& message)
{
    if (message.isName("ResetEditControl")) {
        auto* control = editControl_;
        if (!control || !control->getValueObject() || message.getInt("Tag") != control->getValueObject()->getTag())
            return 1;
        setEditControl(nullptr);
        UController* controller = UController::get();
        if (!controller || controller->getMouseButtons() == 0)
            lastClickRow_ = -1;
        return 1;
    }
    auto* action = (message.isId(kActionExecute) || message.isId(kActionQueryState))
                       ? fCast<GAction>(message.getObject("Action"))
                       : nullptr;
    if (!action || action->getCategory().compare("Edit") != 0)
        return GViewer::handleMessage(message);
    const bool query = message.isId(kActionQueryState);
    const CmCString& name = action->getName();
    GTreeSelection* selection = getTreeSelection();
    if (name.compare("Delete") == 0)
        return deleteSelection(action, query);
    if (name.compare("Select All") == 0) {
        if (!(treeFlags_ & kMultiple))
            return 0;
        if (query)
            return 1;
        selectAll(true);
        return 2;
    }
    if (name.compare("Select None") == 0) {
        if (query)
            return selection && selection->countEntries() > 0 ? 1 : 0;
        selectAll(false);
        return 1;
    }
    if (name.compare("Copy") == 0) {
        if (!selection || !informer_ || !(informer_->getOptions() & GTreeInformer::kCopyAllowed))
            return -1;
        if (selection->countEntries() == 0)
            return 0;
        if (!query)
            UClipboard::instance().removeAll();
        bool any = false;
        CmAutoPtr<CmIterator> it(selection->createIterator());
        while (!it->isDone()) {
            CmObject* element = it->next();
            if (!element || !element->isKindOf<FShared>())
                continue;
            any = true;
            if (query)
                break;
            UClipboard::instance().addObject(element);
        }
        return query ? (any ? 1 : 0) : 1;
    }
    if (name.compare("Open") == 0) {
        const bool allowed = currentEntry_ && informer_ && !(informer_->getOptions() & GTreeInformer::kNoActivation);
        if (query || !allowed)
            return allowed ? 1 : 0;
        GTreeRowInfo info;
        info.entry = currentEntry_;
        URect rect;
        if (!getRowRectOf(info, rect))
            return 0;
        const int32_t nameColumn = informer_->getNameColumn();
        if (columnList_) {
            int32_t left = 0;
            int32_t right = 0;
            if (columnList_->getColumnBounds(nameColumn, left, right)) {
                rect.left = left;
                rect.right = right;
            }
        }
        editEntry_ = currentEntry_;
        editColumn_ = nameColumn;
        editState_ = -1;
        informer_->onEntryClick(currentEntry_, rect, nameColumn, this, 0);
        return 1;
    }
    if (query)
        return -1;
    return GViewer::handleMessage(message);
}

void GTreeViewerBase::handleColumnChange(int32_t changeFlags)
{
    GTree* tree = getTree();
    if ((changeFlags & UColumnList::kSortChanged) && tree && tree->getRoot()) {
        int32_t key = columnList_->sortingColumn + 1;
        if (columnList_->flags & UColumnList::kDescending)
            key = ~columnList_->sortingColumn;
        tree->getRoot()->setSortKey(static_cast<int16_t>(key));
        tree->applySortKey();
        redrawAll();
        return;
    }
    if (gInColumnChange)
        return;
    gInColumnChange = true;
    updateLayout();
    redrawAll();
    gInColumnChange = false;
}

void GTreeViewerBase::update(CmObject* sender, int32_t hint)
{
    GTree* tree = getTree();
    if (sender && sender == tree) {
        GTreeSelection* selection = getTreeSelection();
        for (int32_t i = 0; selection && i < selection->countEntries(); ++i)
            if (tree->indexOfEntry(selection->entryAt(i), GTreeIterator::kRecursive) < 0) {
                selection->removeAll();
                break;
            }
        if (currentEntry_ && tree->indexOfEntry(currentEntry_, GTreeIterator::kRecursive) < 0)
            currentEntry_ = nullptr;
        updateLayout();
        redrawAll();
        return;
    }
    if (sender && sender == columnList_.get()) {
        handleColumnChange(columnList_->flags);
        return;
    }
    if (editControl_ && sender == editControl_ && !(treeFlags_ & kMovingEditor)) {
        if (UValue* value = editControl_->getValueObject()) {
            auto* message = new FMessage("ResetEditControl");
            message->setInt("Tag", value->getTag());
            FMessenger::postMessage(this, message);
        }
        return;
    }
    if (editControl_ && sender == editControl_->getValueObject()) {
        if (hint != 2 && editState_ == kRenameState) {
            commitRename(static_cast<UValue*>(sender));
            // The name is taken: the editor closes once the value's notifications have run.
            auto* message = new FMessage("ResetEditControl");
            message->setInt("Tag", static_cast<UValue*>(sender)->getTag());
            FMessenger::postMessage(this, message);
        }
        return;
    }
    GViewer::update(sender, hint);
}

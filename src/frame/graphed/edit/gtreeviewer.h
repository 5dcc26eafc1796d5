// The tree viewers: GTreeViewerBase (rows, selection, keys, type-ahead, edit actions, entry drawing,
// in-place editing, drag and drop), GTreeViewer (the indented outline with its current folder) and
// GFolderViewer (the contents of that folder in columns).
#pragma once

#include <cstdint>
#include <memory>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/controls/ukeyselector.h"
#include "frame/gui/core/urect.h"

class GActionProcessorBase;
class GTree;
class GTreeEntry;
class GAction;
class GTreeInformer;
class GTreeIterator;
class GTreeSelection;
class UColumnList;
class UControl;
class UDrawPort;
class UKeySelector;
class UValue;

// A row of a viewer: its index in the row walk, the entry's depth and the entry.
struct GTreeRowInfo {
    int32_t row = -1;
    int32_t depth = 0;
    GTreeEntry* entry = nullptr;
};

// Shows a GTree as rows of 16 pixels through its informer (retained). In the informer's list of
// views and a dependent of its tree. Owns its selection and type-ahead; in the view tree; main thread.
class GTreeViewerBase : public GViewer, public UKeySelectorTarget {
    OX_ABSTRACT_CLASS(GTreeViewerBase, GViewer)
public:
    static constexpr int32_t kRowHeight = 16;
    // Tree flags.
    static constexpr uint32_t kShowLeaves = 0x0001;
    static constexpr uint32_t kShowRoot = 0x0002;
    static constexpr uint32_t kAllExpanded = 0x0008;
    static constexpr uint32_t kMultiple = 0x0010;
    static constexpr uint32_t kNoIcons = 0x0020;
    static constexpr uint32_t kColumnLines = 0x0040;
    static constexpr uint32_t kRubberBand = 0x0080;
    static constexpr uint32_t kConfirmOnReturn = 0x0100;
    static constexpr uint32_t kTypeAhead = 0x0200;
    static constexpr uint32_t kSinglePass = 0x0400;
    static constexpr uint32_t kWholeRowHot = 0x0800;
    static constexpr uint32_t kNoBackground = 0x1000;
    static constexpr uint32_t kMovingEditor = 0x4000;
    // Viewer flags read here.
    static constexpr uint32_t kHighlightRows = 0x04;
    static constexpr uint32_t kAnnounceSelection = 0x08;
    static constexpr int32_t kRenameState = -1000;

    GTreeViewerBase() = default;
    GTreeViewerBase(const URect& rect, GTreeInformer* informer);
    // A copy shows the same tree through the same informer, with nothing selected.
    GTreeViewerBase(const GTreeViewerBase& other);
    GTreeViewerBase& operator=(const GTreeViewerBase&) = delete;
    ~GTreeViewerBase() override;

    GTree* getTree() const;
    GTreeInformer* getInformer() const { return informer_.get(); }
    GTreeSelection* getTreeSelection();
    uint32_t getTreeFlags() const { return treeFlags_; }
    void setTreeFlag(uint32_t flag, bool on) { treeFlags_ = on ? treeFlags_ | flag : treeFlags_ & ~flag; }
    UColumnList* getColumnList() const { return columnList_.get(); }
    bool setColumnList(UColumnList* list);
    GTreeEntry* getCurrentEntry() const { return currentEntry_; }
    UControl* getEditControl() const { return editControl_; }
    int32_t getEditColumn() const { return editColumn_; }
    int32_t getEditState() const { return editState_; }
    UKeySelector* getKeySelector() const { return keySelector_.get(); }

    bool findRow(GTreeRowInfo& info);
    bool getRowRectOf(GTreeRowInfo& info, URect& out);
    void selectEntry(GTreeEntry* entry, bool clearFocusMark, bool scroll);
    void selectEntries(CmContainer& entries, bool scroll);
    bool updateLayout();
    void scrollToRow(int32_t row);
    bool scrollToColumn(int32_t visibleIndex);
    void sendWindowValue(int32_t tag);
    void sendEntrySelected(GTreeEntry* entry);
    void setKeySelection(bool on);
    int32_t deleteSelection(GAction* action, bool onlyAsk);
    bool canRename() const;
    bool canDrag() const;
    void setRenameEnabled(bool on);
    void setDragEnabled(bool on);
    bool trackClick(const UPoint& where);
    GActionProcessorBase* getActionProcessor() const;

    // Entry drawing.
    int32_t drawEntryText(UDrawPort& port, const URect& rect, GTreeEntry* entry, bool noHighlight, bool withFocus);
    bool drawEntryIcon(UDrawPort& port, const UPoint& topLeft, GTreeEntry* entry);
    int32_t getIconWidth(GTreeEntry* entry);
    void drawFolderGlyph(UDrawPort& port, const UPoint& topLeft, bool open);
    void drawColumnLines(UDrawPort& port, const URect& rect);
    int32_t getTextWidth(GTreeEntry* entry);

    // In-place editing and drag and drop.
    bool startRename(GTreeEntry* entry, const URect& rect);
    bool beginEdit(UControl* control, const URect* rect, int32_t state);
    void setEditControl(UControl* control);
    void startDrag();
    void clearDropFeedback(UDragPack* pack);

    virtual void showAndSelectRow(GTreeRowInfo& info, bool scroll);
    virtual GTreeEntry* getDropTarget() = 0;
    virtual bool selectParent() = 0;
    virtual bool drawEntry(UDrawPort& port, GTreeEntry* entry, bool erase, bool noHighlight);
    virtual void selectAll(bool on);
    virtual bool getContentSize(URect& out) = 0;
    virtual GTreeIterator* newRowIterator() = 0;
    virtual bool getRowRect(GTreeRowInfo& info, URect& out) = 0;
    virtual int32_t getRowCount() = 0;
    virtual int32_t rowToY(int32_t row) const = 0;
    virtual int32_t yToRow(int32_t y) const = 0;
    virtual void activateCurrent() = 0;
    virtual void stepLeftRight(bool) {}
    virtual void redrawRow(GTreeRowInfo& info, bool erase, bool skipWindowUpdate);
    virtual void selectRow(GTreeRowInfo& info, const URect& rect, bool exclusive) = 0;
    virtual void deselectRow(GTreeRowInfo& info, const URect& rect) = 0;

    bool redraw(const URect& rect) override;
    void attached(UView* parent) override;
    bool onMouseUp(const UPoint&) override { return true; }
    bool onMouseExit(const UPoint&) override { return true; }
    bool onMouseMove(const UPoint&) override { return editControl_ == nullptr; }
    bool onMouseEnter(const UPoint&) override { return editControl_ == nullptr; }
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    GSelection* createSelection() override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    bool canAcceptDrop(const UPoint& where, UDragPack* pack) override;
    bool onDragLeave(UDragPack* pack, const UPoint& where) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    void update(CmObject* sender, int32_t hint) override;
    int32_t handleMessage(FMessage& message) override;

    // Type-ahead.
    int32_t getCurrentIndex() override;
    void selectIndex(int32_t index) override;
    const char* getItemText(int32_t index) override;

    // 0 nothing dropped, 1 entries moved, 2 objects inserted.
    int32_t dropResult() const { return lastDrop_; }

protected:
    void attachTo(GTreeInformer* informer);
    void setCurrentEntry(GTreeEntry* entry) { currentEntry_ = entry; }
    void redrawAll();
    // A change of an entry that has a row: laid out again when it was rebuilt, drawn again as the
    // hint asks (the whole view when the layout or the order changed).
    void updateEntryRow(GTreeEntry* entry, int32_t hint);
    void commitRename(UValue* value);
    void handleColumnChange(int32_t changeFlags);
    bool isFolderViewer() const;
    bool stepRows(const UKeyCode& key);
    void collectDragged(UDragPack* pack, CmLinkedList& out);
    bool hidesFeedback(UDragPack* pack) const;

    FRef<GTreeInformer> informer_;
    uint32_t treeFlags_ = 0;
    FRef<UColumnList> columnList_; // this viewer is its dependent
    GTreeEntry* currentEntry_ = nullptr;
    UControl* editControl_ = nullptr;
    GTreeEntry* editEntry_ = nullptr;
    int32_t editColumn_ = 0;
    int32_t lastClickRow_ = -1;
    const URect* editRect_ = nullptr;
    int32_t editState_ = -1;
    FRef<UKeySelector> keySelector_;
    int32_t lastDrop_ = 0;
};

// The outline: indentation, dotted lines, expand boxes and the current folder (the folder entry
// last selected, marked opened in the tree). In the view tree; main thread.
class GTreeViewer : public GTreeViewerBase {
    OX_CLASS(GTreeViewer, GTreeViewerBase)
public:
    // Creation flags beside those that are tree flags.
    static constexpr uint32_t kFoldersOnly = 0x0001;
    static constexpr uint32_t kHideRoot = 0x0002;
    static constexpr uint32_t kWithHeader = 0x0004;

    GTreeViewer() = default;
    GTreeViewer(const URect& rect, GTreeInformer* informer, uint32_t flags);
    GTreeViewer(const GTreeViewer& other) : GTreeViewerBase(other) {}

    GTreeEntry* getCurrentFolder() const { return currentFolder_; }
    void setCurrentFolder(GTreeEntry* entry, bool keepPrevious);
    void expandAll(bool on);
    void newFolder(GTreeEntry* parent);
    bool hitExpandBox(const UPoint& where, GTreeRowInfo& info);
    int32_t countLineRows(GTreeEntry* entry, bool top);
    void drawExpandBox(UDrawPort& port, const UPoint& at, bool expanded);
    void getBoxRect(const UPoint& at, URect& out) const;
    static int32_t depthToX(int32_t depth) { return depth * 25 + 6; }
    virtual void toggleCurrent();

    GTreeEntry* getDropTarget() override;
    bool selectParent() override;
    bool getContentSize(URect& out) override;
    GTreeIterator* newRowIterator() override;
    bool getRowRect(GTreeRowInfo& info, URect& out) override;
    int32_t getRowCount() override;
    int32_t rowToY(int32_t row) const override { return row * kRowHeight + 6; }
    int32_t yToRow(int32_t y) const override { return (y - 6) / kRowHeight; }
    void activateCurrent() override;
    void stepLeftRight(bool isLeft) override;
    void selectRow(GTreeRowInfo& info, const URect& rect, bool exclusive) override;
    void deselectRow(GTreeRowInfo& info, const URect& rect) override;
    void selectAll(bool on) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    void update(CmObject* sender, int32_t hint) override;

private:
    int32_t rowIteratorFlags() const;
    void changeFolder(GTreeEntry* entry);

    GTreeEntry* currentFolder_ = nullptr;
};

// The sub-entries of the tree viewer's current folder, one row each, in the informer's columns,
// with a focused column for cell editing. Retains and observes its tree viewer; main thread.
class GFolderViewer : public GTreeViewerBase {
    OX_CLASS(GFolderViewer, GTreeViewerBase)
public:
    GFolderViewer() = default;
    GFolderViewer(const URect& rect, GTreeViewer* treeViewer);
    GFolderViewer(const GFolderViewer& other);
    ~GFolderViewer() override;

    GTreeEntry* getFolder() const;
    GTreeViewer* getTreeViewer() const { return treeViewer_.get(); }
    void openFolder(GTreeEntry* entry);
    void moveEditCell(int32_t direction);
    // Scrolls the enclosing scroll view so that the row shows; true when the position changed.
    bool scrollRowIntoView(int32_t row);

    GTreeEntry* getDropTarget() override;
    bool selectParent() override;
    bool getContentSize(URect& out) override;
    GTreeIterator* newRowIterator() override;
    bool getRowRect(GTreeRowInfo& info, URect& out) override;
    int32_t getRowCount() override;
    int32_t rowToY(int32_t row) const override { return row * kRowHeight; }
    int32_t yToRow(int32_t y) const override { return y / kRowHeight; }
    void activateCurrent() override;
    void stepLeftRight(bool isLeft) override;
    void selectRow(GTreeRowInfo& info, const URect& rect, bool exclusive) override;
    void deselectRow(GTreeRowInfo& info, const URect& rect) override;
    bool drawEntry(UDrawPort& port, GTreeEntry* entry, bool erase, bool noHighlight) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    void sizeChanged(const URect& oldSize) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void update(CmObject* sender, int32_t hint) override;
    int32_t handleMessage(FMessage& message) override;

private:
    void drawRow(UDrawPort& port, GTreeEntry* entry, int32_t y, int32_t right, bool noHighlight, int32_t row);
    bool columnBounds(int32_t number, URect& inOut) const;
    void showFolder(GTreeEntry* folder);

    FRef<GTreeViewer> treeViewer_;
    GTreeEntry* shownFolder_ = nullptr;
};

// PArrInformer, the tree informer of a project's structure: it grows the tree of a project's
// engine root (tracks, parts, events), chooses the column layout, insert and filter lists of the
// open folder, draws and sorts the cells, edits them as undoable commands and inserts, moves and
// removes objects. The project browser, the list editor and the folder inspector share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mroot.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/values/ustringvalue.h"
#include "transport/ttimedomainvalue.h"

class FDefaults;
class GTreeViewerBase;
class MContext;
class MDataNode;
class MEvent;
class MRoot;
class PArrBrowseLink;
class TTime;
class TTimeDomainValue;
class UColumnList;
class UStringListValue;

// Reference counted; holds one reference to its tree (the base), its root, its filter value and
// its current column layout; a dependent of the root. Main thread.
class PArrInformer : public GTreeInformer {
    OX_CLASS_COMMON(PArrInformer, GTreeInformer)
public:
    enum ViewKind : int32_t {
        kViewUndefined = 0,
        kViewDefault,
        kViewMarkerTrack,
        kViewAudioTrack,
        kViewVideoTrack,
        kViewMidiPart,
        kViewTempoTrack,
        kViewSignatureTrack,
        kViewAutomationTrack,
        kViewAnyEvent,
        kViewAudioEvent,
        kViewMidiTrack,
        kViewRoot,
        kViewKindCount,
    };
    enum FilterKind : int32_t { kNoFilter = 0, kMidiFilter = 100, kAudioEventFilter = 101, kMarkerTrackFilter = 104 };
    // Tags of the values the browser's tool bars bind.
    enum Tag : int32_t { kExpandAllTag = 20000, kCollapseAllTag = 20001, kAddTag = 20002 };
    static constexpr const char* kSection = "PArrInformer";
    static constexpr int32_t kSectionVersion = 20;

    PArrInformer() = default;
    PArrInformer(GTree* tree, MRoot* root, bool listEditorMode);
    ~PArrInformer() override;

    // ---- The model (kinds, layouts, insert and filter lists) ----
    static int32_t viewKindOf(const PArrBrowseLink* link, const MRoot* root);
    int32_t viewKindOf(const PArrBrowseLink* link) const { return viewKindOf(link, root_.get()); }
    int32_t insertKindOf(const PArrBrowseLink* link) const;
    static int32_t filterKindOf(const PArrBrowseLink* link);
    static const char* viewName(int32_t kind);
    static const char* filterName(int32_t kind);
    // The layout the program starts with for a view kind (a new list), or null.
    static UColumnList* makeDefaultLayout(int32_t kind);
    // Stores the default layouts and filter choices into an empty settings section.
    static bool registerDefaults();
    bool updateColumns(PArrBrowseLink* link, UColumnList& list, bool enabled);
    void fillInsertMenu(int32_t kind);
    int32_t hasListColumn() const { return listColumnShown_ ? 1 : 0; }
    void setInsertValue(UStringListValue* value);
    void setFilterValue(UStringListValue* value);
    void setDomainValue(TTimeDomainValue* value);
    int32_t getViewKind() const { return viewKind_; }
    int32_t getInsertKind() const { return insertKind_; }
    int32_t getFilterKind() const { return filterKind_; }
    MRoot* getRoot() const { return root_.get(); }
    UColumnList* getColumns() const { return columns_.get(); }
    bool isOwnEdit() const { return ownEdit_; }

    // ---- Cells ----
    // The field shown in a column of an entry (0: nothing).
    int32_t columnCode(const GTreeEntry* entry, int32_t column) const;
    // The text of a cell and whether it is drawn as locked; false for an empty cell.
    bool getCellText(GTreeEntry* entry, int32_t code, std::string& text, bool& locked) const;
    std::string formatTime(double value, bool musical) const;
    static PArrBrowseLink* linkOf(const GTreeEntry* entry);
    MContext* contextOfEntry(const GTreeEntry* entry) const;
    MDataNode* parentNodeOfEntry(const GTreeEntry* entry) const;

    // ---- Edit operations ----
    bool setText(GTreeEntry* entry, const char* text);
    bool canRenameLink(const PArrBrowseLink* link) const;
    MEvent* insertObject(GTreeEntry* entry, const TTime& time);
    bool canRemove(const PArrBrowseLink* link, bool asChild) const;
    // 1 when a command was performed, -1 when nothing was or the user cancelled.
    int32_t removeEntries(CmContainer& entries);
    bool moveLinks(CmContainer& links, PArrBrowseLink* source, PArrBrowseLink* target);

    // ---- GTreeInformer ----
    const char* getText(CmObject* object) override;
    bool renameEntry(GTreeEntry* entry, const char* text) override { return setText(entry, text); }
    int32_t getIcon(CmObject* object, bool open, UBitmap*& icon) override;
    bool drawCell(GTreeEntry* entry, UDrawPort& port, const URect& cell, int32_t column, int32_t state) override;
    bool getColumns(CmObject* folder, UColumnList& columns, bool folderViewer) override;
    bool onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t kind) override;
    bool setCellValue(GTreeEntry* entry, int32_t column, UValue* value, const URect& cell) override;
    bool canHaveSubEntries(CmObject* object) override;
    bool acceptEntry(GTreeEntry* entry) override;
    bool getSubObjects(CmObject* object, CmContainer& out, int32_t& hints) override;
    int32_t hasSubObjects(CmObject* object, bool foldersOnly) override;
    int32_t deleteEntries(CmContainer& entries) override { return removeEntries(entries) == 1 ? 1 : 2; }
    bool moveObjects(CmContainer& objects, CmObject* oldParent, CmObject* newParent) override;
    bool canRemoveObject(CmObject* object, bool deep) override;
    bool canRename(CmObject* object) override;
    int32_t compareEntries(const GTreeEntry* a, const GTreeEntry* b) override;

    void update(CmObject* sender, int32_t code) override;

private:
    bool passesFilter(const MEvent* object, uint32_t kind, uint32_t parentKind) const;
    FDefaults* settings() const;
    void storeLayout(bool forStorage);
    void refillFilter(int32_t kind);
    // Refreshes an entry after an own edit: its sub-entries are built anew.
    void refreshEntry(GTreeEntry* entry);

    FRef<MRoot> root_;
    UStringListValue* insertValue_ = nullptr; // not retained
    FRef<UStringListValue> filterValue_;
    FRef<TTimeDomainValue> displayFormatValue_;
    int32_t viewKind_ = 0;
    int32_t insertKind_ = 0;
    int32_t filterKind_ = 0;
    FRef<UColumnList> columns_;
    bool ownEdit_ = false;
    bool listEditorMode_ = false;
    bool listColumnShown_ = false;
};

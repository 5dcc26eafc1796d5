// PTrackViewList: the project window's event area: one time view stacking a row view per track-list
// entry at the heights of the track list's row scale, answering lookups, snapping and selection row
// by row, and announcing selection changes once per pass of the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "frame/base/fref.h"
#include "timeedit/editors/mtimeview.h"
#include "transport/ttransportclient.h"

class GAction;
class GManipulator;
class MMacroCommand;
class MRoot;
class MTrackEvent;
class PRangeSelection;
class PSelectionInfoView;
class PTrackList;
class PTrackListEntry;
class PTrackView;
class MTransferMatrix;
class TTimeValue;
class UDragPack;

// Shared like every view; made by the arrange window on the project's track list and placed in a
// scroll view. Main thread, except the transport's punch notice, which only posts a message. Retains
// its vertical zoom scale; the rows are its children, the entries belong to the track list.
class PTrackViewList : public MTimeView {
    OX_CLASS(PTrackViewList, MTimeView)
public:
    // The row views' category in the component registry, by the track's class.
    static constexpr const char* kRowCategory = "Track View";
    // Viewer flag: a range selection's rows are not contiguous.
    static constexpr uint32_t kRowsScattered = 0x2;

    PTrackViewList() = default;
    PTrackViewList(PTrackList* trackList, MContext* context);
    // A copy has the same model and context and rows of its own once its model changes.
    PTrackViewList(const PTrackViewList& other);
    PTrackViewList& operator=(const PTrackViewList&) = delete;
    ~PTrackViewList() override;

    PTrackList* getTrackList() const;
    MRoot* getRoot() const;
    UScale* getZoomScale() const { return zoomScale_.get(); }
    int32_t getNavigationState() const { return navigation_; }
    void setNavigationState(int32_t state) { navigation_ = state; }

    // Rows.
    bool addTrackView(PTrackListEntry* entry, int32_t index);
    bool removeTrackView(PTrackListEntry* entry);
    int32_t countRows() const;
    PTrackView* getRowAt(int32_t index) const;
    // Row i spans the row scale's position of i to that of i + 1.
    bool getRowSpan(int32_t index, int32_t& top, int32_t& bottom) const;
    int32_t getRowIndexAt(int32_t y) const;
    void updateHeight();
    int32_t getContentHeight() const;
    PTrackView* getTrackViewAt(const UPoint& where) const;
    virtual MTrackEvent* getTrackAt(const UPoint& where) const;
    bool findTrackIndexForEvent(MEvent* event, MEditContextOwner** owner, int32_t* index) const;
    PTrackView* findTrackViewForEvent(MEvent* event) const;
    // The row of the track: full width, from the row's top to the next row's.
    virtual bool getTrackRect(const MTrackEvent* track, URect& out) const;
    // A context under the view's own for the track event (and one under that for the receiving
    // event when it differs); the caller owns it.
    MContext* createTrackContext(MEvent* trackEvent, MEvent* receiving);

    // Dependency notices of the track list, the row scale, the zoom scale, the locators, the
    // selection, the root, its tempo and the time scale.
    void update(CmObject* sender, int32_t code) override;
    bool onMouseMove(const UPoint& where) override;
    void sizeChanged(const URect& oldClientRect) override;
    void attached(UView* parent) override;
    void removed(UView* parent) override;

    // Forwarded to the row at the point.
    bool snapPoint(UPoint& where, CmObject* source) override;
    CmObject* findObjectAt(const UPoint& where) override;
    bool findObjectsInRect(const URect& rect, CmContainer& into) override;
    bool getObjectRect(CmObject* object, URect& out) override;
    bool getEventRect(MEvent* event, MContext* context, URect& out) override;
    bool setTimeScale(PTimeScale* scale) override;
    bool sizeToTimeRange() override;
    bool isTimeBased() const override;
    bool snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode) override;
    bool collectRangeObjects(CmContainer& into) override;
    double getVerticalZoom() const override;
    MContext* findContextFor(MEvent* event) override;
    bool forEachEvent(const EventVisitor& visit) override;

    // The selection (ptrackviewlistselection.cpp).
    GSelection* createSelection() override;
    void setSelection(GSelection* selection) override;
    // The selection when one was made, without making one.
    GSelection* findSelection() const { return made_; }
    bool hideSelection(GSelection* selection) override;
    bool showSelection(GSelection* selection) override;
    bool getSelectionRect(GSelection* selection, URect& out) override;
    bool getSelectionStart(GSelection* selection, TTime& out) override;
    bool getSelectionRange(GSelection* selection, TTime& start, TTime& end) override;
    bool getDataRange(TTime& start, TTime& end) override;
    void selectAtPosition(int32_t x, bool forced) override;
    // A plain click in empty space locates the transport there.
    bool endManipulation(GManipulator* manipulator) override;
    GSelection* setTool(GTool* tool) override;
    void refreshSelection();
    // Posts "Selection Changed" and updates the info line.
    void selectionChanged() override;
    using MTimeView::selectionChanged;
    PSelectionInfoView* getSelectionInfoView() const;

    // Transfer matrices (ptrackviewlisttransfer.cpp, ptrackviewlistinsert.cpp).
    enum InsertFlags : uint32_t {
        kInsertTime = 0x1,      // empty time of the matrix's length goes in first
        kLightCopies = 0x2,     // copies share their content
        kAlignSnapPoint = 0x4,  // snap points land on the target time
        kKeepPriorities = 0x8,  // inserted events keep their priority
        kOneRow = 0x10,         // everything lands on the row at the offset
    };
    // The range's content, one matrix row per track row in it; null for an empty range. The caller
    // owns the answer.
    virtual MTransferMatrix* createRangeTransfer(PRangeSelection* range, bool share);
    // Copies of the selected copyable events, times relative to the earliest selected event.
    virtual MTransferMatrix* createObjectTransfer(GSelection* selection, bool share);
    // Gathers the insertion of the matrix at the time (seconds) and row into the macro, making
    // tracks where rows are missing or do not fit; false when it stopped early (what was gathered
    // stays in the macro). firstTime receives where the material begins.
    bool insertTransferMatrix(MTransferMatrix& matrix, double time, MMacroCommand* macro, int32_t rowOffset,
                              uint32_t flags, double* firstTime);

    // Named messages and the edit commands 2000/2001, routed by category, name and selection kind
    // (ptrackviewlistcommands.cpp).
    int32_t handleMessage(FMessage& message) override;
    // The edit operations the commands reach; one operation answers both the query and the run.
    enum class AreaOperation : int32_t {
        SelectObjects, SelectAll, SelectNone, OpenEditor, SelectInLoop, SelectAllOnTracks,
        Paste, PasteTime, PasteAtOrigin, PasteTimeAtOrigin, Split, Glue, Insert,
        MuteObjects, UnmuteObjects, ToggleMuteObjects, Group, Ungroup, Lock, Unlock,
        SplitAtCursor, SplitLoop, FillLoop, DeleteTime, InsertSilence,
        MoveRange, DuplicateRange, DeleteRange, CutRange, CutTime, CopyRange, RepeatRange, SplitRange,
        CropRange,
        MoveObjects, DuplicateObjects, MoveToCursor, SizeObjects, DeleteObjects, AddToOpenEditor,
        CutObjects, CopyObjects, ToRealCopies, RepeatObjects, MoveToFront, MoveToBack,
        ColorizeObjects, NudgeObjects, NudgeRange, Navigate, RemoveSelectedTracks,
    };
    // The operation an "Edit" command reaches for the selection kind; false when none does.
    static bool findEditOperation(const GAction& action, uint32_t selectionKind, AreaOperation& out);
    // Performs (query false) or answers whether it could (query true): 1 done/possible, -1 refused,
    // 0 not handled, which hands the command on. The project window supplies the operations; the
    // area itself answers none. `subject` is the object list of "Select Objects".
    virtual int32_t runAreaOperation(AreaOperation operation, GAction* action, bool query, CmObject* subject);
    // The groups of operations runAreaOperation asks in turn, each in a file of its own and
    // answering 0 for an operation it does not do.
    int32_t runClipboardOperation(AreaOperation operation, GAction* action, bool query); // ptrackviewlistclipboard.cpp
    int32_t runSizingOperation(AreaOperation operation, GAction* action, bool query);    // ptrackviewlistsizing.cpp
    int32_t runRangeOperation(AreaOperation operation, GAction* action, bool query);     // ptrackviewlistrange.cpp
    int32_t runSplitOperation(AreaOperation operation, GAction* action, bool query);     // ptrackviewlistsplit.cpp
    int32_t runObjectOperation(AreaOperation operation, GAction* action, bool query);    // ptrackviewlistobjects.cpp
    int32_t runSelectOperation(AreaOperation operation, GAction* action, bool query, CmObject* subject); // ptrackviewlistselect.cpp
    int32_t runDragOperation(AreaOperation operation, GAction* action, bool query);      // ptrackviewlistdrag.cpp
    int32_t runTrackOperation(AreaOperation operation, GAction* action, bool query);     // ptrackviewlisttracks.cpp
    // Clipboard, duplication, repetition and paste of the event area's objects
    // (ptrackviewlistclipboard.cpp); each answers 1 done or possible, -1 refused, 0 not handled.
    int32_t deleteObjects(GAction* action, bool query);
    int32_t cutObjects(GAction* action, bool query);
    int32_t copyObjects(GAction* action, bool query);
    int32_t duplicateObjects(GAction* action, bool query);
    int32_t repeatObjects(GAction* action, bool query);
    int32_t convertToRealCopies(GAction* action, bool query);
    int32_t moveToCursor(GAction* action, bool query);
    int32_t paste(GAction* action, bool pasteTime, bool query, bool atOrigin);
    // Inserts count copies of the matrix one after another right behind it, as one step; false
    // when nothing was inserted.
    bool repeatTransferMatrix(MTransferMatrix& matrix, int32_t count, bool sharedCopies);
    // How many copies "Repeat" makes and whether they share their content; false when cancelled.
    virtual bool askRepeat(int32_t& count, bool& sharedCopies);
    // One selected object of a row whose track may be edited, with the row's context.
    struct RowObject {
        MEvent* event;
        MContext* context;
        int32_t row;
    };
    // The selected objects of the rows whose tracks have no edit lock, row by row.
    std::vector<RowObject> collectSelectedObjects();
    // Sizing and nudging of objects and ranges (ptrackviewlistsizing.cpp).
    int32_t sizeObjects(GAction* action, bool query);
    int32_t nudgeObjects(GAction* action, bool query);
    int32_t nudgeRange(GAction* action, bool query);
    // Selection commands and keyboard navigation (ptrackviewlistselect.cpp): 1 done or possible, -1
    // not possible. Selects the events (a range: the span) between the times, in seconds.
    int32_t selectInTimeRange(double start, double end, bool query);
    // Every selected event's data node (of the class when one is named) into the container, once
    // each; a query answers 1 when there is one, else 0.
    int32_t collectSelectedData(const char* className, CmContainer& into, bool query);
    // Deselects every track row when the index is -1 or the selection is exclusive, then selects
    // the row at the index.
    static void selectTrackRowAt(PTrackList* list, int32_t index, bool exclusive);
    // Navigation directions.
    static constexpr int32_t kNavigateLeft = 11;
    static constexpr int32_t kNavigateUp = 12;
    static constexpr int32_t kNavigateRight = 13;
    static constexpr int32_t kNavigateDown = 14;
    // The event an arrow key reaches from the event; null when none does.
    MEvent* findNavigationTarget(MEvent* event, int32_t direction);

    // ptrackviewlisttracks.cpp: removes the selected tracks of the first selected track's folder as
    // one undo step (automation tracks stay) and selects the nearest unselected row above them; the
    // query answers 1 when there is one to remove. -1 while the transport records.
    static int32_t removeSelectedTracksOf(PTrackList* list, bool query);
    // Dragging the selection and dropping material (ptrackviewlistdrop.cpp): the feedback a drag
    // shows, whether it may end at a point, the snap offset of the dragged material, and drops
    // of objects or transfer matrices from elsewhere as one step "Drop into project".
    bool onDragEnter(UDragPack* pack, const UPoint& where) override;
    bool canAcceptDrop(const UPoint& where, UDragPack* pack) override;
    bool canDropObject(const UPoint& where, CmObject* object) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    bool getDragOffset(const UPoint& where, UDragPack* pack, UPoint& out) override;
    // Whether the object (or a transfer matrix) could be dropped at the point.
    virtual bool canAcceptObject(const UPoint& where, CmObject* object);
    // Rows from the drag's press to y, held so the topmost dragged row stays at row 0 or below.
    int32_t getDragRowDelta(UDragPack& pack, int32_t y) const;
    // The earliest selected event's start and its snap offset, in seconds; false for a range or
    // when no row holds a selected event.
    bool getFirstDraggedEvent(GSelection* selection, double& start, double& snapOffset);
    // "Move" / "Duplicate" of the object selection with "Origin" and "Destination" as one step
    // (ptrackviewlistdrag.cpp); 1 done, -1 nothing to do (always -1 when queried).
    int32_t moveObjects(GAction& action, bool query);
    // Other command handlers asked before the rows (null answer 0).
    using CommandHandler = std::function<int32_t(GAction& action, bool query)>;
    void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }

    // The "Locate When Clicked in Empty Space" preference.
    static bool isLocateOnEmptyClick();
    static void setLocateOnEmptyClick(bool on);

    // Drawing: the rows draw their events; behind them the cycle range.
    bool drawBackgroundExtras(UDrawDevice& port, const URect& update) override;
    bool drawEvents(UDrawDevice& port, const URect& update) override;
    // The cycle range's edges on the time scale; false without locators.
    bool getCycleRange(int32_t& left, int32_t& right) const;

private:
    int32_t handleCommand(FMessage& message, GAction* action, bool query);
    int32_t dispatchToRows(FMessage& message, GAction& action, bool query);

    // Grouping, locking, layering and colouring (ptrackviewlistobjects.cpp).
    int32_t groupObjects(GAction* action, bool group, bool query);
    int32_t lockObjects(GAction* action, bool lock, bool query);
    int32_t moveObjectsToFrontOrBack(GAction* action, bool front, bool query);
    int32_t colorizeObjects(GAction& action);
    // Which locks to set, preset with the locks the events have; false when cancelled.
    virtual bool askEditLocks(int32_t& mask);
    // Selection commands and navigation (ptrackviewlistselect.cpp).
    int32_t selectAll(bool select, bool query);
    int32_t selectAllOnTracks(GAction* action, bool query);
    int32_t selectInLoop(bool query);
    int32_t selectObjects(CmObject* list);
    void navigate(const char* name);
    void moveTrackSelection(bool down, bool add);
    // Times in the range's domain, relative where the range keeps relative times.
    TTime toRangeTime(PRangeSelection& range, double seconds);

    // The transport's punch-in asks for the selection to be cleared.
    class SelectNoneRequest : public TransportRecordListener {
    public:
        explicit SelectNoneRequest(PTrackViewList* owner) : owner_(owner) {}
        bool punchIn(double seconds) override;
        bool punchOut(double) override { return true; }

    private:
        PTrackViewList* owner_;
    };

    void init();
    void attachLocators();
    void detachLocators();
    void followTrackList();
    void orderChildren();
    void layoutRows();
    void applyBottom(int32_t bottom);
    void cycleChanged();
    void rangeChanged();
    void rootChanged(int32_t code);
    bool isTrackListResizing() const;
    void deferDrawing(bool& wasDeferred);
    void endDeferral(bool wasDeferred);

    SelectNoneRequest selectNone_{this};
    bool listening_ = false;
    std::vector<PTrackListEntry*> entries_; // entries with a row, in row order; not counted
    FRef<TTimeValue> leftLocator_;
    FRef<TTimeValue> rightLocator_;
    int32_t leftLocatorX_ = 0;
    int32_t rightLocatorX_ = 0;
    FRef<UScale> zoomScale_;
    int32_t navigation_ = 0;
    PTrackView* contextCache_ = nullptr; // not counted
    GSelection* made_ = nullptr;         // the viewer's selection, owned by it
    CommandHandler commandHandler_;
};

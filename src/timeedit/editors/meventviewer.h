// MEventViewer, the editing view of the event editors: a time view with a value axis, edit flags
// that switch features of the shared editing code, accessors limited to the opened part, and the
// dispatch of the editors' commands.
#pragma once

#include <cstdint>

#include "timeedit/editors/mtimeview.h"

class CmObjectPredicate;
class FMessage;
class GAction;
class MAccessor;
class UDragPack;
class MEditCandidateList;
class MMacroCommand;
class MTransferMatrix;

// Lives in its editor window's view tree and owns its selection. Main thread.
class MEventViewer : public MTimeView {
    OX_CLASS(MEventViewer, MTimeView)
public:
    // Edit flags.
    static constexpr uint32_t kSkipNextChange = 0x2;
    static constexpr uint32_t kDistinctStarts = 0x4;
    static constexpr uint32_t kNoValueAxis = 0x8;
    static constexpr uint32_t kNoRangeEditing = 0x10;
    static constexpr uint32_t kNoHorizontalNavigation = 0x80;
    static constexpr uint32_t kValuesDownwards = 0x100;
    static constexpr uint32_t kLockable = 0x200;
    static constexpr uint32_t kNoLiveDrag = 0x400;
    static constexpr uint32_t kNudgeable = 0x800;
    static constexpr uint32_t kExtendsRightwards = 0x1000; // "Add Right"/"Add Left" grow to the right
    static constexpr uint32_t kExtended = 0x2000;          // a selection was extended by navigation

    MEventViewer() = default;
    MEventViewer(const URect& rect, MContext* context, CmObject* model);
    MEventViewer(const MEventViewer& other) = default;

    uint32_t getEditFlags() const { return editFlags_; }
    void setEditFlag(uint32_t flag, bool on) { editFlags_ = on ? (editFlags_ | flag) : (editFlags_ & ~flag); }
    // A range tool taken here drags range contents unless the viewer has no range editing.
    GSelection* setTool(GTool* tool) override;

    // The value axis; the base has none.
    virtual bool yToValue(int32_t y, int32_t& value);
    virtual bool valueToY(int32_t value, int32_t& y);
    // Negative without a bounded axis.
    virtual int32_t getMaxValue();
    // -1: no grid of the viewer's own.
    virtual double snapEventTime(double start, double length, int32_t value);
    virtual int32_t getNavigationStep();

    // Every selected event with its context; false without a selection.
    bool collectSelection(MEditCandidateList& candidates);
    void selectEvent(MEvent* event, bool select);
    // Copies the pairs context by context in the copy mode; true when any copy was made.
    bool copyCandidates(int32_t mode, const MEditCandidateList& source, MEditCandidateList& target);
    // The first event starting within 1e-5 of the value; the walk ends at the first event after it.
    bool findEventStartingAt(double value, MEvent*& event);
    // Snapped through the view while snapping is on; 0 or earlier gives 0.
    double snapSeconds(double seconds, int32_t y, int32_t direction);
    // Whether there are (selected) events, passing the test when one is given.
    bool hasEventsFor(bool selectedOnly, CmObjectPredicate* test);
    // Selection commands (meventviewerselect.cpp). Selects (or deselects) everything: every event,
    // or the span of every event for a range selection; false without a selection or accessor.
    bool selectAll(bool select);
    // The events (or the span) between the locators, limited to the edited range.
    int32_t selectInLoop(bool query);
    // Moves the event selection one event left or right in the current context; with add it grows
    // or shrinks by one event at the side the first extension chose.
    void navigate(bool rightwards, bool add);
    // Told of the event a selection step reached; nothing here.
    virtual void objectSelected(MEvent* event) { (void)event; }

    // Moves and copies of the selected events (meventviewermove.cpp). Each handler answers 1
    // performed (or available), 2 performed through a command of its own, 0 nothing to do, -1
    // refused; with query set it changes nothing.
    int32_t moveOrCopyEvents(GAction& action, bool query);
    int32_t moveToCursor(GAction& action, bool query);
    int32_t duplicateSelection(GAction& action, bool query);
    int32_t repeatSelection(GAction& action, bool query);
    // Places count copies of the selection one after another right behind it, as one step.
    int32_t repeatEvents(GAction& action, int32_t count);
    // The selection's content; one reference for the caller, or null.
    MTransferMatrix* createTransferMatrix(bool lockTest);
    // The owner's paste, selecting the copies while events are selected.
    bool pasteTransferMatrix(MTransferMatrix& matrix, double seconds, MMacroCommand* macro, int32_t vertical,
                             uint32_t options, double* outStart);
    // How many copies Repeat makes: asked of the user; 0 or less is cancelled.
    virtual int32_t askRepeatCount();

    // Edits of a time range selection (meventviewerrange.cpp), answering as the moves do. The span
    // commands run the context's edit methods over every context as one step.
    int32_t deleteRange(GAction& action, bool query);
    int32_t cutRange(GAction& action, bool query);
    int32_t cropRange(GAction& action, bool query);
    int32_t insertSilence(GAction& action, bool query);
    int32_t deleteTime(GAction& action, bool query);
    int32_t cutTime(GAction& action, bool query);
    int32_t splitRange(GAction& action, bool query);
    // 1 copied to the clipboard (queried: available), -1 without a range.
    int32_t copyRange(GAction& action, bool query);
    // A dragged range ("Origin", "Destination") moved ("Move") or duplicated; -1 without the points.
    int32_t moveRange(GAction& action, bool query);
    // Keeps the accessor to the events on the range's rows (with a value axis); false when the
    // viewer has no value axis or no range.
    bool restrictToRangeRows(MAccessor* accessor);

    // Drag and drop of events (meventviewerdrop.cpp): a live preview of up to 20 dragged events,
    // a shuffle insertion mark, or a drop mark for packs from elsewhere.
    bool onDragEnter(UDragPack* pack, const UPoint& where) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    bool canDropObject(const UPoint& where, CmObject* object) override;
    // The selection's content as a transfer matrix (one reference for the caller), or null.
    CmObject* createDragObject(GSelection* selection) override;
    // Whether the object (an event, or a transfer matrix of copied events) fits the current context.
    virtual bool canAcceptObject(UDragPack* pack, CmObject* object);
    int32_t getMaxVerticalValue() override { return getMaxValue(); }

    // Sizing and nudging (meventviewersize.cpp): a dragged edge ("NewSize", "OldSize", "Object"),
    // one grid step of the selection, and the selection's values shifted by delta steps (values
    // leaving the axis stay; description null: "Move Vertical").
    int32_t sizeEvents(GAction& action, bool query);
    int32_t nudgeSelection(GAction& action, bool query);
    virtual void editSelection(int32_t delta, const char* description);
    // The event's value moved by delta steps; the base adds.
    virtual int32_t offsetValue(MEvent* event, MContext* context, int32_t delta);

    // Splits, glue and drawing order (meventviewersplit.cpp).
    int32_t splitAtCursor(GAction& action, bool query);
    int32_t splitLoop(GAction& action, bool query);
    int32_t splitAtPoint(GAction& action, bool query);
    int32_t glueEvents(GAction& action, bool query);
    int32_t moveToFrontOrBack(GAction& action, bool front, bool query);

    // Clipboard and locks (meventviewerclipboard.cpp).
    int32_t deleteEvents(GAction& action, bool query);
    int32_t cutEvents(GAction& action, bool query);
    int32_t copyEvents(GAction& action, bool query);
    int32_t pasteEvents(GAction& action, bool pasteTime, bool query, bool keepPositions);
    int32_t lockEvents(GAction& action, bool lock, bool query);
    // Which locks to set, asked of the user with the current ones; false when cancelled.
    virtual bool askLockMask(int32_t& mask);

    GSelection* createSelection() override;
    void removed(UView* parent) override;
    // Accessors of a part opened inside another context deliver only the events overlapping it.
    void prepareAccessor(MAccessor* accessor, MContext* context) override;
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    // The y of the top of the value row at y; 0 without a value axis.
    bool snapToScale(int32_t& y, int32_t mode) override;

private:
    int32_t handleEdit(GAction& action, bool query);
    int32_t handleColor(GAction& action, bool query);
    int32_t handleNavigate(GAction& action, bool query);
    int32_t handleRangeEdit(GAction& action, bool query);
    int32_t runSpanCommand(GAction& action, bool query, int32_t command, const char* title = nullptr);
    bool dropFromElsewhere(const UPoint& where, UDragPack* pack);
    // The size, split, glue, stacking, clipboard and lock routes.
    int32_t handleEventEdit(GAction& action, bool query, bool events);
    // Splits what crosses the span, selected events first, as a sub-action of the action.
    int32_t splitSpan(GAction& action, bool query, double start, double length, const char* title);

    uint32_t editFlags_ = 0;
};

// MEditContextOwner, the ordered list of edit contexts an editor view edits through: the first is the
// current context; it finds the context of an event, walks all events and hands out accessors.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/base/fref.h"

class CmContainer;
class CmObject;
class GAction;
class GSelection;
class MAccessor;
class MEditCandidateList;
class MEditorConstructor;
class MMacroCommand;
class MTransferMatrix;
class MContext;
class MEvent;
class MEventEditMethods;
class UView;

// An interface embedded in the views that implement it (not a CmObject); holds one reference to each
// of its contexts. Main thread.
class MEditContextOwner {
public:
    // Called for each event with its context; false ends the walk.
    using EventVisitor = std::function<bool(MEvent* event, MContext* context)>;

    explicit MEditContextOwner(MContext* initial = nullptr);
    // Every context of the container, in its order.
    explicit MEditContextOwner(const CmContainer& contexts);
    MEditContextOwner(const MEditContextOwner& other) = default;
    MEditContextOwner& operator=(const MEditContextOwner& other) = default;
    virtual ~MEditContextOwner();

    // Appends the context (retained), without checking whether it is already listed.
    virtual bool addContext(MContext* context);
    // Unlinks that very context and releases it; false when it was not listed.
    virtual bool removeContext(MContext* context);
    // Moves a listed context to the front and makes it current: the old current edit context is
    // deactivated, the new one activated. A context not listed is activated but not added.
    virtual bool setContext(MContext* context);
    virtual MContext* findContextFor(MEvent* event);
    // An accessor over the context's node (null: the current context); the caller releases it.
    virtual MAccessor* createAccessor(int32_t filter, MContext* context);
    virtual void prepareAccessor(MAccessor* accessor, MContext* context);
    virtual MEventEditMethods* getContextObjectFor(MEvent* event);
    virtual UView* getView() = 0;
    // Visits the events of every node once, paired with the first context that shows the node.
    virtual bool forEachEvent(const EventVisitor& visit);
    virtual bool reservedFlag() const { return false; }

    MContext* getContext() const { return getContextAt(0); }
    int32_t countContexts() const { return int32_t(contexts_.size()); }
    MContext* getContextAt(int32_t index) const;
    // The root event of the current context (the project's root), not the context's own event.
    MEvent* getEvent() const;
    // The events of every context, with their contexts.
    bool collectAllEvents(std::vector<std::pair<MEvent*, MContext*>>& into);

    // Transfer through the clipboard (meditcontextownertransfer.cpp). Options of pasteTransferMatrix:
    static constexpr uint32_t kPasteInsertTime = 0x1;   // open a gap of the matrix length first
    static constexpr uint32_t kPasteShared = 0x2;       // copies share the data of what they copy
    static constexpr uint32_t kPasteSnapAligned = 0x4;  // the first snap point lands on the time
    static constexpr uint32_t kPasteKeepNumbers = 0x8;  // copies keep their event numbers
    static constexpr uint32_t kPasteSelect = 0x20;      // the inserted events are selected
    static constexpr uint32_t kPasteLowestValue = 0x40; // place by the lowest value, not the highest

    // Each event of the container that has a context here, with it; true when any was added.
    bool collectCandidates(MEditCandidateList& candidates, const CmContainer& events);
    // Clones of the selection's events grouped into one transfer track per context, starts relative
    // to the matrix start; a range selection gives its span and cuts the clones to it. With the lock
    // test, position-locked events stay out; without it, events that may not be copied. Null when
    // nothing was taken; one reference for the caller.
    MTransferMatrix* createTransferMatrix(GSelection* selection, bool lockTest);
    MTransferMatrix* copySelectionToMatrix(GSelection* selection) { return createTransferMatrix(selection, false); }
    // The first event of the first clipboard matrix that holds one; not counted.
    static MEvent* getClipboardFirstItem();
    // "Paste" and "Paste Time" of the clipboard's matrices and objects at the time (seconds), as one
    // undo step of the action; a range selection takes the paste and then covers it. 1 or -1.
    int32_t pasteClipboard(GSelection* selection, double seconds, GAction* action, bool pasteTime, bool query,
                           bool keepPositions, MContext* target);
    // Gathers into the macro the insertion of fresh copies of the matrix's content at the time
    // (seconds); vertical: the value the highest (or lowest) copy lands on, negative for none. The
    // time actually used goes to outStart. False when something could not be placed or copied.
    bool pasteTransferMatrix(MTransferMatrix& matrix, double seconds, MMacroCommand* macro, int32_t vertical,
                             uint32_t options, double* outStart, MContext* target);
    // The largest vertical value of the owner's value axis; negative without a bound.
    virtual int32_t getMaxVerticalValue() { return -1; }

    // The view commands on the contexts (meditcontextowneroperations.cpp): 1 done or possible, 0
    // nothing to do, -1 not possible; with query set nothing changes.
    // "Open": editors for the action's "Object", the selection or the current contexts.
    int32_t openEditorFor(GAction& action, bool query, MEditorConstructor* constructor);
    // "Insert EditLanes": the selected events become lanes of the first open part editor.
    int32_t insertEditLanes(GAction& action, bool query);
    static constexpr int32_t kMute = 0;
    static constexpr int32_t kUnmute = 1;
    static constexpr int32_t kToggleMute = 2;
    // Mutes, unmutes or toggles the action's "Object", its "Objects", "All" or the selection.
    int32_t muteEvents(GAction& action, int32_t mode, bool query);
    // Gives the selected events the colour "ColorIndex", as one undo step.
    int32_t colorizeEvents(GAction& action, bool query);

private:
    std::vector<FRef<MContext>> contexts_;
};

// MEditUnitController, the unit of one edited group of objects in an editor window: its contexts,
// kept in step with its views and the window's controller, following replaced and removed objects;
// its time range, selection range and the names for the window title.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mcontext.h" // the copy of the contexts needs the whole class
#include "frame/base/fref.h"
#include "timeedit/editors/meditorconstructor.h"
#include "timeedit/editors/peditunitcontroller.h"

class CmCString;
class MEditContextOwner;
class MEvent;
class MTimeView;

// Reference counted like every unit; owned by its editor controller. Holds one reference to each
// of its own contexts (also when built empty: the views and the controller hold theirs apart).
// Main thread.
class MEditUnitController : public PEditUnitController {
    OX_CLASS(MEditUnitController, PEditUnitController)
public:
    MEditUnitController() = default;
    explicit MEditUnitController(MContext* context);
    explicit MEditUnitController(const MContextList& contexts);
    ~MEditUnitController() override;

    // "Before Close": the views go with the window's view tree, so the unit lets go of them.
    int32_t handleMessage(FMessage& message) override;
    bool getRangeStart(TTime& out) override;
    bool getRangeEnd(TTime& out) override;
    // The lane header with the part's name and its solo and mute switches.
    UView* createLaneControlView(const URect& rect) override;

    // The contexts the unit edits: its focus view's when that is a time view, else its own.
    MContextList getContexts() const;
    MContext* getContextAt(int32_t index) const;
    int32_t countOwnContexts() const { return int32_t(contexts_.size()); }
    // The root event of the window (the project's root).
    MEvent* getEditedEvent() const;
    // The unit, its time views and the controller list the context; each takes a reference.
    virtual bool addContext(MContext* context);
    virtual bool removeContext(MContext* context);
    // Follows the edited objects after the root reported changes: contexts of removed objects go,
    // objects that replaced them come. True only when the window is closing (nothing is left).
    virtual bool updateContexts();
    bool applyContextChanges(const MContextList& removed, const std::vector<FRef<MContext>>& added);
    // Follows the selection of another view (linked editors): its events of exactly the class,
    // at most `maximum` new ones (below 1: no limit).
    bool syncWithSelection(MEditContextOwner& owner, const char* className, int32_t maximum);

    bool getSelectionRange(TTime& start, TTime& end);
    // The edited objects' names for a title: "First (Second, Third)", at most five then " ...".
    void appendEventNames(CmCString& out) const;
    void refreshViews();

protected:
    // The unit's views that are time views.
    std::vector<MTimeView*> timeViews() const;

private:
    std::vector<FRef<MContext>> contexts_;
};

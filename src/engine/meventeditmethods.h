// MEventEditMethods: the operations editors and project actions call to place, copy, remove and
// mute events of one kind and to apply range edits (insert silence, split) to a node's events.
#pragma once

#include <cstdint>
#include <vector>

class CmObject;
class GAction;
class MAccessor;
class MCommandBuilder;
class MContext;
class MDataNode;
class MEvent;
class MRoot;
class MTransferTrack;

// One static default instance serves every event class without methods of its own; event kinds
// derive and replace single operations. Stateless; main thread.
class MEventEditMethods {
public:
    virtual ~MEventEditMethods() = default;

    static MEventEditMethods& getDefault();

    virtual bool acceptsObject(CmObject* object);
    // Places an event at the seconds through the context; the event, or null for other objects.
    virtual MEvent* moveTo(MContext* context, CmObject* object, double seconds);
    // Copies every event with the mode (one reference each in the output). The first event that
    // gives no copy ends it: the copies made so far are released, the output emptied, false.
    virtual bool copyEvents(MRoot* root, const std::vector<MEvent*>& events, std::vector<MEvent*>& output,
                            int32_t mode);
    virtual MEvent* createEvent(MContext* context, int32_t kind);
    // An action of the event kind's own: 1 done, -1 failed, 0 not handled (the default).
    virtual int32_t handleAction(MContext* context, GAction* action, bool flag);
    virtual bool removeEvent(MCommandBuilder& builder, MContext* context, MEvent* event);
    // Mutes at once, outside the undo history.
    virtual bool setMuted(MContext* context, MEvent* event, bool muted);
    // Splits what contains the point and moves what starts at or after it later by the length.
    // The accessor (taken over and released; null: one of the context's node) delivers the events.
    virtual bool insertSilence(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                               bool keepLocal, MAccessor* accessor);
    // Removes the time from the node: what lies inside goes, what crosses an edge is cut, what
    // follows moves earlier by the length.
    virtual bool deleteTime(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                            bool keepLocal, MAccessor* accessor);
    // Splits at the start and the end of the range what crosses them.
    virtual bool splitRange(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                            bool selectedOnly, MAccessor* accessor);
    // Removes what lies in the range and cuts what crosses its edges, leaving a gap (closed when
    // the builder shuffles). With force, only position-locked events are spared.
    virtual bool deleteRange(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                             MAccessor* accessor, bool force);
    // Cuts what crosses the range's edges back to the range; what lies inside stays.
    virtual bool cropRange(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                           MAccessor* accessor);
    // Copies of what lies in the range, cut to it and placed relative to its start, in a new
    // transfer row for the context (the row index is the transfer argument). Mode 0 takes only
    // duplicable events and clears the copies' position lock; other modes take every event that is
    // not position-locked. Null when nothing was taken or copying failed.
    virtual MTransferTrack* copyRange(MContext* context, double from, double length, int32_t transferArgument,
                                      int32_t mode);
    virtual bool replaceContent(MContext* context, MEvent* event, CmObject* object);
    virtual bool sizeStretched(MEvent* event, MContext* context, MCommandBuilder& builder, double size, int32_t mode);
    virtual bool removeInRange(MCommandBuilder& builder, MContext* context, MAccessor* accessor, double from,
                               double to);
    virtual bool canEnter(const MEvent* event);
    // The "Delete Overlaps" preference the event editors attach at start-up; false until then.
    virtual bool deleteOverlaps();
    static void attachDeleteOverlaps(const bool* value);

protected:
    // What the range edits of every event kind start from: the given accessor, or a read accessor
    // of the context's node; null without either. The caller owns the reference.
    static MAccessor* accessorFor(MContext* context, MAccessor* given);
    // Moves the event inside the node to the start, keeping its priority and vertical place.
    static void addMove(MCommandBuilder& builder, MEvent* event, MDataNode* node, double start);
    // Tick positions closer than this count as the same in the time tracks' range edits.
    static constexpr double kSameTick = 0.0001;
    static bool isSameTick(double a, double b);
};

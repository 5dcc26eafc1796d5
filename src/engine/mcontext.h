// MContext: the time context of an event: where the content of the event begins and ends in global
// time and in which domain the events inside its node keep their starts; converts their start,
// length, offset and end between that domain, seconds and musical time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mevent.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

class MDataNode;
class MEvent;
class MEventEditMethods;
class MPartEvent;
class MRoot;
class MTrack;
class MTrackEvent;

// Reference-counted (the creator holds the first reference); made for one purpose (an editor, a
// play pass, a command) and released by its holders. Counts only its event; must not outlive its
// root. Takes no lock: callers hold whatever protects the events they read through it.
class MContext : public FShared {
    OX_CLASS(MContext, FShared)
public:
    MContext() = default;
    // The root context: the root's node, seconds, origin and end from the root's start and length.
    explicit MContext(MRoot* root);
    // A root context over an explicitly given node, whose domain it adopts.
    MContext(MRoot* root, MDataNode* node);
    // The child context of an event inside the parent's node.
    MContext(const MContext* parent, MEvent* event);
    MContext(const MContext& other);
    MContext& operator=(const MContext&) = delete;
    ~MContext() override;

    // The context of a node's owning event, built down from the root (one reference for the
    // caller); null when the node has no user or the chain to the root breaks.
    static MContext* createForNode(MDataNode* node);

    virtual void setOrigin(const TTime& origin);
    virtual const TTime& getOrigin() const { return origin_; }
    virtual void setEnd(const TTime& end);
    virtual const TTime& getEnd() const { return end_; }
    // Origin and end keep their global positions.
    virtual void setDomain(const TTimeDomain& domain);
    virtual const TTimeDomain& getDomain() const { return domain_; }
    virtual void setActive(bool active, bool second);
    // Binds the context to an event (and a node, or the event's node); always true.
    virtual bool setup(const MContext* parent, MEvent* event, MDataNode* node);

    // Single values.
    double toGlobal(double local) const;
    double toLocal(double global) const;
    double toSeconds(double local) const;
    double fromSeconds(double seconds) const;
    void localValueToGlobal(double local, TTime& global) const;
    void localToGlobal(const TTime& local, TTime& global) const;
    void globalToLocal(const TTime& global, TTime& local) const;
    void convertLocal(const TTime& from, TTime& to) const;
    double secondsToMusical(double seconds) const;
    double musicalToSeconds(double musical) const;

    // Values of an event inside the node.
    double getStartSeconds(const MEvent* event) const;
    void setStartSeconds(MEvent* event, double seconds) const;
    double startFromSeconds(const MEvent* event, double seconds) const;
    double getLengthSeconds(const MEvent* event) const;
    void setLengthSeconds(MEvent* event, double seconds) const;
    double lengthToSeconds(const MEvent* event, double length) const;
    double lengthFromSeconds(const MEvent* event, double seconds) const;
    double getLengthLocal(const MEvent* event) const;
    double lengthToLocal(const MEvent* event, double length) const;
    double getOffsetSeconds(const MEvent* event) const;
    void setOffsetSeconds(MEvent* event, double seconds) const;
    double offsetFromSeconds(const MEvent* event, double seconds) const;
    double getEndSeconds(const MEvent* event) const;
    void setEndSeconds(MEvent* event, double seconds) const;
    double getEndLocal(const MEvent* event) const;
    double getContentStartSeconds(const MEvent* event) const;
    double eventTimeToSeconds(const MEvent* event, double time) const;
    double secondsToEventTime(const MEvent* event, double seconds) const;
    double contentTimeToSeconds(const MEvent* event, double time) const;
    double secondsToContentTime(const MEvent* event, double seconds) const;
    double timeBeforeEndToSeconds(const MEvent* event, double time) const;
    double secondsToTimeBeforeEnd(const MEvent* event, double seconds) const;
    // The domain of the event's own content: its node's, or the context's without a node.
    const TTimeDomain& getEventDomain(const MEvent* event) const;

    // Edits of an event's edges.
    void cropStartSeconds(MEvent* event, double delta) const;
    void cropStartLocal(MEvent* event, double delta) const;
    void cropStartToSeconds(MEvent* event, double seconds) const;
    void trimEndSeconds(MEvent* event, double delta) const;

    // Shortcuts to the edit methods of the context's event (mcontextedit.cpp); false or null when
    // the event has none.
    MEventEditMethods* getEditMethods() const;
    bool acceptsObject(CmObject* object) const;
    MEvent* moveTo(CmObject* object, double seconds);
    MEvent* createEvent(int32_t kind);
    bool copyEvents(const std::vector<MEvent*>& events, std::vector<MEvent*>& output, int32_t mode) const;

    bool overlapAtLeast(const MEvent* a, const MEvent* b, double minimum) const;
    void extendNodeToEventEnd(const MEvent* event, bool mark) const;

    MRoot* getRoot() const { return root_; }
    MEvent* getEvent() const { return event_.get(); }
    MDataNode* getNode() const { return node_; }
    MTrackEvent* getTrackEvent() const { return trackEvent_; }
    MTrack* getTrack() const { return track_; }
    MDataNode* getTrackNode() const { return trackNode_; }
    MPartEvent* getPart() const { return part_; }
    const TTime& getDelay() const { return delay_; }

private:
    void copyChain(const MContext& other);
    // A position of the event in seconds expressed in its event domain.
    double inDomain(const TTimeDomain& domain, double seconds) const;

    MRoot* root_ = nullptr;             // not counted
    FRef<MEvent> event_;
    MDataNode* node_ = nullptr;         // not counted
    MTrackEvent* trackEvent_ = nullptr; // not counted
    MTrack* track_ = nullptr;           // not counted
    MDataNode* trackNode_ = nullptr;    // not counted
    MPartEvent* part_ = nullptr;        // not counted
    TTimeDomain domain_;
    TTime origin_;
    TTime end_;
    TTime delay_;
};

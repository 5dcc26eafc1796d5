// The events of a marker track: position markers (MMarkerEvent), the two locators (MCycleEvent) and
// range markers (MRangeMarkerEvent, the "Cycle Markers" of the user interface).
#pragma once

#include <cstdint>

#include "engine/mevent.h"
#include "frame/base/cmcstring.h"
#include "transport/ttimedomain.h"

// Shared like every event; held by the list node of a project's marker track and changed on the main
// thread. A named and numbered point in the track's domain; it has no length.
class MMarkerEvent : public MEvent {
    OX_CLASS(MMarkerEvent, MEvent)
public:
    // At 0, no name, id 0.
    MMarkerEvent();
    MMarkerEvent(const MMarkerEvent& other);

    // Name, id, then the event part.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The event attributes, then "Name" and "ID".
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.0; }
    // The marker's own name, not a node's; the empty text when it has none.
    int32_t setName(const char* name) override;
    const char* getName() const override { return name_.getText(); }
    bool isPointEvent() const override { return true; }

    virtual void setId(int32_t id) { id_ = id; }
    int32_t getId() const { return id_; }

protected:
    // The flags every marker carries after construction and after reading.
    virtual void setMarkerFlags();

    double start_ = 0.0;
    CmCString name_;
    int32_t id_ = 0;
};

// One of the two locators of a project (id 1 left, any other right). Owned by the marker track's
// node like any marker, main thread. While attached (its project is the transport's) it mirrors the
// transport device's locator; otherwise it keeps its own start, so each project keeps its locators.
class MCycleEvent : public MMarkerEvent {
    OX_CLASS(MCycleEvent, MMarkerEvent)
public:
    // Not attached, domain seconds (reading).
    MCycleEvent();
    // The locator of the id, named after it, starting where the transport's locator stands.
    MCycleEvent(int32_t id, const TTimeDomain& domain);
    // Same start, name, id and domain; not attached.
    MCycleEvent(const MCycleEvent& other);

    // Reading names the locator again in the current language.
    bool readFrom(FArchive& archive) override;
    // While attached, refreshed from the transport first.
    double getStart() const override;
    // While attached, also moves the transport's locator when it differs.
    void setStart(double start) override;
    int32_t activate(MDataNode* source) override;
    int32_t deactivate(MDataNode* source) override;
    bool isActive() const override { return attached_; }
    const TTimeDomain& getDomain() const override { return domain_; }
    void setDomain(const TTimeDomain& domain) override { domain_ = domain; }
    // A locator keeps its name and number.
    int32_t setName(const char*) override { return 0; }
    void setId(int32_t) override {}

    bool isLeft() const { return id_ == 1; }

private:
    void nameFromId();

    bool attached_ = false;
    TTimeDomain domain_;
};

// A named, numbered span; main thread, held like any marker. Its length can be edited.
class MRangeMarkerEvent : public MMarkerEvent {
    OX_CLASS(MRangeMarkerEvent, MMarkerEvent)
public:
    MRangeMarkerEvent() { setFlag(kSizeFixed, false); }
    MRangeMarkerEvent(const MRangeMarkerEvent& other);

    bool readFrom(FArchive& archive) override;
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    bool isPointEvent() const override { return false; }

protected:
    void setMarkerFlags() override;

private:
    double length_ = 0.0;
};

// Small events, a node and a context holding them, and an event viewer that lays events out on a
// time scale (100 pixels per second) and in value rows 10 pixels high, for the editor view tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "frame/base/fref.h"
#include "timeedit/editors/meventviewer.h"
#include "timeedit/editors/ptimescale.h"

// A leaf event with a start, length and value in seconds; with a node it stands for a part.
class NoteEvent : public MEvent {
    OX_CLASS(NoteEvent, MEvent)
public:
    explicit NoteEvent(double start = 0.0, double length = 1.0, int32_t value = 0, bool point = false)
        : start_(start), length_(length), value_(value), point_(point)
    {
    }
    NoteEvent(const NoteEvent& other);
    ~NoteEvent() override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return point_ ? 0.0 : length_; }
    int32_t getVerticalValue() const override { return value_; }
    void setVerticalValue(int32_t value) override { value_ = value; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    bool isPointEvent() const override { return point_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    bool setNode(MDataNode* node) override;
    MDataNode* getNode() const override { return node_; }

private:
    double start_;
    double length_;
    int32_t value_;
    int32_t priority_ = 0;
    bool point_;
    MDataNode* parent_ = nullptr;
    MDataNode* node_ = nullptr; // counted
};

// Inserts the events into the node (which keeps them) and answers them in the given order.
std::vector<NoteEvent*> fillNode(MListNode& node, std::initializer_list<NoteEvent*> events);

// Events at x = 100 * seconds, rows of 10 pixels by value, or the whole height for value -1.
class GridViewer : public MEventViewer {
    OX_CLASS(GridViewer, MEventViewer)
public:
    GridViewer() = default;
    GridViewer(const URect& rect, MContext* context);
    GridViewer(const GridViewer& other) = default;

    bool getEventRect(MEvent* event, MContext* context, URect& out) override;
    bool yToValue(int32_t y, int32_t& value) override;
    bool valueToY(int32_t value, int32_t& y) override;
    int32_t getMaxValue() override { return 127; }
};

// A node with events, a root context over it and a viewer of 800 x 400 pixels.
struct EventViewFixture {
    EventViewFixture();
    ~EventViewFixture();
    EventViewFixture(const EventViewFixture&) = delete;
    EventViewFixture& operator=(const EventViewFixture&) = delete;

    FRef<MListNode> node;
    FRef<MContext> context;
    FRef<PTimeScale> scale;
    GridViewer* viewer; // counted
};

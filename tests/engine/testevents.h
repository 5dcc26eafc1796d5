// Small concrete events for the engine tests: a leaf event and an event with content.
#pragma once

#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/cmobjectpredicate.h"

// A leaf event that keeps its times, priority and parent node.
class TestEvent : public MEvent {
    OX_CLASS(TestEvent, MEvent)
public:
    explicit TestEvent(double start = 0.0, double length = 1.0, int32_t priority = 0)
        : start_(start), length_(length), priority_(priority)
    {
    }
    TestEvent(const TestEvent& other);
    ~TestEvent() override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    void setOffset(double offset) override { offset_ = offset; }
    double getOffset() const override { return offset_; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    bool setNode(MDataNode* node) override;
    // The event's fields, then its priority.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    MDataNode* getNode() const override { return node_; }

private:
    double start_;
    double length_;
    double offset_ = 0.0;
    int32_t priority_;
    MDataNode* parent_ = nullptr;
    MDataNode* node_ = nullptr; // counted
};

// Accepts events whose start is a whole even number.
class EvenStarts : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override;
};

// Counts the changes a node announces and remembers the range it had then.
class ChangeCounter : public CmObject {
public:
    explicit ChangeCounter(CmObject* sender);
    ~ChangeCounter() override;
    void update(CmObject* sender, int32_t code) override;

    int32_t count = 0;
    CmObject* sender_;
};

// A small project for the command tests: a root with two lanes of editable events, and a text
// picture of everything a command may change, to compare the model before and after.
#pragma once

#include <string>
#include <vector>

#include "engine/mevent.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"

// A leaf event with every value the commands change; counts the instances alive. With content, it
// has a list node of its own that holds its name.
class EditEvent : public MEvent {
    OX_CLASS(EditEvent, MEvent)
public:
    explicit EditEvent(double start = 0.0, double length = 1.0, const char* name = nullptr);
    EditEvent(const EditEvent& other);
    ~EditEvent() override;

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    void setOffset(double offset) override { offset_ = offset; }
    double getOffset() const override { return offset_; }
    int32_t getPriority() const override { return priority_; }
    void setPriority(int32_t priority) override { priority_ = priority; }
    int32_t getVerticalValue() const override { return vertical_; }
    void setVerticalValue(int32_t value) override { vertical_ = value; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    MDataNode* getNode() const override { return node_; }

    static int alive;

private:
    double start_;
    double length_;
    double offset_ = 0.0;
    int32_t priority_ = 0;
    int32_t vertical_ = 60;
    MDataNode* parent_ = nullptr;
    MListNode* node_ = nullptr; // counted
};

// One root with lanes "A" and "B" (list nodes); A holds four events at 0, 2, 4 and 6. Main
// thread; the root owns the lanes through its node and its own references.
class EditModel {
public:
    EditModel();
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;
    ~EditModel();

    // A new event, not yet in any lane (the caller hands the reference on).
    EditEvent* make(double start, double length = 1.0, const char* name = nullptr);
    // Every event of both lanes in order with all its values.
    std::string picture() const;
    int32_t undoCount() const;
    void undo();
    void redo();

    MRoot* root;
    MListNode* laneA; // the root's node
    MListNode* laneB; // counted here
    std::vector<EditEvent*> events; // of lane A at the start, borrowed
};

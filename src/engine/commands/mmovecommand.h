// MMoveInsideCommand, MMoveCommand and MSimpleMoveCommand: an event moved to another start inside
// its node, or from one node into another.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread; holds no references to its event and node. Swaps the
// held start, priority and vertical value with the event's on every do and undo, so successive
// drags of one event unite and still undo to where the first began.
class MMoveInsideCommand : public MCommand {
    OX_CLASS(MMoveInsideCommand, MCommand)
public:
    static constexpr int32_t kKeepVertical = -1;

    explicit MMoveInsideCommand(MEvent* event = nullptr, MDataNode* node = nullptr, double start = 0.0,
                                int32_t priority = 0, int32_t verticalValue = kKeepVertical)
        : event_(event), node_(node), start_(start), verticalValue_(verticalValue), priority_(priority)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    bool canUnite(MCommand* next) override;

    double getStartValue() const { return start_; }
    int32_t getPriorityValue() const { return priority_; }
    int32_t getVerticalValue() const { return verticalValue_; }

private:
    MEvent* event_;
    MDataNode* node_;
    double start_;
    int32_t verticalValue_;
    int32_t priority_;
};

// Reference-counted command, main thread; moves the event from the source node into the target
// node with a new start and priority, and back on undo. Never unites.
class MMoveCommand : public MCommand {
    OX_CLASS(MMoveCommand, MCommand)
public:
    explicit MMoveCommand(MEvent* event = nullptr, MDataNode* sourceNode = nullptr, MDataNode* targetNode = nullptr,
                          double start = 0.0, int32_t priority = 0)
        : event_(event), sourceNode_(sourceNode), targetNode_(targetNode), start_(start), priority_(priority)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

private:
    // Out of one node, into the other, swapping start and priority; false when it moved nothing.
    bool move(MDataNode* from, MDataNode* to);

    MEvent* event_;
    MDataNode* sourceNode_;
    MDataNode* targetNode_;
    double start_;
    int32_t priority_;
};

// Reference-counted command, main thread; swaps the event's start with the held one.
class MSimpleMoveCommand : public MCommand {
    OX_CLASS(MSimpleMoveCommand, MCommand)
public:
    explicit MSimpleMoveCommand(MEvent* event = nullptr, MDataNode* node = nullptr, double start = 0.0)
        : event_(event), node_(node), start_(start)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    bool canUnite(MCommand* next) override;

    double getStartValue() const { return start_; }

private:
    MEvent* event_;
    MDataNode* node_;
    double start_;
};

// MSizeCommand and its family: start, length and offset of an event changed together or one at a
// time (size or move of the start or of the end, offset only, length only).
#pragma once

#include "engine/commands/mcommand.h"

class MContext;
class MDataNode;
class MEvent;

// Reference-counted command, main thread; holds no references to its event and node. Swaps the
// values whose bits are set with the event's on every do and undo.
class MSizeCommand : public MCommand {
    OX_CLASS(MSizeCommand, MCommand)
public:
    enum SizeFlags : uint16_t { kStart = 0x8, kLength = 0x10, kOffset = 0x20 };

    explicit MSizeCommand(MEvent* event = nullptr, MDataNode* node = nullptr, double start = 0.0,
                          double length = 0.0, double offset = 0.0);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    // Same event, same node and the same three bits.
    bool canUnite(MCommand* next) override;

    double getStartValue() const { return start_; }
    double getLengthValue() const { return length_; }
    double getOffsetValue() const { return offset_; }
    MEvent* getEvent() const { return event_; }
    MDataNode* getNode() const { return node_; }

protected:
    bool changesNothing() const;

    double start_;
    double length_;
    double offset_;
    MEvent* event_;
    MDataNode* node_;
};

// A new start that keeps the end and the content in place.
class MSizeStartCommand : public MSizeCommand {
    OX_CLASS(MSizeStartCommand, MSizeCommand)
public:
    MSizeStartCommand() : MSizeStartCommand(nullptr, nullptr, 0.0) {}
    MSizeStartCommand(MEvent* event, const MContext* context, double start);
};

// A new start that keeps the end; the content moves with the start.
class MMoveStartCommand : public MSizeStartCommand {
    OX_CLASS(MMoveStartCommand, MSizeStartCommand)
public:
    MMoveStartCommand() : MMoveStartCommand(nullptr, nullptr, 0.0) {}
    MMoveStartCommand(MEvent* event, const MContext* context, double start);
};

// A new end (in the context's domain); only the length changes. With a start in seconds the length
// is measured from there, for a caller that moves the start in the same edit.
class MSizeEndCommand : public MSizeCommand {
    OX_CLASS(MSizeEndCommand, MSizeCommand)
public:
    MSizeEndCommand() : MSizeEndCommand(nullptr, nullptr, 0.0, nullptr) {}
    MSizeEndCommand(MEvent* event, const MContext* context, double end, const double* startSeconds);
};

// A new end; the content moves with the end. Not seen as a size-end command by type name.
class MMoveEndCommand : public MSizeEndCommand {
    OX_CLASS(MMoveEndCommand, MSizeEndCommand)
public:
    MMoveEndCommand() : MMoveEndCommand(nullptr, nullptr, 0.0) {}
    MMoveEndCommand(MEvent* event, const MContext* context, double end);

    bool isOfType(const char* className) const override;
};

class MOffsetCommand : public MSizeCommand {
    OX_CLASS(MOffsetCommand, MSizeCommand)
public:
    MOffsetCommand() : MOffsetCommand(nullptr, nullptr, 0.0) {}
    MOffsetCommand(MEvent* event, MDataNode* node, double offset);
};

class MLengthCommand : public MSizeCommand {
    OX_CLASS(MLengthCommand, MSizeCommand)
public:
    MLengthCommand() : MLengthCommand(nullptr, nullptr, 0.0) {}
    MLengthCommand(MEvent* event, MDataNode* node, double length);
};

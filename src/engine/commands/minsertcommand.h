// MInsertCommand and MRemoveCommand: an event put into or taken out of a data node.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread. Holds no reference of its own to the node; owns the
// event's reference exactly while the event lies outside the model (not done or undone), and
// releases it then on destruction while flag 0x1 is set.
class MInsertCommand : public MCommand {
    OX_CLASS(MInsertCommand, MCommand)
public:
    enum InsertFlags : uint16_t { kNoHooks = 0x8, kMakeUniqueName = 0x10 };

    explicit MInsertCommand(MEvent* event = nullptr, MDataNode* node = nullptr) : event_(event), node_(node) {}
    // Takes its own reference to an event it would release, so each copy releases its own.
    MInsertCommand(const MInsertCommand& other);
    ~MInsertCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    MEvent* getEvent() const { return event_; }
    MDataNode* getNode() const { return node_; }

private:
    bool ownsEvent() const;

    MEvent* event_;
    MDataNode* node_;
};

// Reference-counted command, main thread. Owns the event's reference while it is done (the event
// lies outside the model then).
class MRemoveCommand : public MCommand {
    OX_CLASS(MRemoveCommand, MCommand)
public:
    enum RemoveFlags : uint16_t { kNoHooks = 0x8 };

    explicit MRemoveCommand(MEvent* event = nullptr, MDataNode* node = nullptr) : event_(event), node_(node) {}
    MRemoveCommand(const MRemoveCommand& other);
    ~MRemoveCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    MEvent* getEvent() const { return event_; }
    MDataNode* getNode() const { return node_; }

private:
    bool ownsEvent() const;

    MEvent* event_;
    MDataNode* node_;
};

// MMuteCommand and MEditLockCommand: an event's mute state and its three edit locks.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread; holds no references to its event and node. Swaps the
// held mute state with the event's under a write accessor of the node.
class MMuteCommand : public MCommand {
    OX_CLASS(MMuteCommand, MCommand)
public:
    explicit MMuteCommand(MEvent* event = nullptr, MDataNode* node = nullptr, bool muted = false)
        : event_(event), node_(node), muted_(muted)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    bool getValue() const { return muted_; }

private:
    MEvent* event_;
    MDataNode* node_;
    bool muted_; // the state the next do applies
};

// Reference-counted command, main thread; swaps the held lock set with the event's.
class MEditLockCommand : public MCommand {
    OX_CLASS(MEditLockCommand, MCommand)
public:
    enum Locks : uint16_t { kPosition = 0x1, kSize = 0x2, kOthers = 0x4 };

    explicit MEditLockCommand(MEvent* event = nullptr, MDataNode* node = nullptr, uint16_t locks = 0)
        : event_(event), node_(node), locks_(locks)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    // The event's locks as a lock set.
    static uint16_t getLocks(const MEvent* event);
    uint16_t getValue() const { return locks_; }

private:
    MEvent* event_;
    MDataNode* node_;
    uint16_t locks_;
};

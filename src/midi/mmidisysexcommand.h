// MMidiSysexCommand: the bytes of a SysEx event exchanged for another block.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MMidiSysex;
class PSysexChunk;

// Reference counted like every command; holds one reference to its block (none is allowed), none
// to its event and node. Main thread. Never unites: each change of bytes is a step of its own.
class MMidiSysexCommand : public MCommand {
    OX_CLASS(MMidiSysexCommand, MCommand)
public:
    // Takes over the caller's reference to the block.
    explicit MMidiSysexCommand(MMidiSysex* event = nullptr, MDataNode* node = nullptr, PSysexChunk* chunk = nullptr)
        : event_(event), node_(node), chunk_(chunk)
    {
    }
    MMidiSysexCommand(const MMidiSysexCommand& other);
    ~MMidiSysexCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    PSysexChunk* getChunk() const { return chunk_; }

private:
    MMidiSysex* event_;
    MDataNode* node_;
    PSysexChunk* chunk_; // counted
};

// MSmfBufferCommand and MSmfTypeCommand: a meta event's data bytes, or its kind with its bytes,
// exchanged for those the command holds.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/commands/mcommand.h"

class MDataNode;
class MSmfEvent;

// Reference counted like every command; owns its bytes, holds no references to its event and node.
// Main thread. Never unites.
class MSmfBufferCommand : public MCommand {
    OX_CLASS(MSmfBufferCommand, MCommand)
public:
    // Copies the bytes.
    explicit MSmfBufferCommand(MSmfEvent* event = nullptr, MDataNode* node = nullptr, const uint8_t* bytes = nullptr,
                               int32_t length = 0);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

protected:
    // The event's bytes into the command, the command's into the event (when it holds any, or
    // always with replaceEmpty).
    void exchangeBytes(bool replaceEmpty);
    void announce();

    MSmfEvent* event_;
    MDataNode* node_;
    std::vector<uint8_t> bytes_;
};

// A command made without bytes changes only the kind on its first perform, and from then on
// carries the event's bytes along.
class MSmfTypeCommand : public MSmfBufferCommand {
    OX_CLASS(MSmfTypeCommand, MSmfBufferCommand)
public:
    explicit MSmfTypeCommand(MSmfEvent* event = nullptr, MDataNode* node = nullptr, const uint8_t* bytes = nullptr,
                             int32_t length = 0, uint8_t kind = 0);

    void doIt() override;

private:
    uint8_t kind_;
};

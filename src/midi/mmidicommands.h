// The undoable changes of one value of a MIDI event or part: pitch, channel, each data byte, the
// lane value and a part's transpose. Each holds the value the next perform writes and, after it,
// the one it replaced, so that do, undo and redo are the same exchange.
#pragma once

#include <cstdint>

#include "engine/commands/mcommand.h"
#include "engine/commands/mprioritycommand.h"

class MDataNode;
class MMidiEvent;
class MMidiPartEvent;

// Reference counted like every command; holds no references to its target and node, which outlive
// it in the history. Main thread. Changes of one target in a row unite into one history step.
template <class Target, class Field>
class MMidiExchangeCommand : public MCommand {
public:
    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }
    bool canUnite(MCommand* next) override;

    int32_t getValue() const { return value_; }

    // Without a target: the form the class registry makes.
    explicit MMidiExchangeCommand(Target* target = nullptr, MDataNode* node = nullptr, int32_t value = 0)
        : target_(target), node_(node), value_(value)
    {
    }

private:
    Target* target_;
    MDataNode* node_;
    int32_t value_;
};

// How each command reads and writes its field.
namespace mmidifield {
struct Channel {
    static int32_t get(const MMidiEvent& event);
    static void set(MMidiEvent& event, int32_t value);
};
struct Data1 {
    static int32_t get(const MMidiEvent& event);
    static void set(MMidiEvent& event, int32_t value);
};
struct Data2 {
    static int32_t get(const MMidiEvent& event);
    static void set(MMidiEvent& event, int32_t value);
};
struct Data3 {
    static int32_t get(const MMidiEvent& event);
    static void set(MMidiEvent& event, int32_t value);
};
struct Value {
    static int32_t get(const MMidiEvent& event);
    static void set(MMidiEvent& event, int32_t value);
};
struct Transpose {
    static int32_t get(const MMidiPartEvent& part);
    static void set(MMidiPartEvent& part, int32_t value);
};
} // namespace mmidifield

// A note's key (the vertical value).
class MMidiPitchCommand : public MVerticalCommand {
    OX_CLASS(MMidiPitchCommand, MVerticalCommand)
public:
    using MVerticalCommand::MVerticalCommand;
};

// A channel outside 0..15 is ignored by the event; the command then holds the unchanged one.
class MMidiChannelCommand : public MMidiExchangeCommand<MMidiEvent, mmidifield::Channel> {
    OX_CLASS(MMidiChannelCommand, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

class MMidiData1Command : public MMidiExchangeCommand<MMidiEvent, mmidifield::Data1> {
    OX_CLASS(MMidiData1Command, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

class MMidiData2Command : public MMidiExchangeCommand<MMidiEvent, mmidifield::Data2> {
    OX_CLASS(MMidiData2Command, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

class MMidiData3Command : public MMidiExchangeCommand<MMidiEvent, mmidifield::Data3> {
    OX_CLASS(MMidiData3Command, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

// The value a controller lane shows: velocity, controller value, pressure, program or bend.
class MMidiCVerticalCommand : public MMidiExchangeCommand<MMidiEvent, mmidifield::Value> {
    OX_CLASS(MMidiCVerticalCommand, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

class MMidiPartTransposeCommand : public MMidiExchangeCommand<MMidiPartEvent, mmidifield::Transpose> {
    OX_CLASS(MMidiPartTransposeCommand, MCommand)
public:
    using MMidiExchangeCommand::MMidiExchangeCommand;
};

// MNoteQuantizeCommand and MNoteFreezeCommand: a note's start or length moved by quantizing with
// its unquantized place kept, and that kept place given up (the quantized one becomes the note's own).
#pragma once

#include <cstdint>

#include "engine/commands/mcommand.h"

class MDataNode;
class MMidiNote;

// Reference counted like every command; holds no references to its note and node. Main thread.
// Without write access to the node it changes nothing and leaves the history.
class MNoteQuantizeCommand : public MCommand {
    OX_CLASS(MNoteQuantizeCommand, MCommand)
public:
    enum Mode : int32_t { kStart = 0, kLength = 1 };

    explicit MNoteQuantizeCommand(MMidiNote* note = nullptr, MDataNode* node = nullptr, double value = 0.0,
                                  int32_t mode = kStart)
        : note_(note), node_(node), value_(value), mode_(mode)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    double getValue() const { return value_; }
    MMidiNote* getNote() const { return note_; }

private:
    MMidiNote* note_;
    MDataNode* node_;
    double value_;
    int32_t mode_;
};

class MNoteFreezeCommand : public MCommand {
    OX_CLASS(MNoteFreezeCommand, MCommand)
public:
    explicit MNoteFreezeCommand(MMidiNote* note = nullptr, MDataNode* node = nullptr) : note_(note), node_(node) {}

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

private:
    MMidiNote* note_;
    MDataNode* node_;
    double startOffset_ = 0.0;
    double lengthOffset_ = 0.0;
};

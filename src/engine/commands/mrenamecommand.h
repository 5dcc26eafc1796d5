// MRenameCommand: an event renamed; performed as an action but never kept in the history.
#pragma once

#include <string>

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread; holds no references to its event and node (which may be
// null). Swaps the held name with the event's.
class MRenameCommand : public MCommand {
    OX_CLASS(MRenameCommand, MCommand)
public:
    explicit MRenameCommand(MEvent* event = nullptr, const char* name = nullptr, MDataNode* node = nullptr);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    const std::string& getValue() const { return name_; }

private:
    MEvent* event_;
    MDataNode* node_;
    std::string name_;
};

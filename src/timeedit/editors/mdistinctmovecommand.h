// MDistinctMoveCommand: gives each event of one node its own new start and vertical value and takes
// other events out of the node, in one undoable step (moves in viewers whose events keep distinct
// starts, where a moved event replaces the one it lands on).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class MAccessor;
class MDataNode;
class MEvent;

// Reference-counted like every command, main thread. Holds a reference to each event it takes out
// (while done they live only here); the moved events and the node are not counted.
class MDistinctMoveCommand : public MCommand {
    OX_CLASS(MDistinctMoveCommand, MCommand)
public:
    static constexpr int32_t kKeepVertical = -1;

    explicit MDistinctMoveCommand(MDataNode* node = nullptr) : node_(node) {}
    MDistinctMoveCommand(const MDistinctMoveCommand& other) = default;

    void addRemovedEvent(MEvent* event);
    // Negative vertical: the event keeps its value.
    void setMove(MEvent* event, double start, int32_t vertical);
    bool isEmpty() const { return removed_.empty() && moves_.empty(); }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

private:
    struct Move {
        MEvent* event;
        double start;
        int32_t vertical;
    };
    // Takes every moved event out first, then puts each back with the held start and value, keeping
    // the event's old ones in their place: a second application restores the first.
    void applyMoves(MAccessor& accessor);

    MDataNode* node_;
    struct Removed {
        FRef<MEvent> event;
        bool out; // taken out by the last do
    };

    std::vector<Removed> removed_;
    std::vector<Move> moves_;
};

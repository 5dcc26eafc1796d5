// MTimeSignatureCommand: the undoable change of one time signature, which keeps the later
// signatures on their bars.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/commands/mcommand.h"

class MSignatureTrackNode;
class MTimeSignatureEvent;

// Reference-counted command, main thread; holds no references: the history keeps the signature
// track (and its node and events) alive while the command can be undone. Swaps the held signature
// (and sub-numerator block, when it has one) with the event's, so do, undo and redo are one operation.
class MTimeSignatureCommand : public MCommand {
    OX_CLASS(MTimeSignatureCommand, MCommand)
public:
    using Block = std::array<int16_t, 4>; // sub-numerators 1 to 3, then the signature flags

    // Keeps a copy of the block only when it differs from the event's values.
    explicit MTimeSignatureCommand(MTimeSignatureEvent* event = nullptr, MSignatureTrackNode* node = nullptr,
                                   int16_t numerator = 0, int16_t denominator = 0, const int16_t* block = nullptr);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    // A signature without a bar length (numerator or denominator 0, a beat of no ticks) changes
    // nothing and leaves the history.
    void doIt() override;
    void undo() override { doIt(); }

    int16_t getNumerator() const { return numerator_; }
    int16_t getDenominator() const { return denominator_; }
    bool hasBlock() const { return block_.has_value(); }

private:
    int16_t numerator_;
    int16_t denominator_;
    std::optional<Block> block_;
    MSignatureTrackNode* node_;
    MTimeSignatureEvent* event_;
    // The move of the later signatures that the last do made; the next do takes it back exactly,
    // where recounting the bars could land elsewhere when the distance is not whole bars.
    int64_t shift_ = 0;
    bool shifted_ = false;
};

// MTimeSignatureCommand: the undoable change of one time signature, which keeps the later
// signatures on their bars.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// MSignatureListCommand: one undoable change of the signature list as a whole: signatures moved
// to new positions, taken out and put in, each exactly where the edit computed it.
//
// Reference-counted command, main thread; holds no reference to the node (the history keeps the
// signature track alive). Owns the reference of every listed signature while it lies outside the
// track. Bypasses the accessor's rule of keeping later signatures on their bars: the positions are
// final, so do and undo restore them exactly, all under one write lock.
class MSignatureListCommand : public MCommand {
    OX_CLASS(MSignatureListCommand, MCommand)
public:
    explicit MSignatureListCommand(MSignatureTrackNode* node = nullptr) : node_(node) {}
    MSignatureListCommand(const MSignatureListCommand& other);
    ~MSignatureListCommand() override;

    // A signature of the track goes to the position.
    void addMove(MTimeSignatureEvent* event, int32_t position);
    // A signature of the track leaves it.
    void addRemoval(MTimeSignatureEvent* event);
    // A new signature enters the track at its position; takes over the caller's reference.
    void addInsertion(MTimeSignatureEvent* event);
    // A signature of the track stays where it is with another numerator and denominator.
    void addChange(MTimeSignatureEvent* event, int16_t numerator, int16_t denominator);
    bool isEmpty() const { return entries_.empty(); }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    // Swaps each listed signature's position and presence with the held ones.
    void doIt() override;
    void undo() override { doIt(); }

private:
    struct Entry {
        MTimeSignatureEvent* event;
        int32_t position; // applied by the next do or undo
        bool present;     // in the track after the next do or undo
        bool inTrack;     // where it is now; outside, the command holds its reference
        int16_t numerator = 0; // with a denominator, applied by the next do or undo
        int16_t denominator = 0;
    };
    void releaseOutside();

    MSignatureTrackNode* node_;
    std::vector<Entry> entries_;
};

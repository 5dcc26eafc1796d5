// Quantize Ends, Quantize Lengths, Undo Quantize and Freeze Quantize: note ends and lengths put on a
// grid from the notes' unquantized places, and the kept unquantized places given back or given up.
#pragma once

class MCommandBuilder;
class MEditContext;
class MEvent;
class MMidiQuantize;
class PMidiLengthSnap;

namespace mquantizebookkeeping {
// Exactly notes: each end goes to the grid point nearest its unquantized end, or to the next one
// when that is not after the start; the start stays.
void quantizeEnds(MCommandBuilder& builder, MEditContext& context, const MMidiQuantize& quantize, bool selectedOnly);
// Exactly notes: the unquantized length snapped, through musical time (seconds on a linear part).
void quantizeLengths(MCommandBuilder& builder, MEditContext& context, const PMidiLengthSnap& snap, bool selectedOnly);
// Notes and chord events that were quantized get their unquantized start and length back.
void undoQuantize(MCommandBuilder& builder, MEvent* part, bool selectedOnly);
// Notes and chord events that were quantized keep the quantized place as their own.
void freezeQuantize(MCommandBuilder& builder, MEvent* part, bool selectedOnly);
} // namespace mquantizebookkeeping

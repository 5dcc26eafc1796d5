// quantizeNotes: the quantize of one part's notes, normal (from where each note was before any
// quantize) or iterative (part of the way from where it is now), gathered as commands.
#pragma once

class MCommandBuilder;
class MEditContext;

namespace mnotequantize {
// Adds a quantize command to the builder for each note of the context's part (only selected ones
// with selectedOnly) that has to move; performs nothing.
void quantizeNotes(MCommandBuilder& builder, MEditContext& context, bool selectedOnly, bool iterative);
// A uniform offset in -amount..+amount for random quantize.
double randomOffset(double amount);
} // namespace mnotequantize

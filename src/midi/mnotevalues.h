// Transpose, Velocity, Fixed Velocity and Delete Notes: the keys and velocities of a part's notes
// changed, or its short and soft notes deleted, gathered as commands.
#pragma once

#include <cstdint>

#include "midi/mmidifunctionsettings.h"

class MCommandBuilder;
class MEvent;

namespace mnotevalues {
// The key a note moves to: folded by octaves between the barriers when the range is used, then
// held to them (to 0..127 without the range).
int32_t transposedKey(int32_t key, const mmidifunctionsettings::Transpose& settings);
// The velocity after the Velocity function; an unknown type keeps it.
int32_t changedVelocity(int32_t velocity, const mmidifunctionsettings::Velocity& settings);
// Whether Delete Notes deletes a note of the length (in ticks) and velocity.
bool isRemoved(double length, int32_t velocity, const mmidifunctionsettings::RemoveNotes& settings);

// Notes and chord events of the part (only selected ones with selectedOnly).
void transposeNotes(MCommandBuilder& builder, MEvent* part, const mmidifunctionsettings::Transpose& settings,
                    bool selectedOnly);
// Exactly notes: chord events keep their velocity.
void applyVelocity(MCommandBuilder& builder, MEvent* part, const mmidifunctionsettings::Velocity& settings,
                   bool selectedOnly);
void setFixedVelocity(MCommandBuilder& builder, MEvent* part, int32_t velocity, bool selectedOnly);
// Exactly notes: chord events are never deleted.
void removeNotes(MCommandBuilder& builder, MEvent* part, const mmidifunctionsettings::RemoveNotes& settings,
                 bool selectedOnly);
} // namespace mnotevalues

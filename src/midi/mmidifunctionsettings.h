// The stored settings of Transpose, Velocity and Delete Notes: each in a section of the settings
// store of its own, read with every value held to the range its dialog offers, so that a damaged or
// hand-edited store can never steer a function outside what a user could choose.
#pragma once

#include <cstdint>

class FDefaults;

namespace mmidifunctionsettings {

constexpr const char* kTransposeSection = "MidiTranspose";
constexpr const char* kVelocitySection = "MidiVelocityDefaults";
constexpr const char* kRemoveNotesSection = "RemoveNotesDefaults";

struct Transpose {
    int32_t amount = 0;  // semitones, -127..127
    int32_t top = 127;   // upper barrier, 0..127
    int32_t bottom = 0;  // lower barrier, 0..127
    bool useRange = false;
};

struct Velocity {
    enum Type : int32_t { kAddSubtract = 0, kCompressExpand = 1, kLimit = 2, kTypeCount = 3 };
    int32_t type = kAddSubtract;
    int32_t value1 = 0; // amount -127..127, ratio in percent 0..300, or upper limit 0..127
    int32_t value2 = 0; // lower limit 0..127 (the limit only)
};

struct RemoveNotes {
    enum Combination : int32_t { kBoth = 0, kOneOf = 1 };
    int32_t minimumTicks = 120;   // 1..10000
    int32_t minimumVelocity = 20; // 0..127
    bool useTicks = true;
    bool useVelocity = true;
    int32_t combination = kBoth;
};

// The range value 1 of a velocity type has in the dialog; the type outside 0..2 gives 0..0.
void velocityRange(int32_t type, int32_t& min, int32_t& max);

// The section's values (a missing key reads as 0), clamped; false without the section.
bool read(FDefaults* section, Transpose& settings);
bool read(FDefaults* section, Velocity& settings);
bool read(FDefaults* section, RemoveNotes& settings);
void write(FDefaults* section, const Transpose& settings);
void write(FDefaults* section, const Velocity& settings);
void write(FDefaults* section, const RemoveNotes& settings);

// The section of the settings store (made when missing); null while the store is closed.
FDefaults* section(const char* name);
// The defaults written into the section only while it is empty; always true (start-up callbacks).
bool initTransposeDefaults();
bool initVelocityDefaults();
bool initRemoveNotesDefaults();

} // namespace mmidifunctionsettings

// Fuzz target: the stored settings of Transpose, Velocity and Delete Notes as a settings file may
// hold them, read back before the functions run; whatever was stored, every value lands in the range
// its dialog offers and the functions' arithmetic on them ends inside the MIDI ranges. Input: records
// of a key byte and four value bytes.
#include "fuzzsupport.h"

#include <cstdlib>
#include <cstring>

#include "frame/base/fdefaults.h"
#include "midi/mmidifunctionsettings.h"
#include "midi/mnotevalues.h"

namespace {

namespace mf = mmidifunctionsettings;

const char* const kKeys[] = {"Amount",        "Top Note",         "Bottom Note", "Use Range",   "Type",
                             "Value 1",       "Value 2",          "Minimum Ticks", "Minimum Velocity",
                             "Use Ticks",     "Use Velocity",     "Combination"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

std::string record(uint8_t key, int32_t value)
{
    std::string out(1, char(key));
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return out;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("defaults", record(1, 127) + record(3, 0) + record(7, 120) + record(8, 20) + record(9, 1) + record(10, 1));
    addSeed("hostile", record(0, 1 << 30) + record(1, -5) + record(2, 400) + record(3, 1) + record(4, 9) +
                           record(5, -70000) + record(11, 77));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FDefaults section("Fuzz MIDI Functions", 0);
    for (size_t at = 0; at + 5 <= size; at += 5) {
        int32_t value = 0;
        std::memcpy(&value, data + at + 1, sizeof(value));
        section.setInt(kKeys[data[at] % kKeyCount], value);
    }
    mf::Transpose transpose;
    mf::Velocity velocity;
    mf::RemoveNotes remove;
    require(mf::read(&section, transpose) && mf::read(&section, velocity) && mf::read(&section, remove));
    require(transpose.amount >= -127 && transpose.amount <= 127);
    require(transpose.top >= 0 && transpose.top <= 127 && transpose.bottom >= 0 && transpose.bottom <= 127);
    require(remove.minimumTicks >= 1 && remove.minimumTicks <= 10000);
    require(remove.minimumVelocity >= 0 && remove.minimumVelocity <= 127);
    require(remove.combination == mf::RemoveNotes::kBoth || remove.combination == mf::RemoveNotes::kOneOf);
    for (int32_t key = 0; key < 128; ++key) {
        const int32_t moved = mnotevalues::transposedKey(key, transpose);
        require(moved >= 0 && moved <= 127);
        const int32_t changed = mnotevalues::changedVelocity(key, velocity);
        require(changed >= 0 && changed <= 127);
        (void)mnotevalues::isRemoved(double(key), key, remove);
    }
    return 0;
}

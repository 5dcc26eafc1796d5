// Note names of MIDI keys: the twelve pitch classes and the octave, C3 being key 60.
#include "midi/ui/pmidinotevalue.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PMidiNoteValue, 0)

namespace {
const char* const kPitchClasses[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr int32_t kLowestOctave = -2;

// The key a note name gives, or -1.
int32_t keyOfName(const char* text)
{
    static const int32_t kNaturals[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    const char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G')
        return -1;
    int32_t pitch = kNaturals[letter - 'A'];
    const char* rest = text + 1;
    if (*rest == '#')
        ++pitch, ++rest;
    else if (*rest == 'b')
        --pitch, ++rest;
    char* end = nullptr;
    const long octave = std::strtol(rest, &end, 10);
    if (end == rest || octave < kLowestOctave || octave > 8)
        return -1;
    return int32_t(octave - kLowestOctave) * 12 + pitch;
}
void assignName(int32_t key, CmCString& out)
{
    const std::string name = std::string(kPitchClasses[key % 12]) + std::to_string(key / 12 + kLowestOctave);
    out.assign(name.c_str());
}
} // namespace

void PMidiNoteValue::getTextForValue(int32_t value, CmCString& out) { assignName(clamp(value), out); }

void PMidiNoteValue::getText(CmCString& out) const { assignName(clamp(getValue()), out); }

void PMidiNoteValue::setText(const char* text)
{
    if (!text)
        return;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const int32_t key = keyOfName(text);
    if (key >= 0)
        setValue(key);
    else
        UIntValue::setText(text);
}

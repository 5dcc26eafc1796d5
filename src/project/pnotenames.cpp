// The note-name styles: the program-wide style and the names of the twelve pitch classes in each.
#include <atomic>

#include "project/pstdstring.h"

namespace {

// The style is read by editors and, for chord symbols, switched briefly; any thread may ask.
std::atomic<int16_t> currentStyle{kNoteNamesMidi};

// Plain names, not translated: letters, Do-Re-Mi and German, each with sharps and with flats.
constexpr const char* kLetterSharp[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr const char* kLetterFlat[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "Cb"};
constexpr const char* kDoReMiSharp[12] = {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"};
constexpr const char* kDoReMiFlat[12] = {"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"};
constexpr const char* kGermanSharp[12] = {"C", "Cis", "D", "Dis", "E", "F", "Fis", "G", "Gis", "A", "Ais", "H"};
constexpr const char* kGermanFlat[12] = {"C", "Des", "D", "Es", "E", "F", "Ges", "G", "As", "A", "B", "Ces"};

} // namespace

const char* noteNameOfPitchClass(int pitchClass, int flat)
{
    if (pitchClass < 0 || pitchClass > 11)
        return nullptr;
    switch (currentStyle.load(std::memory_order_relaxed)) {
    case kNoteNamesDoReMi:
        return (flat ? kDoReMiFlat : kDoReMiSharp)[pitchClass];
    case kNoteNamesClassicGerman:
        return (flat ? kGermanFlat : kGermanSharp)[pitchClass];
    default:
        return (flat ? kLetterFlat : kLetterSharp)[pitchClass];
    }
}

bool isClassicNoteNameStyle()
{
    return currentStyle.load(std::memory_order_relaxed) >= kNoteNamesClassic;
}

int16_t getNoteNameStyle()
{
    return currentStyle.load(std::memory_order_relaxed);
}

int16_t setNoteNameStyle(int16_t style)
{
    return currentStyle.exchange(style, std::memory_order_relaxed);
}

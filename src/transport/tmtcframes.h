// Timecode arithmetic shared by the MIDI timecode generator and reader: frame rates of the
// frame-rate kinds, the MTC rate field, and frame counts to display fields and back.
#pragma once

#include <cstdint>

namespace mtc {

// Frame-rate kinds as the time domains number them: 2 = 24, 3 = 25, 4 = 29.97, 5 = 30,
// 6 = 29.97 drop-frame, 7 = 30 drop-frame; any other kind counts as 24.
double frameRateOfKind(int32_t kind);
// The rate rounded up to whole frames (29.97 counts 30 frame labels).
int32_t framesPerSecondOfKind(int32_t kind);
bool isDropFrameKind(int32_t kind);
// The MTC rate field (0 = 24, 1 = 25, 2 = 30 drop-frame, 3 = 30) of a kind, and the kind of a field.
int32_t rateCodeOfKind(int32_t kind);
int32_t kindOfRateCode(int32_t code);

struct Fields {
    int32_t hours = 0, minutes = 0, seconds = 0, frames = 0;
};
// A frame count from 0 as display fields; drop-frame skips the labels 0 and 1 at the start of
// every minute but every tenth. Hours wrap at 24.
Fields splitFrames(int64_t count, int32_t kind);
// The inverse of splitFrames for labels that exist.
int64_t joinFields(const Fields& fields, int32_t kind);

} // namespace mtc

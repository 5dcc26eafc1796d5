// The modifier keys of the last input event (1 Shift, 2 Alt, 4 Ctrl), as the device layer reads
// them: the user interface above installs where they come from.
#pragma once

#include <cstdint>

namespace pinput {

constexpr int32_t kShift = 1;
constexpr int32_t kAlt = 2;
constexpr int32_t kCtrl = 4;

using ModifierSource = int32_t (*)();

// Answers the source it replaces; null means no source, where no key is held. Main thread.
ModifierSource setModifierSource(ModifierSource source);
// The keys held at the last input event; 0 without a source.
int32_t getEventModifiers();

} // namespace pinput

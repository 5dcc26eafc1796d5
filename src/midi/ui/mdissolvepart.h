// Dissolve Part from the project window: the selected MIDI parts that mix channels or keys, the
// options dialog, and one undo step "Dissolve Part".
#pragma once

#include <cstdint>

class GAction;
class MEditContextOwner;

namespace mdissolvepart {
// Checking: 1 when a selected part mixes channels or keys, else 0. Running: 1 when done or when
// nothing applies, -1 when the dialog was cancelled or there is no project.
int32_t run(MEditContextOwner& owner, GAction& action, bool checkOnly);
} // namespace mdissolvepart

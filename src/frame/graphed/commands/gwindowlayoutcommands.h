// The "Window Layout" key commands: the window manager's layout commands with their default keys,
// registered with the command manager when the window manager is installed.
#pragma once

#include <vector>

struct GCommandTableRow;

namespace GWindowLayoutCommands {
// The 12 rows: "New", "Recapture", "Organize" and "Layout 1" to "Layout 9".
const std::vector<GCommandTableRow>& defaultKeyCommands();
// Registers the rows once (a category already present is left as it is).
void registerDefaultKeyCommands();
} // namespace GWindowLayoutCommands

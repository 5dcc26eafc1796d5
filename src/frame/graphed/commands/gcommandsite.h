// GCommandSite: the controller's site for an editing program: windows from the desktop's planes,
// and keys that nobody took go to the command manager's key bindings.
#pragma once

#include "frame/gui/core/udesktopsite.h"

// Made by the application (or a test) and installed on the controller; it must outlive that
// installation. Main thread.
class GCommandSite : public UDesktopSite {
public:
    // True when the key is bound to a command (which then ran).
    bool applicationKeyDown(const UKeyCode& key) override;
};

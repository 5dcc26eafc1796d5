// GCommandSite: the last stop of a key is the command manager.
#include "frame/graphed/commands/gcommandsite.h"

#include "frame/graphed/commands/gcommandmanager.h"

bool GCommandSite::applicationKeyDown(const UKeyCode& key) { return GCommandManager::get().handleKey(key); }

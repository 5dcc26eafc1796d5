// GCommandSite: the last stop of a key is the command manager.
#include "frame/graphed/gcommandsite.h"

#include "frame/graphed/gcommandmanager.h"

bool GCommandSite::applicationKeyDown(const UKeyCode& key) { return GCommandManager::get().handleKey(key); }

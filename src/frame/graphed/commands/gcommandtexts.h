// Filling the "%s" places of the key command dialogs' translated messages.
#pragma once

#include <initializer_list>
#include <string>

// Each "%s" of the pattern takes the next argument in turn (the empty text when they run out);
// nothing else of the pattern is interpreted, so a translated pattern can never read past the
// arguments given.
std::string formatCommandText(const char* pattern, std::initializer_list<std::string> arguments);

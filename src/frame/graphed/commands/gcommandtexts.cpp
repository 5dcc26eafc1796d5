// Filling the "%s" places of the key command dialogs' messages.
#include "frame/graphed/commands/gcommandtexts.h"

#include <cstring>

std::string formatCommandText(const char* pattern, std::initializer_list<std::string> arguments)
{
    std::string out;
    auto next = arguments.begin();
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != arguments.end())
                out += *next++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

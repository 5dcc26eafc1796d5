// The registered command handlers.
#include "frame/graphed/actions/gcommandhandlers.h"

#include <algorithm>

namespace {
std::vector<CmObject*>& handlers()
{
    static std::vector<CmObject*> list;
    return list;
}
} // namespace

bool GCommandHandlers::addHandler(CmObject* handler)
{
    std::vector<CmObject*>& list = handlers();
    if (!handler || std::find(list.begin(), list.end(), handler) != list.end())
        return false;
    list.push_back(handler);
    return true;
}

bool GCommandHandlers::removeHandler(CmObject* handler)
{
    std::vector<CmObject*>& list = handlers();
    const auto found = std::find(list.begin(), list.end(), handler);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

std::vector<CmObject*> GCommandHandlers::getHandlers() { return handlers(); }

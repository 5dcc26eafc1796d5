// The registered command handlers.
#include "frame/graphed/actions/gcommandhandlers.h"

#include <algorithm>

namespace {
// Never destroyed: handlers that are static objects themselves (the studio) leave the list while
// static objects go at exit, in whatever order they were made.
std::vector<CmObject*>& handlers()
{
    static auto* list = new std::vector<CmObject*>;
    return *list;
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

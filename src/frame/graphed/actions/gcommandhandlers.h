// GCommandHandlers: the objects that asked to hear every dispatched request and enable query, in the
// order they registered; the list that the command manager keeps.
#pragma once

#include <vector>

#include "frame/base/cmobject.h"

// Process-wide, main thread only; never instantiated. Handlers are not retained: a handler removes
// itself before it dies.
class GCommandHandlers {
public:
    GCommandHandlers() = delete;

    // Appends the handler; false for null or for one already registered.
    static bool addHandler(CmObject* handler);
    // False when the handler was not registered.
    static bool removeHandler(CmObject* handler);
    // A copy, so that a handler may register or unregister while the list is being walked.
    static std::vector<CmObject*> getHandlers();
};

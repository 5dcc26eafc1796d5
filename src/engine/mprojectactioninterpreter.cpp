// The registry of project action interpreters.
#include "engine/mprojectactioninterpreter.h"

#include <new>
#include <vector>

#include "frame/base/finitializer.h"

namespace {

constexpr size_t kGrowthStep = 10;

// The registered interpreters in registration order, owned; made on first use. What no terminator
// removed (a run that ends without them) goes with the list.
struct Registered {
    std::vector<MActionInterpreter*> list;
    ~Registered()
    {
        for (MActionInterpreter* interpreter : list)
            delete interpreter;
    }
};

std::vector<MActionInterpreter*>& interpreters()
{
    static Registered registered;
    return registered.list;
}

bool shutDown() { return MProjectActionInterpreter::removeAll(); }

FTerminator gTerminator(shutDown, "MProjectActionInterpreter");

} // namespace

bool MProjectActionInterpreter::add(MActionInterpreter* interpreter)
{
    if (!interpreter)
        return false;
    auto& registered = interpreters();
    try {
        if (registered.size() == registered.capacity())
            registered.reserve(registered.size() + kGrowthStep);
        registered.push_back(interpreter);
    } catch (const std::bad_alloc&) {
        delete interpreter; // the registry took it over and cannot keep it
        return false;
    }
    return true;
}

int32_t MProjectActionInterpreter::interpret(MEditContextOwner* owner, GAction* action, bool query)
{
    // By index: an interpreter may register another while it is asked.
    auto& registered = interpreters();
    for (size_t i = 0; i < registered.size(); ++i)
        if (int32_t answer = registered[i]->interpret(owner, action, query))
            return answer;
    return 0;
}

int32_t MProjectActionInterpreter::count() { return int32_t(interpreters().size()); }

bool MProjectActionInterpreter::removeAll()
{
    std::vector<MActionInterpreter*> doomed;
    doomed.swap(interpreters());
    for (MActionInterpreter* interpreter : doomed)
        delete interpreter;
    return true;
}

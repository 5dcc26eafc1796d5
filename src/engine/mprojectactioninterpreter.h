// MActionInterpreter and MProjectActionInterpreter: the registry through which subsystems handle
// project window actions that the window does not handle itself.
#pragma once

#include <cstdint>

class GAction;
class MEditContextOwner;

// One subsystem's handler of project actions. Made with new by its subsystem at start-up and
// handed to the registry, which owns it from then on; main thread.
class MActionInterpreter {
public:
    virtual ~MActionInterpreter() = default;
    // Non-zero when the action is this interpreter's business (the answer for the window), 0 when
    // not. The owner gives the current context and event; query is true for the enabled-state
    // question and false when the action is carried out.
    virtual int32_t interpret(MEditContextOwner* owner, GAction* action, bool query) = 0;
};

// The global registry, in registration order. It lives from static initialisation to the end of
// the run; a shut-down terminator deletes the registered interpreters. Main thread, not locked.
class MProjectActionInterpreter {
public:
    // Takes ownership; false (and the interpreter deleted) when the registry cannot grow.
    static bool add(MActionInterpreter* interpreter);
    // The first non-zero answer of the registered interpreters; 0 when none handles the action.
    static int32_t interpret(MEditContextOwner* owner, GAction* action, bool query);
    static int32_t count();
    // Deletes every registered interpreter (the shut-down terminator does this at the end).
    static bool removeAll();
};

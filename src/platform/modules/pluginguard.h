// Guards every call into plug-in code: the floating-point environment is saved before and restored
// after, and an exception thrown by the plug-in counts as the call's failure.
#pragma once

#include <cfenv>
#include <utility>

namespace platform {

// Saves the floating-point environment for its scope. Used on the thread that calls the plug-in.
class FloatEnvironmentGuard {
public:
    FloatEnvironmentGuard() { saved_ = (::fegetenv(&environment_) == 0); }
    ~FloatEnvironmentGuard()
    {
        if (saved_)
            ::fesetenv(&environment_);
    }
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;

private:
    std::fenv_t environment_{};
    bool saved_ = false;
};

// Runs `call` (a plug-in call) and returns its result, or `failure` when it throws.
template <class Result, class Call>
Result callPlugin(Result failure, Call&& call)
{
    FloatEnvironmentGuard guard;
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        return failure;
    }
}

// The same for a call without result; false when it threw.
template <class Call>
bool callPluginVoid(Call&& call)
{
    FloatEnvironmentGuard guard;
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace platform

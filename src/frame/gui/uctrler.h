// UController: the platform controller, the one object that runs the main thread's idle step
// (here: the delivery of deferred change notifications).
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Exactly one exists, created by the application on the main thread and owned by it; its
// constructor makes it the process-wide controller. Every operation runs on the main thread.
class UController : public CmObject {
    OX_ABSTRACT_CLASS(UController, CmObject) // clone traps: there is only one controller
public:
    explicit UController(int32_t singleWindowMode = 0);
    ~UController() override;
    UController(const UController&) = delete;
    UController& operator=(const UController&) = delete;

    // The process-wide controller, or null while none exists.
    static UController* get();

    // The idle step, run every 10 ms and by nested loops: delivers what other threads handed to
    // the main thread. Returns at once while it already runs further up the stack or is
    // suspended. True.
    bool idle();
    // Suspends (true) or resumes the idle step; returns the previous state.
    bool setIdleSuspended(bool suspended);

private:
    int32_t singleWindowMode_ = 0;
    bool idleBusy_ = false;
};

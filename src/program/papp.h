// PApplication: the program's application object, created by the program entry, run once and
// released when its run returns.
#pragma once

#include "frame/base/cmobject.h"

// Owned by the program entry; lives on the main thread for the whole run.
class PApplication : public FShared {
    OX_CLASS(PApplication, FShared)
public:
    static constexpr const char* kApplicationName = "Oxbeam ZQ";

    PApplication() = default;

    // Creates the application, runs it and releases it; the program's exit code (0).
    static int start();

    // Opens and restores the settings store, runs the start-up initialisers (the first that fails
    // ends the run), then saves the store and runs the shut-down terminators. True when start-up
    // succeeded.
    virtual bool run();
};

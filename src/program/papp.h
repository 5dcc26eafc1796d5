// PApplication: the program's application object, created by the program entry, run once and
// released when its run returns.
#pragma once

#include "frame/base/cmobject.h"

class MProject;

// Owned by the program entry; lives on the main thread for the whole run.
class PApplication : public FShared {
    OX_CLASS(PApplication, FShared)
public:
    static constexpr const char* kApplicationName = "Oxbeam ZQ";

    // Creates the one list of open projects and makes it the global instance.
    PApplication();
    // A copy has no project list of its own.
    PApplication(const PApplication& other) : FShared(other) {}
    PApplication& operator=(const PApplication&) = delete;
    ~PApplication() override;

    // Creates the application, runs it and releases it; the program's exit code (0). With the
    // frame (the program entry asks for it), the run opens the frame window on the display and
    // goes on until the user quits; without a display it ends as without the frame.
    static int start(bool withFrame = false);

    // Opens and restores the settings store, runs the start-up initialisers (the first that fails
    // ends the run), then saves the store and runs the shut-down terminators. True when start-up
    // succeeded.
    virtual bool run();

private:
    // The frame window with its menu bar on the display, and the controller's loop until quit.
    // False when no display can be opened.
    bool runFrame();

    bool withFrame_ = false;
    MProject* projects_ = nullptr; // counted; the global project list while this application lives
};

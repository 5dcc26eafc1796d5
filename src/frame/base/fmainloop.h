// FMainLoop: what code below the user interface asks of the program's main loop: idle listeners,
// objects handed to the main thread for release, keeping the program alive during long work, the
// application object and the tick count. The platform controller implements it.
#pragma once

#include <cstdint>

class CmObject;

// At most one loop is installed at a time: the controller installs itself when it is made and
// removes itself when it dies, so the loop is null in tools and in tests without a controller.
// addIdleListener, removeIdleListener and postDeferred may be called from any thread; the rest run
// on the main thread.
class FMainLoop {
public:
    // The installed loop, or null.
    static FMainLoop* get();
    // Milliseconds as a 32-bit tick count that wraps: the loop's clock, or the monotonic clock while
    // no loop is installed. Compare two ticks by their signed difference.
    static int32_t getTicks();

    // Objects that receive message 1000 on every idle step (not retained; a listener removes itself
    // before it dies). Adding twice keeps one entry.
    virtual void addIdleListener(CmObject* listener) = 0;
    virtual void removeIdleListener(CmObject* listener) = 0;
    // Hands one reference of the object to the loop, which releases it on the main thread.
    virtual void postDeferred(CmObject* object) = 0;
    // One idle step that never waits: long work on the main thread calls it to keep the program alive.
    virtual bool idle() = 0;
    // The receiver of last resort of requests and of edit-menu refreshes; null until set.
    virtual CmObject* getApplication() const = 0;

protected:
    FMainLoop() = default;
    ~FMainLoop() = default;
    FMainLoop(const FMainLoop&) = delete;
    FMainLoop& operator=(const FMainLoop&) = delete;

    // The loop's clock in milliseconds.
    virtual int64_t getMilliseconds() const = 0;
    // Makes the loop the installed one; uninstall removes it only while it is the installed one.
    static void install(FMainLoop* loop);
    static void uninstall(FMainLoop* loop);
};

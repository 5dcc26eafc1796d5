// platform::SessionWatch: notices the end of the desktop session (the X session manager's save and
// die requests, or SIGTERM / SIGHUP) and posts one EndSession event into a window system's queue.
#pragma once

#include <thread>

namespace platform {

class WindowSystem;

// Owned by whoever owns the window system (the program, or a test), which outlives it; made, started
// and stopped on the main thread. Its own thread only waits and posts events. The signal handlers are
// process-wide, so only one started watch holds them at a time.
class SessionWatch {
public:
    explicit SessionWatch(WindowSystem& system);
    ~SessionWatch(); // stops
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

    // Catches SIGTERM and SIGHUP (when `signals` and no other watch holds them) and joins the
    // session manager named by $SESSION_MANAGER (when `sessionManager` and one is there). False when
    // neither could be set up.
    bool start(bool signals = true, bool sessionManager = true);
    // Puts the previous signal handlers back, leaves the session manager and ends the thread.
    void stop();

    bool catchesSignals() const { return signals_; }
    bool hasSessionManager() const { return smc_ != nullptr; }

private:
    void run();
    bool openSessionManager();
    void closeSessionManager();
    void sessionEnding();
    // Reads the signal bytes of one burst until none comes for a short while; false when stopped.
    bool gatherBurst();

    WindowSystem& system_;
    bool signals_ = false;
    void* smc_ = nullptr; // the session manager connection (SmcConn)
    int stopFd_ = -1;     // eventfd that ends the thread
    std::thread thread_;
};

} // namespace platform

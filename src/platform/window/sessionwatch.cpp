// The end of the desktop session: X session management (libSM over ICE) when a session manager is
// there, SIGTERM and SIGHUP through a self-pipe always; both become one EndSession event.
#include "platform/window/sessionwatch.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/window/windowsystem.h"

namespace platform {

namespace {

// The self-pipe: the handler only writes one byte, which is all a signal handler may safely do.
int gSignalPipe[2] = {-1, -1};
volatile sig_atomic_t gSignalWriteFd = -1;
bool gSignalsHeld = false; // main thread only
struct sigaction gOldTerm, gOldHup;

extern "C" void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (gSignalWriteFd >= 0)
        [[maybe_unused]] ssize_t ignored = ::write(gSignalWriteFd, &byte, 1);
    errno = saved;
}

// libSM's and ICE's own handlers end the process on a broken connection; losing the session
// manager must not end the program.
void quietIceIOError(IceConn) {}
void quietIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void quietSmcError(SmcConn, Bool, int, unsigned long, int, int, SmPointer) {}

void drain(int fd)
{
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

SessionWatch::SessionWatch(WindowSystem& system) : system_(system) {}

SessionWatch::~SessionWatch() { stop(); }

bool SessionWatch::start(bool signals, bool sessionManager)
{
    if (thread_.joinable())
        return signals_ || smc_;
    if (signals && !gSignalsHeld && ::pipe2(gSignalPipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        gSignalWriteFd = gSignalPipe[1];
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, &gOldTerm);
        ::sigaction(SIGHUP, &action, &gOldHup);
        gSignalsHeld = signals_ = true;
    }
    if (sessionManager)
        openSessionManager();
    if (!signals_ && !smc_)
        return false;
    stopFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
    return true;
}

void SessionWatch::stop()
{
    if (thread_.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    if (stopFd_ >= 0)
        ::close(stopFd_);
    stopFd_ = -1;
    closeSessionManager();
    if (signals_) {
        ::sigaction(SIGTERM, &gOldTerm, nullptr);
        ::sigaction(SIGHUP, &gOldHup, nullptr);
        gSignalWriteFd = -1;
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
        gSignalsHeld = signals_ = false;
    }
}

void SessionWatch::sessionEnding() { system_.postEndSession(); }

bool SessionWatch::openSessionManager()
{
    const char* address = std::getenv("SESSION_MANAGER");
    if (!address || !*address)
        return false;
    IceSetIOErrorHandler(quietIceIOError);
    IceSetErrorHandler(quietIceError);
    SmcSetErrorHandler(quietSmcError);

    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = [](SmcConn conn, SmPointer data, int, Bool shutdown, int, Bool) {
        // A save before the session ends is the moment to offer saving: the program's quit path does.
        if (shutdown)
            static_cast<SessionWatch*>(data)->sessionEnding();
        SmcSaveYourselfDone(conn, True);
    };
    callbacks.save_yourself.client_data = this;
    callbacks.die.callback = [](SmcConn, SmPointer data) { static_cast<SessionWatch*>(data)->sessionEnding(); };
    callbacks.die.client_data = this;
    callbacks.save_complete.callback = [](SmcConn, SmPointer) {};
    callbacks.shutdown_cancelled.callback = [](SmcConn, SmPointer) {};
    char* clientId = nullptr;
    char error[256] = {};
    SmcConn conn = SmcOpenConnection(nullptr, nullptr, SmProtoMajor, SmProtoMinor,
                                     SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                                         SmcShutdownCancelledProcMask,
                                     &callbacks, nullptr, &clientId, sizeof error, error);
    if (!conn)
        return false;
    std::free(clientId);

    // The properties a session manager requires; the program is never restarted by the session.
    std::string program = "oxbeam-zq";
    std::string user = std::to_string(::getuid());
    if (const passwd* pw = ::getpwuid(::getuid()))
        user = pw->pw_name;
    char restartNever = SmRestartNever;
    SmPropValue programValue{static_cast<int>(program.size()), program.data()};
    SmPropValue userValue{static_cast<int>(user.size()), user.data()};
    SmPropValue hintValue{1, &restartNever};
    SmProp programProp{const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1, &programValue};
    SmProp userProp{const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue};
    SmProp cloneProp{const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue};
    SmProp restartProp{const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1, &programValue};
    SmProp hintProp{const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &hintValue};
    SmProp* props[] = {&programProp, &userProp, &cloneProp, &restartProp, &hintProp};
    SmcSetProperties(conn, 5, props);
    smc_ = conn;
    return true;
}

void SessionWatch::closeSessionManager()
{
    if (smc_)
        SmcCloseConnection(static_cast<SmcConn>(smc_), 0, nullptr);
    smc_ = nullptr;
}

bool SessionWatch::gatherBurst()
{
    constexpr int kQuietMilliseconds = 50;
    for (;;) {
        drain(gSignalPipe[0]);
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, kQuietMilliseconds);
        if (ready < 0 && errno != EINTR)
            return false;
        if (fds[0].revents)
            return false;
        if (ready == 0)
            return true;
    }
}

void SessionWatch::run()
{
    IceConn ice = smc_ ? SmcGetIceConnection(static_cast<SmcConn>(smc_)) : nullptr;
    for (;;) {
        pollfd fds[3] = {{stopFd_, POLLIN, 0}, {signals_ ? gSignalPipe[0] : -1, POLLIN, 0},
                         {ice ? IceConnectionNumber(ice) : -1, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            // However many signals came, they stand for one end of the session. The handlers of one
            // burst write their bytes one by one, and this thread may wake between two of them: were
            // each wake an event, the program could take the first before the rest arrive and see two.
            // So the burst is gathered until the pipe stays quiet for a moment, then posted once.
            if (!gatherBurst())
                return;
            sessionEnding();
        }
        if (ice && fds[2].revents) {
            // A lost session manager is only forgotten: the signals still tell the end.
            if (IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesSuccess)
                ice = nullptr;
        }
    }
}

} // namespace platform

// The end of the desktop session: SIGTERM and SIGHUP become one EndSession event in the layer's
// queue, the headless display injects the same event, and stopping gives the signals back.
#include "platform/window/sessionwatch.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/window/headlessdisplay.h"
#include "platform/window/windowsystem.h"

namespace {

using platform::EventType;

// Takes every waiting event for up to the time given and counts the EndSession ones.
int endSessions(platform::WindowSystem& system, int milliseconds)
{
    int count = 0;
    platform::Event e;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
        if (system.getEvent(e, 20) && e.type == EventType::EndSession)
            ++count;
    return count;
}

volatile sig_atomic_t gHups = 0;
extern "C" void countHup(int) { gHups = gHups + 1; }

OXBEAM_TEST_LABEL(threaded, "SessionWatch.*");
TEST(SessionWatch, SignalsBecomeOneEndSessionAndAreGivenBackOnStop)
{
    gHups = 0; // the test may run repeatedly in one process
    struct sigaction counting {}, previous{};
    counting.sa_handler = countHup;
    sigemptyset(&counting.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &counting, &previous), 0);

    auto system = platform::WindowSystem::createHeadless();
    {
        platform::SessionWatch watch(*system);
        ASSERT_TRUE(watch.start(true, false));
        EXPECT_TRUE(watch.catchesSignals());
        EXPECT_FALSE(watch.hasSessionManager());
        platform::SessionWatch second(*system);
        EXPECT_FALSE(second.start(true, false)) << "the handlers are held by the first watch";

        // A burst of signals is one end of the session.
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
        ::kill(::getpid(), SIGTERM);
        EXPECT_EQ(endSessions(*system, 300), 1);
        EXPECT_EQ(gHups, 0) << "the program's old handler does not run while the watch holds the signal";

        // Once taken, a later signal is a new request.
        ::kill(::getpid(), SIGHUP);
        EXPECT_EQ(endSessions(*system, 300), 1);
    }
    ::kill(::getpid(), SIGHUP);
    EXPECT_EQ(gHups, 1) << "the handler from before the watch is back";
    ::sigaction(SIGHUP, &previous, nullptr);
}

TEST(SessionWatch, HeadlessEndSessionIsQueuedOnceWhileWaiting)
{
    auto system = platform::WindowSystem::createHeadless();
    system->headless()->endSession();
    system->headless()->endSession();
    EXPECT_TRUE(system->postEndSession());
    EXPECT_EQ(endSessions(*system, 50), 1);
    system->headless()->endSession();
    EXPECT_EQ(endSessions(*system, 50), 1);
}

} // namespace

// A session manager of the test's own on a local ICE socket: it registers the watch, then asks it
// to save (with and without shutdown) and to die, as a desktop's session manager would.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

#include "support/testlabels.h"

namespace {

struct TinySessionManager {
    enum Command { None, Save, SaveAndShutdown, Die, Stop };
    std::atomic<int> command{None};
    std::atomic<bool> registered{false}, gotProperties{false}, closed{false};
    std::atomic<int> savesDone{0};
    std::string restartHint;
    IceListenObj local = nullptr;
    std::string address;
    int count = 0;
    IceListenObj* listeners = nullptr;
    std::thread thread;

    bool listen()
    {
        char error[256] = {};
        auto accept = [](char*) -> Bool { return True; };
        if (!SmsInitialize("test", "1", newClient, this, accept, sizeof error, error))
            return false;
        if (!IceListenForConnections(&count, &listeners, sizeof error, error))
            return false;
        for (int i = 0; i < count; ++i) {
            char* id = IceGetListenConnectionString(listeners[i]);
            if (id && std::strncmp(id, "local/", 6) == 0 && !local) {
                local = listeners[i];
                address = id;
            }
            std::free(id);
            IceSetHostBasedAuthProc(listeners[i], accept);
        }
        return local != nullptr;
    }

    static Status newClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* cb, char**)
    {
        auto* self = static_cast<TinySessionManager*>(data);
        std::memset(cb, 0, sizeof *cb);
        cb->register_client.callback = [](SmsConn c, SmPointer d, char* previousId) -> Status {
            std::free(previousId); // the callback owns it
            char* id = SmsGenerateClientID(c);
            SmsRegisterClientReply(c, id);
            std::free(id);
            static_cast<TinySessionManager*>(d)->registered = true;
            return 1;
        };
        cb->interact_request.callback = [](SmsConn, SmPointer, int) {};
        cb->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
        cb->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
        cb->save_yourself_phase2_request.callback = [](SmsConn, SmPointer) {};
        cb->save_yourself_done.callback = [](SmsConn, SmPointer d, Bool) {
            ++static_cast<TinySessionManager*>(d)->savesDone;
        };
        cb->close_connection.callback = [](SmsConn, SmPointer d, int count, char** reasons) {
            SmFreeReasons(count, reasons);
            static_cast<TinySessionManager*>(d)->closed = true;
        };
        cb->set_properties.callback = [](SmsConn, SmPointer d, int n, SmProp** props) {
            auto* s = static_cast<TinySessionManager*>(d);
            for (int i = 0; i < n; ++i) {
                if (std::strcmp(props[i]->name, SmRestartStyleHint) == 0 && props[i]->num_vals == 1)
                    s->restartHint.assign(static_cast<char*>(props[i]->vals[0].value), props[i]->vals[0].length);
                SmFreeProperty(props[i]);
            }
            std::free(props);
            s->gotProperties = true;
        };
        cb->delete_properties.callback = [](SmsConn, SmPointer, int, char**) {};
        cb->get_properties.callback = [](SmsConn, SmPointer) {};
        for (auto* p : {&cb->register_client.manager_data, &cb->interact_request.manager_data,
                        &cb->interact_done.manager_data, &cb->save_yourself_request.manager_data,
                        &cb->save_yourself_phase2_request.manager_data, &cb->save_yourself_done.manager_data,
                        &cb->close_connection.manager_data, &cb->set_properties.manager_data,
                        &cb->delete_properties.manager_data, &cb->get_properties.manager_data})
            *p = self;
        *mask = (1UL << 10) - 1;
        self->conn = conn;
        return 1;
    }

    SmsConn conn = nullptr;

    // Serves one client until told to stop; every ICE call of the manager happens on this thread.
    void serve()
    {
        pollfd listening{IceGetListenConnectionNumber(local), POLLIN, 0};
        IceConn ice = nullptr;
        while (!ice && command != Stop)
            if (::poll(&listening, 1, 20) > 0) {
                IceAcceptStatus status;
                ice = IceAcceptConnection(local, &status);
            }
        while (ice && command != Stop) {
            pollfd p{IceConnectionNumber(ice), POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && IceProcessMessages(ice, nullptr, nullptr) != IceProcessMessagesSuccess)
                break;
            const int c = command.exchange(None);
            if (c == Save || c == SaveAndShutdown)
                SmsSaveYourself(conn, SmSaveLocal, c == SaveAndShutdown, SmInteractStyleNone, False);
            else if (c == Die)
                SmsDie(conn);
            if (c != None)
                IceFlush(ice);
        }
        if (conn)
            SmsCleanUp(conn);
        if (ice)
            IceCloseConnection(ice);
    }
};

template <typename Done> bool waitFor(Done done)
{
    for (int i = 0; i < 300 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(SessionWatch, TheSessionManagersShutdownSaveAndDieEndTheSession)
{
    IceInitThreads(); // the manager and the watch talk ICE on two threads of one process
    TinySessionManager manager;
    ASSERT_TRUE(manager.listen());
    manager.thread = std::thread([&manager] { manager.serve(); });
    ::setenv("SESSION_MANAGER", manager.address.c_str(), 1);

    auto system = platform::WindowSystem::createHeadless();
    {
        platform::SessionWatch watch(*system);
        ASSERT_TRUE(watch.start(false, true));
        EXPECT_TRUE(watch.hasSessionManager());
        EXPECT_FALSE(watch.catchesSignals());
        ASSERT_TRUE(waitFor([&] { return manager.registered && manager.gotProperties; }));
        EXPECT_EQ(manager.restartHint, std::string(1, SmRestartNever)) << "the session never restarts us";

        // A save without shutdown is answered and ends nothing.
        manager.command = TinySessionManager::Save;
        EXPECT_TRUE(waitFor([&] { return manager.savesDone == 1; }));
        EXPECT_EQ(endSessions(*system, 100), 0);

        manager.command = TinySessionManager::SaveAndShutdown;
        EXPECT_TRUE(waitFor([&] { return manager.savesDone == 2; }));
        EXPECT_EQ(endSessions(*system, 200), 1);

        manager.command = TinySessionManager::Die;
        EXPECT_EQ(endSessions(*system, 300), 1);
        watch.stop();
        EXPECT_TRUE(waitFor([&] { return manager.closed.load(); })) << "the watch says goodbye";
    }
    ::unsetenv("SESSION_MANAGER");
    manager.command = TinySessionManager::Stop;
    manager.thread.join();
    IceFreeListenObjs(manager.count, manager.listeners);
}

} // namespace

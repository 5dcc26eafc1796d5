// A private JACK server on the dummy backend for the tests that need one: its own name, so that
// parallel tests and a user's server are left alone. The servers of one user share JACK's registry
// in shared memory: one that starts or stops while another serves makes that one's clients fail
// to open now and then. So the test programs run their servers one at a time, holding a lock file
// for the server's life.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testsupport {

class JackServer {
public:
    // Starts the server at this rate and period; false with the reason when it does not answer.
    bool start(std::string& why, const char* prefix = "oxbeamtest", const char* rate = "44100", const char* period = "256")
    {
        lock_ = ::open("/tmp/oxbeam-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
            why = "the lock file of the JACK tests cannot be taken";
            return false;
        }
        static int started = 0;
        name_ = prefix + std::to_string(::getpid()) + "-" + std::to_string(++started);
        ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        pid_ = ::fork();
        if (pid_ == 0) {
            (void)!::freopen("/dev/null", "w", stdout);
            (void)!::freopen("/dev/null", "w", stderr);
            ::execlp("jackd", "jackd", "-n", name_.c_str(), "-d", "dummy", "-r", rate, "-p", period,
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0) {
            why = "could not start jackd";
            return false;
        }
        // A loaded machine may take many seconds to bring a server up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why = "jackd exited at once (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
                return false;
            }
            if (listPorts().find("system:") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "jackd did not answer within 30 s";
        return false;
    }

    ~JackServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        ::unsetenv("JACK_DEFAULT_SERVER");
        if (lock_ >= 0)
            ::close(lock_); // ends the lock
    }

    const std::string& name() const { return name_; }

    // What jack_lsp says of the server's ports (the server named by JACK_DEFAULT_SERVER).
    static std::string listPorts()
    {
        std::string out;
        FILE* pipe = ::popen("jack_lsp 2>/dev/null", "r");
        if (!pipe)
            return out;
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
        return out;
    }

private:
    std::string name_;
    pid_t pid_ = -1;
    int lock_ = -1;
};

} // namespace testsupport

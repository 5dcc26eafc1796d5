// platform::InstanceLink: one running instance of the program per user and display. A second instance
// on the same display hands its command line to the first through a Unix socket in the user's runtime
// folder and then ends; one on another display starts for itself.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace platform {

// Owned by the platform controller; created and destroyed on the main thread. The callback runs on
// the link's own listening thread: it should only post the text to the main thread.
class InstanceLink {
public:
    enum class Result { First, HandedOver, Failed };
    using Receiver = std::function<void(const std::string& commandLine)>;

    // `name` (one per program) and `display` (the display's name, e.g. ":1"; empty without one) name
    // the socket; the folder is $XDG_RUNTIME_DIR/oxbeam (below OXBEAM_HOME when that is set), created
    // with mode 0700.
    explicit InstanceLink(std::string name, const std::string& display = {});
    ~InstanceLink();
    InstanceLink(const InstanceLink&) = delete;
    InstanceLink& operator=(const InstanceLink&) = delete;

    // Hands the command line to a running first instance (HandedOver), or, when there is none, makes
    // this process the first one, listening for later instances (First). Failed: neither worked (no
    // safe folder, no socket, the first instance refused); the caller goes on alone and opens the
    // document itself.
    Result start(const std::string& commandLine, Receiver receiver);
    // Only hands over; false when no first instance took the text.
    bool handOver(const std::string& commandLine);
    void stop();

    std::string socketPath() const;
    static std::string runtimeFolder();
    // Where the socket lies: the runtime folder, unless that is too deep for a socket's path.
    static std::string socketFolder();

    // The longest command line accepted (bigger ones are refused, not cut).
    static constexpr uint64_t maxLength = 16u << 20;

private:
    // 1 taken, 0 refused or broken off, -1 nobody listening.
    int deliver(const std::string& commandLine);
    void listenLoop();
    void serve(int connection);

    std::string name_;
    Receiver receiver_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace platform

// The hand-over of a second instance's command line to the first one through a Unix socket. A message
// is an 8-byte little-endian length and the text; the first instance answers one byte, 1 taken, 0 refused.
#include "platform/window/instancelink.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// A peer that stops sending or reading for this long is dropped, so no one can hold the link.
constexpr int ioTimeoutSeconds = 5;

void setTimeouts(int fd)
{
    timeval tv{ioTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool sendAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool receiveAll(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size) {
        const ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates the folder (mode 0700) or accepts an existing one only when it is ours and closed to others.
bool makePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;
constexpr size_t kHashedNameLength = 26; // "zq-", 16 hex digits, ".socket"

// The file name of the socket: the link's name, or a short hash of it where the folder leaves too
// little room (a socket's path is limited to about a hundred bytes).
std::string socketName(const std::string& name, const std::string& folder)
{
    std::string plain = name + ".socket";
    if (folder.size() + 1 + plain.size() <= kMaxSocketPath)
        return plain;
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    char hashed[32];
    std::snprintf(hashed, sizeof hashed, "zq-%016llx.socket", static_cast<unsigned long long>(hash));
    return hashed;
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

InstanceLink::InstanceLink(std::string name, const std::string& display) : name_(std::move(name))
{
    if (display.empty())
        return;
    // ":1" and ":1.0" are one display (the screen does not matter); characters a file name cannot
    // hold safely become '_'.
    std::string shown = display;
    if (const size_t colon = shown.rfind(':'), dot = shown.rfind('.'); colon != std::string::npos &&
                                                                     dot != std::string::npos && dot > colon)
        shown.erase(dot);
    name_ += '@';
    for (const char c : shown)
        name_ += (std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-') ? c : '_';
}

InstanceLink::~InstanceLink()
{
    stop();
}

std::string InstanceLink::runtimeFolder()
{
    std::string base;
    if (const char* home = std::getenv("OXBEAM_HOME"); home && *home) {
        base = std::string(home) + "/run";
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        base = runtime;
    } else {
        base = "/tmp/oxbeam-" + std::to_string(::getuid());
    }
    return base + "/oxbeam";
}

std::string InstanceLink::socketFolder()
{
    // A runtime folder too deep to hold even the short name gives way to one below /tmp.
    const std::string folder = runtimeFolder();
    if (folder.size() + 1 + kHashedNameLength <= kMaxSocketPath)
        return folder;
    return "/tmp/oxbeam-" + std::to_string(::getuid()) + "/oxbeam";
}

std::string InstanceLink::socketPath() const
{
    const std::string folder = socketFolder();
    return folder + "/" + socketName(name_, folder);
}

bool InstanceLink::handOver(const std::string& commandLine)
{
    return deliver(commandLine) == 1;
}

int InstanceLink::deliver(const std::string& commandLine)
{
    const std::string folder = socketFolder();
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077))
        return 0;
    sockaddr_un address;
    if (!fillAddress(socketPath(), address))
        return 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    bool taken = false;
    if (commandLine.size() <= maxLength) {
        setTimeouts(fd);
        uint8_t header[8];
        const uint64_t length = commandLine.size();
        for (int i = 0; i < 8; ++i)
            header[i] = static_cast<uint8_t>(length >> (8 * i));
        uint8_t answer = 0;
        taken = sendAll(fd, header, sizeof header) && sendAll(fd, commandLine.data(), commandLine.size()) &&
                receiveAll(fd, &answer, 1) && answer == 1;
    }
    ::close(fd);
    return taken ? 1 : 0;
}

InstanceLink::Result InstanceLink::start(const std::string& commandLine, Receiver receiver)
{
    if (listenFd_ >= 0)
        return Result::First;
    const std::string folder = socketFolder();
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string base = folder.substr(0, slash);
        if (folder == runtimeFolder())
            ::mkdir(base.c_str(), 0700); // the base ($XDG_RUNTIME_DIR) normally exists
        else if (!makePrivateFolder(base))
            return Result::Failed; // the one below /tmp must be ours alone
    }
    if (!makePrivateFolder(folder))
        return Result::Failed;
    // A first instance that is there but does not take the text keeps its place: we go on alone.
    if (const int delivered = deliver(commandLine); delivered >= 0)
        return delivered ? Result::HandedOver : Result::Failed;

    sockaddr_un address;
    if (!fillAddress(socketPath(), address))
        return Result::Failed;
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return Result::Failed;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Nobody answered on the socket above: it was left by an instance that ended. Take its place.
        if (errno != EADDRINUSE || ::unlink(address.sun_path) != 0 ||
            ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return Result::Failed;
        }
    }
    if (::listen(listenFd_, 8) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(address.sun_path);
        return Result::Failed;
    }
    receiver_ = std::move(receiver);
    thread_ = std::thread([this] { listenLoop(); });
    return Result::First;
}

void InstanceLink::stop()
{
    if (listenFd_ < 0)
        return;
    const char stopByte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stopPipe_[1], &stopByte, 1);
    if (thread_.joinable())
        thread_.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    listenFd_ = stopPipe_[0] = stopPipe_[1] = -1;
    ::unlink(socketPath().c_str());
}

void InstanceLink::listenLoop()
{
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        serve(connection);
        ::close(connection);
    }
}

void InstanceLink::serve(int connection)
{
    // Only processes of the same user may hand us documents to open.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
        return;
    setTimeouts(connection);
    uint8_t header[8];
    if (!receiveAll(connection, header, sizeof header))
        return;
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i)
        length |= static_cast<uint64_t>(header[i]) << (8 * i);
    const uint8_t refused = 0, taken = 1;
    if (length > maxLength) {
        sendAll(connection, &refused, 1);
        return;
    }
    // Read in chunks: memory grows with what really arrives, not with what the header claims.
    std::string text;
    char buffer[65536];
    while (text.size() < length) {
        const size_t want = std::min<uint64_t>(sizeof buffer, length - text.size());
        if (!receiveAll(connection, buffer, want))
            return;
        text.append(buffer, want);
    }
    sendAll(connection, &taken, 1);
    if (receiver_)
        receiver_(text);
}

} // namespace platform

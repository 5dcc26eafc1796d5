// TCP and UDP sockets over POSIX: every wait is a poll with a time-out that an abort from another
// thread cuts short, sends never raise SIGPIPE, and names resolve through getaddrinfo (IPv4).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace platform::net {

// An IPv4 address in network byte order with a port in host byte order.
struct Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

// "a.b.c.d" of an address in network order.
std::string addressText(uint32_t address);
// A dotted address or a host name resolved to its first IPv4 address; false when it does not resolve.
bool resolve(const std::string& host, uint32_t& address);
// The host name of a reverse lookup; false when there is none.
bool reverseLookup(uint32_t address, std::string& name);
// The IPv4 address and the broadcast address (0 when it has none) of a named interface.
bool interfaceAddress(const std::string& name, uint32_t& address, uint32_t& broadcast);

// Owns one descriptor; one thread uses it at a time, except abort, which any thread may call to
// wake a thread blocked in one of its waits.
class Socket {
public:
    // Milliseconds a single wait may take at most when its caller gives no limit of its own.
    static constexpr int32_t kDefaultTimeout = 30000;

    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // SOCK_STREAM or SOCK_DGRAM over IPv4; false when the system refuses.
    bool create(int type);
    bool isValid() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    // Connects within the time-out; false on refusal, time-out or abort.
    bool connect(const Endpoint& to, int32_t timeoutMs = kDefaultTimeout);
    // Binds (with address reuse for listening sockets) and, for a stream socket, listens.
    bool bind(const Endpoint& at);
    bool listen(int backlog);
    // Waits for a connection at most the time-out (-1: until aborted); -1 on time-out or abort.
    int accept(Endpoint* from, int32_t timeoutMs);
    bool enableBroadcast();

    // Waits until the socket is readable (or writable); false on time-out or abort.
    bool waitReadable(int32_t timeoutMs);
    bool waitWritable(int32_t timeoutMs);
    // One receive after a wait; 0 at the end of the stream, -1 on error, time-out or abort.
    int32_t receive(void* buffer, int32_t size, int32_t timeoutMs = kDefaultTimeout);
    // One send after a wait, without SIGPIPE; -1 on error, time-out or abort.
    int32_t send(const void* data, int32_t length, int32_t timeoutMs = kDefaultTimeout);
    int32_t receiveFrom(void* buffer, int32_t size, Endpoint& from, int32_t timeoutMs);
    int32_t sendTo(const void* data, int32_t length, const Endpoint& to);

    bool localEndpoint(Endpoint& out) const;
    bool peerEndpoint(Endpoint& out) const;

    // Ends every wait on this socket and refuses further ones; the descriptor is shut down.
    void abort();
    bool isAborted() const { return aborted_.load(std::memory_order_acquire); }
    void close();

private:
    bool waitFor(short events, int32_t timeoutMs);

    int fd_ = -1;
    std::atomic<bool> aborted_ {false};
};

} // namespace platform::net

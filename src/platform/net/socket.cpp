// TCP and UDP sockets over POSIX with bounded, abortable waits.
#include "platform/net/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {
namespace {

// Waits are cut into slices so that an abort from another thread is seen soon even where shutting
// the descriptor down does not wake poll (an unconnected datagram socket).
constexpr int kSliceMs = 100;

sockaddr_in toSockaddr(const Endpoint& endpoint)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = endpoint.address;
    address.sin_port = htons(endpoint.port);
    return address;
}

Endpoint fromSockaddr(const sockaddr_in& address)
{
    return Endpoint {address.sin_addr.s_addr, ntohs(address.sin_port)};
}

} // namespace

std::string addressText(uint32_t address)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

bool resolve(const std::string& host, uint32_t& address)
{
    in_addr dotted {};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        address = dotted.s_addr;
        return true;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

bool reverseLookup(uint32_t address, std::string& name)
{
    sockaddr_in at = toSockaddr(Endpoint {address, 0});
    char host[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&at), sizeof at, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
        return false;
    name = host;
    return true;
}

bool interfaceAddress(const std::string& name, uint32_t& address, uint32_t& broadcast)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || name != entry->ifa_name)
            continue;
        address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        broadcast = (entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr
                        ? reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr
                        : 0;
        found = true;
    }
    freeifaddrs(list);
    return found;
}

Socket::~Socket()
{
    close();
}

bool Socket::create(int type)
{
    close();
    fd_ = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    return fd_ >= 0;
}

bool Socket::waitFor(short events, int32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fd_ >= 0 && !isAborted()) {
        int slice = kSliceMs;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return false;
            slice = static_cast<int>(std::min<long long>(left, kSliceMs));
        }
        pollfd entry {fd_, events, 0};
        const int ready = ::poll(&entry, 1, slice);
        if (ready > 0)
            return !isAborted();
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool Socket::waitReadable(int32_t timeoutMs)
{
    return waitFor(POLLIN, timeoutMs);
}

bool Socket::waitWritable(int32_t timeoutMs)
{
    return waitFor(POLLOUT, timeoutMs);
}

bool Socket::connect(const Endpoint& to, int32_t timeoutMs)
{
    if (fd_ < 0 || isAborted())
        return false;
    const sockaddr_in address = toSockaddr(to);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS || !waitWritable(timeoutMs))
        return false;
    int failure = 0;
    socklen_t length = sizeof failure;
    return getsockopt(fd_, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0;
}

bool Socket::bind(const Endpoint& at)
{
    if (fd_ < 0)
        return false;
    int one = 1;
    // Datagram listeners share their port with other instances on the same address.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const sockaddr_in address = toSockaddr(at);
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool Socket::listen(int backlog)
{
    return fd_ >= 0 && ::listen(fd_, backlog) == 0;
}

int Socket::accept(Endpoint* from, int32_t timeoutMs)
{
    if (!waitReadable(timeoutMs))
        return -1;
    sockaddr_in address {};
    socklen_t length = sizeof address;
    const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0 && from)
        *from = fromSockaddr(address);
    return fd;
}

bool Socket::enableBroadcast()
{
    int one = 1;
    return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) == 0;
}

int32_t Socket::receive(void* buffer, int32_t size, int32_t timeoutMs)
{
    if (size <= 0 || !waitReadable(timeoutMs))
        return -1;
    const ssize_t got = ::recv(fd_, buffer, static_cast<size_t>(size), 0);
    return static_cast<int32_t>(got);
}

int32_t Socket::send(const void* data, int32_t length, int32_t timeoutMs)
{
    if (length <= 0 || !waitWritable(timeoutMs))
        return -1;
    const ssize_t sent = ::send(fd_, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    return static_cast<int32_t>(sent);
}

int32_t Socket::receiveFrom(void* buffer, int32_t size, Endpoint& from, int32_t timeoutMs)
{
    if (size <= 0 || !waitReadable(timeoutMs))
        return -1;
    sockaddr_in address {};
    socklen_t length = sizeof address;
    const ssize_t got = ::recvfrom(fd_, buffer, static_cast<size_t>(size), 0,
                                   reinterpret_cast<sockaddr*>(&address), &length);
    if (got >= 0)
        from = fromSockaddr(address);
    return static_cast<int32_t>(got);
}

int32_t Socket::sendTo(const void* data, int32_t length, const Endpoint& to)
{
    if (fd_ < 0 || length < 0)
        return -1;
    const sockaddr_in address = toSockaddr(to);
    return static_cast<int32_t>(::sendto(fd_, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                         reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

bool Socket::localEndpoint(Endpoint& out) const
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    out = fromSockaddr(address);
    return true;
}

bool Socket::peerEndpoint(Endpoint& out) const
{
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    out = fromSockaddr(address);
    return true;
}

void Socket::abort()
{
    aborted_.store(true, std::memory_order_release);
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void Socket::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace platform::net

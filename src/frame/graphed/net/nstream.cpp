// Socket streams over the platform's sockets: TCP streams (plain or TLS), servers and datagrams.
#include "frame/graphed/net/nstream.h"

#include <string>
#include <sys/socket.h>

#include "frame/base/fclass.h"
#include "frame/base/flog.h"
#include "platform/net/tlssession.h"

OX_REGISTER_CLASS(NStream, 0)
OX_REGISTER_CLASS(NServer, 0)
OX_REGISTER_CLASS(NBroadcastStream, 0)

using platform::net::Endpoint;
using platform::net::Socket;

namespace {

// The reverse lookup's name, and the address text printed from the address itself.
void describe(const Endpoint& endpoint, CmCString& hostName, CmCString& addressText)
{
    std::string name;
    if (platform::net::reverseLookup(endpoint.address, name))
        hostName.assign(name.c_str()).trim();
    addressText.assign(platform::net::addressText(endpoint.address).c_str());
}

} // namespace

NStream::NStream(bool secure) : secure_(secure) {}

NStream::NStream(int acceptedDescriptor, bool secure) : socket_(std::make_unique<Socket>(acceptedDescriptor)), secure_(secure)
{
    fillPeerFields();
}

NStream::NStream(const NStream& other) : FStream(other), secure_(other.secure_), timeoutMs_(other.timeoutMs_) {}

NStream::~NStream()
{
    tls_.reset();
}

void NStream::fillLocalFields()
{
    Endpoint local;
    if (socket_ && socket_->localEndpoint(local)) {
        localPort = local.port;
        describe(local, localHostName, localAddressText);
    } else {
        localAddressText = " ";
    }
}

void NStream::fillPeerFields()
{
    Endpoint peer;
    if (socket_ && socket_->peerEndpoint(peer)) {
        peerPort = peer.port;
        describe(peer, peerHostName, peerAddressText);
    } else {
        peerAddressText = " ";
    }
}

bool NStream::connect(const char* host, uint16_t port, int32_t protocol)
{
    tls_.reset();
    socket_ = std::make_unique<Socket>();
    aborted_ = false;
    uint32_t address = 0;
    if (protocol != 6 || !host || !socket_->create(SOCK_STREAM)) {
        failure_ = "cannot make a socket";
        return false;
    }
    if (!platform::net::resolve(host, address)) {
        failure_.format("cannot resolve %s", host);
        return false;
    }
    if (!socket_->connect(Endpoint {address, port}, timeoutMs_)) {
        failure_.format("cannot connect to %s:%u", host, static_cast<unsigned>(port));
        return false;
    }
    if (secure_) {
        tls_ = std::make_unique<platform::net::TlsSession>(*socket_);
        std::string why;
        if (!tls_->connect(host, timeoutMs_, why)) {
            failure_.format("secure connection to %s refused: %s", host, why.c_str());
            fLog(FLog::kSystem, "%s", failure_.getText());
            tls_.reset();
            socket_->close();
            return false;
        }
    }
    if (socket_->isAborted())
        return false;
    fillLocalFields();
    return true;
}

int32_t NStream::read(void* buffer, int32_t count)
{
    if (!socket_ || !buffer || count <= 0)
        return 0;
    auto* bytes = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int32_t got = tls_ ? tls_->receive(bytes + done, count - done, timeoutMs_)
                                 : socket_->receive(bytes + done, count - done, timeoutMs_);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int32_t NStream::write(const void* buffer, int32_t count)
{
    if (!socket_ || !buffer || count <= 0)
        return 0;
    const auto* bytes = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int32_t sent = tls_ ? tls_->send(bytes + done, count - done, timeoutMs_)
                                  : socket_->send(bytes + done, count - done, timeoutMs_);
        if (sent <= 0)
            break;
        done += sent;
    }
    return done;
}

int32_t NStream::readLine(CmCString& line)
{
    line.assign("");
    std::string text;
    bool ended = false;
    while (static_cast<int32_t>(text.size()) < kMaxLine && !aborted_) {
        char byte = 0;
        if (read(&byte, 1) < 1) {
            ended = true;
            break;
        }
        if (byte == '\n' || byte == 0)
            break;
        text += byte;
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    if (aborted_ || (socket_ && socket_->isAborted()))
        return -1;
    if (ended && text.empty())
        return -1;
    line.assign(text.c_str(), static_cast<int32_t>(text.size()));
    return line.getLength();
}

bool NStream::close()
{
    if (tls_) {
        tls_->shutdown();
        tls_.reset();
    }
    if (socket_)
        socket_->close();
    return true;
}

void NStream::abort()
{
    if (aborted_.exchange(true))
        return;
    if (socket_)
        socket_->abort();
}

NServer::NServer(uint16_t port, uint32_t address, bool secure)
    : socket_(std::make_unique<Socket>()), port_(port), address_(address), secure_(secure)
{
    if (!socket_->create(SOCK_STREAM))
        state_ = 3;
}

NServer::NServer(const NServer& other)
    : FShared(other), socket_(std::make_unique<Socket>()), port_(other.port_), address_(other.address_),
      secure_(other.secure_)
{
    if (!socket_->create(SOCK_STREAM))
        state_ = 3;
}

bool NServer::listen(int32_t backlog)
{
    if (!socket_->isValid())
        return false;
    state_ = 1;
    if (!socket_->bind(Endpoint {address_, port_})) {
        socket_->close();
        return false;
    }
    if (!socket_->listen(backlog)) {
        socket_->close();
        state_ = 3;
        return false;
    }
    state_ = 2;
    return true;
}

NStream* NServer::accept(int32_t timeoutMs)
{
    const int fd = socket_->accept(nullptr, timeoutMs);
    return fd >= 0 ? new NStream(fd, secure_) : nullptr;
}

void NServer::abort()
{
    socket_->abort();
    state_ = 3;
}

uint16_t NServer::getPort() const
{
    Endpoint local;
    return socket_->localEndpoint(local) ? local.port : 0;
}

bool NBroadcastStream::open(uint16_t port, uint32_t address)
{
    udpPort_ = port;
    socket_ = std::make_unique<Socket>();
    if (!socket_->create(SOCK_DGRAM))
        return false;
    if (mode_ == kReceive) {
        if (!socket_->bind(Endpoint {address, port}))
            return false;
        fillLocalFields();
        return true;
    }
    // A sender bound to an address leaves through that address's interface.
    if (address != 0 && !socket_->bind(Endpoint {address, 0}))
        return false;
    return socket_->enableBroadcast();
}

int32_t NBroadcastStream::read(void* buffer, int32_t size)
{
    if (mode_ != kReceive || !socket_ || !buffer || size <= 0)
        return 0;
    Endpoint from;
    const int32_t got = socket_->receiveFrom(buffer, size, from, timeoutMs_);
    if (got < 0)
        return 0;
    sender_ = from.address;
    peerPort = from.port;
    peerAddressText.assign(platform::net::addressText(from.address).c_str());
    return got;
}

int32_t NBroadcastStream::write(const void* data, int32_t length)
{
    if (mode_ != kSend || !socket_ || !data)
        return 0;
    return socket_->sendTo(data, length, Endpoint {target_, udpPort_});
}

// Socket streams: NStream, a byte stream over a TCP connection (through TLS when secure); NServer,
// a listening TCP server that makes them; NBroadcastStream, UDP datagrams to and from a port.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "frame/base/cmcstring.h"
#include "frame/storage/fstream.h"
#include "platform/net/socket.h"

namespace platform::net {
class TlsSession;
}

// Reference-counted; made by its user (a URL handler, a server's accept), used by one thread at a
// time; abort may come from another thread to wake a blocked read. Every wait is bounded.
class NStream : public FStream {
    OX_CLASS(NStream, FStream)
public:
    // The longest line readLine collects; the rest of a longer line is left unread.
    static constexpr int32_t kMaxLine = 8192;

    explicit NStream(bool secure = false);
    // A stream on an accepted connection; the peer fields are filled from it.
    NStream(int acceptedDescriptor, bool secure);
    NStream(const NStream& other);
    ~NStream() override;

    using FStream::readLine;
    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int64_t seek(int64_t, FSeekMode) override { return 0; }
    int64_t getPosition() override { return 0; }
    void rewind() override {}
    void flush() override {}

    // Connects to the host (a dotted address or a name) and port; a secure stream then runs the
    // TLS handshake, verifying the certificate for that host name.
    [[nodiscard]] virtual bool connect(const char* host, uint16_t port, int32_t protocol);
    virtual bool close();
    // One line without its LF (and a CR before it): its length, or -1 when aborted or when the
    // connection ended before any byte. Stops at kMaxLine bytes.
    virtual int32_t readLine(CmCString& line);
    virtual void abort();

    bool isSecure() const { return secure_; }
    // Milliseconds each wait for the peer may take.
    void setTimeout(int32_t milliseconds) { timeoutMs_ = milliseconds; }
    // Why the last connect failed, for the log.
    const CmCString& getFailure() const { return failure_; }

    CmCString peerHostName, peerAddressText, localHostName, localAddressText;
    uint16_t peerPort = 0, localPort = 0;

protected:
    void fillLocalFields();
    void fillPeerFields();

    std::unique_ptr<platform::net::Socket> socket_;
    std::unique_ptr<platform::net::TlsSession> tls_;
    bool secure_ = false;
    std::atomic<bool> aborted_{false}; // set by abort from any thread
    int32_t timeoutMs_ = platform::net::Socket::kDefaultTimeout;
    CmCString failure_;
};

// Reference-counted; owned by the thread that listens. State 0 new, 1 binding, 2 listening, 3 closed.
class NServer : public FShared {
    OX_CLASS(NServer, FShared)
public:
    explicit NServer(uint16_t port = 0, uint32_t address = 0, bool secure = false);
    NServer(const NServer& other);

    // Binds to the address and port and listens; false when the port is taken.
    [[nodiscard]] bool listen(int32_t backlog);
    // A stream on the next connection, or null after the time-out (-1: none) or an abort.
    NStream* accept(int32_t timeoutMs);
    void abort();
    uint16_t getPort() const;
    int32_t getState() const { return state_; }

private:
    std::unique_ptr<platform::net::Socket> socket_;
    uint16_t port_;
    uint32_t address_;
    bool secure_;
    int32_t state_ = 0;
};

// Datagrams: in receive mode bound to a port (on one address, or all), in send mode sending to a
// broadcast (or any) address. The sender of the last datagram read is in the peer fields.
class NBroadcastStream : public NStream {
    OX_CLASS(NBroadcastStream, NStream)
public:
    static constexpr int16_t kSend = 0;
    static constexpr int16_t kReceive = 1;

    explicit NBroadcastStream(int16_t mode = kSend) : mode_(mode) {}
    NBroadcastStream(const NBroadcastStream& other) : NStream(other), mode_(other.mode_) {}

    // Receive mode binds to the address (0: all) and port; send mode allows broadcasts.
    [[nodiscard]] bool open(uint16_t port, uint32_t address = 0);
    // One datagram, waiting at most the stream's time-out; 0 when none came.
    int32_t read(void* buffer, int32_t size) override;
    // One datagram to the target address (255.255.255.255 unless set) and the port.
    int32_t write(const void* data, int32_t length) override;
    bool connect(const char*, uint16_t, int32_t) override { return false; }
    bool close() override { return true; }
    using NStream::readLine;
    int32_t readLine(CmCString&) override { return 0; }
    void setTarget(uint32_t address) { target_ = address; }
    uint32_t getSenderAddress() const { return sender_; }

private:
    int16_t mode_;
    uint16_t udpPort_ = 0;
    uint32_t target_ = 0xffffffffu;
    uint32_t sender_ = 0;
};

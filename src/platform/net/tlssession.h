// A TLS client session over a connected socket (OpenSSL): the server's certificate chain is
// verified against the system's trust store and its name checked against the host name.
#pragma once

#include <cstdint>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace platform::net {

class Socket;

// Owned by the stream that made it, used on that stream's thread; the socket outlives it. The trust
// store is OpenSSL's default one, which SSL_CERT_FILE and SSL_CERT_DIR can point elsewhere.
class TlsSession {
public:
    explicit TlsSession(Socket& socket);
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // The handshake within the time-out; false when it fails or the certificate does not verify
    // for the host name (then `failure` says why).
    bool connect(const std::string& hostName, int32_t timeoutMs, std::string& failure);
    // As Socket::receive and Socket::send, through the session; 0 at a clean end of the stream.
    int32_t receive(void* buffer, int32_t size, int32_t timeoutMs);
    int32_t send(const void* data, int32_t length, int32_t timeoutMs);
    void shutdown();

private:
    // Waits for what the last call asked for; false on time-out, abort or a hard error.
    bool waitAfter(int result, int32_t timeoutMs);

    Socket& socket_;
    ::ssl_ctx_st* context_ = nullptr;
    ::ssl_st* ssl_ = nullptr;
};

} // namespace platform::net

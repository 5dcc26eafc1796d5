// A verifying TLS client session over a non-blocking socket.
#include "platform/net/tlssession.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/net/socket.h"

namespace platform::net {

TlsSession::TlsSession(Socket& socket) : socket_(socket)
{
    context_ = SSL_CTX_new(TLS_client_method());
    if (!context_)
        return;
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(context_);
    ssl_ = SSL_new(context_);
}

TlsSession::~TlsSession()
{
    if (ssl_)
        SSL_free(ssl_);
    if (context_)
        SSL_CTX_free(context_);
}

bool TlsSession::waitAfter(int result, int32_t timeoutMs)
{
    switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ:
        return socket_.waitReadable(timeoutMs);
    case SSL_ERROR_WANT_WRITE:
        return socket_.waitWritable(timeoutMs);
    default:
        return false;
    }
}

bool TlsSession::connect(const std::string& hostName, int32_t timeoutMs, std::string& failure)
{
    if (!ssl_ || !socket_.isValid()) {
        failure = "no TLS context";
        return false;
    }
    SSL_set_fd(ssl_, socket_.descriptor());
    SSL_set_tlsext_host_name(ssl_, hostName.c_str());
    // The certificate must name the host (or carry its address, for a dotted host).
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1)
        X509_VERIFY_PARAM_set1_host(param, hostName.c_str(), 0);
    for (;;) {
        ERR_clear_error();
        const int result = SSL_connect(ssl_);
        if (result == 1)
            return true;
        if (!waitAfter(result, timeoutMs)) {
            const long verify = SSL_get_verify_result(ssl_);
            failure = verify != X509_V_OK ? X509_verify_cert_error_string(verify) : "TLS handshake failed";
            return false;
        }
    }
}

int32_t TlsSession::receive(void* buffer, int32_t size, int32_t timeoutMs)
{
    if (!ssl_ || size <= 0)
        return -1;
    for (;;) {
        ERR_clear_error();
        const int result = SSL_read(ssl_, buffer, size);
        if (result > 0)
            return result;
        if (SSL_get_error(ssl_, result) == SSL_ERROR_ZERO_RETURN)
            return 0;
        if (!waitAfter(result, timeoutMs))
            return -1;
    }
}

int32_t TlsSession::send(const void* data, int32_t length, int32_t timeoutMs)
{
    if (!ssl_ || length <= 0)
        return -1;
    for (;;) {
        ERR_clear_error();
        const int result = SSL_write(ssl_, data, length);
        if (result > 0)
            return result;
        if (!waitAfter(result, timeoutMs))
            return -1;
    }
}

void TlsSession::shutdown()
{
    if (ssl_)
        SSL_shutdown(ssl_);
}

} // namespace platform::net

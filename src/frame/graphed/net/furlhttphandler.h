// The URL handlers of "http" and "https": one HTTP/1.0 GET, directly or through a proxy, following
// redirects and answering Basic authentication; the body is left in the stream for the caller.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fcondition.h"
#include "frame/graphed/net/furl.h"

class NStream;

// Made by the scheme's factory for one URL, which owns it. open runs on a worker thread; a
// server's request for a password is answered on the main thread ("authenticate WWW"), which
// signals the condition. abort may come from any thread.
class FUrlHttpHandler : public FUrlHandler {
    OX_CLASS(FUrlHttpHandler, FUrlHandler)
public:
    // How many redirects and authentication requests one open follows, and how long it waits for
    // the user's answer.
    static constexpr int32_t kMaxRedirects = 5;
    static constexpr int32_t kMaxAuthRetries = 2;
    static constexpr int32_t kCredentialsWaitMs = 300000;

    explicit FUrlHttpHandler(FUrl* url = nullptr, bool secure = false);
    FUrlHttpHandler(const FUrlHttpHandler& other);
    ~FUrlHttpHandler() override;

    [[nodiscard]] bool open() override;
    bool close() override;
    void abort() override;
    int32_t getContentLength() override { return contentLength_; }
    int32_t handleMessage(FMessage& message) override;

    // The status of the last response head read, 0 before one.
    int32_t getStatus() const { return status_; }
    // Milliseconds each wait for the server may take.
    void setTimeout(int32_t milliseconds) { timeoutMs_ = milliseconds; }

    // The proxy password lives in its own file in the user's settings folder, readable by the user
    // only, never in the settings store. An empty text removes it.
    static bool setProxyPassword(const char* password);
    static CmCString getProxyPassword();

    // The request text for the URL as sent (also for tests); empty when it cannot be made.
    std::string buildRequest(bool throughProxy, const char* proxyUser, const char* proxyPassword);

    // "user:password" in Base64 without line breaks; false for an empty text or one with a byte of
    // 128 or more.
    [[nodiscard]] static bool encodeBase64(CmCString& text);

protected:
    // Asks the user for name and password (on the main thread); true when confirmed.
    virtual bool askCredentials(CmCString& name, CmCString& secret);
    // A new, unconnected stream for one connection attempt (a TLS one for a secure handler).
    virtual FRef<NStream> makeStream();

private:
    bool openOnce(int32_t redirects, int32_t authRetries);
    // Points the URL at a redirect's target; false, the URL unchanged, for a target refused.
    bool followRedirect(const std::string& location);

    int32_t contentLength_ = 0;
    int32_t proxyAuthentication_ = 0;
    int32_t serverAuthentication_ = 0;
    CmCString user_, password_;
    bool credentialsGiven_ = false;
    FCondition condition_;
    bool secure_ = false;
    int32_t status_ = 0;
    int32_t timeoutMs_ = 30000;
    NStream* currentStream() const;
    void setStream(FRef<FStream> stream);
    // Guards the stream field between the opening thread and one that aborts.
    mutable std::mutex streamLock_;
};

// The handler of "https": the same exchange through a verified TLS connection.
class FUrlHttpsHandler : public FUrlHttpHandler {
    OX_CLASS(FUrlHttpsHandler, FUrlHttpHandler)
public:
    explicit FUrlHttpsHandler(FUrl* url = nullptr) : FUrlHttpHandler(url, true) {}
    FUrlHttpsHandler(const FUrlHttpsHandler& other) = default;
};

// Registers "http" (port 80) and "https" (port 443); the start-up initialisers call it.
bool registerHttpHandlers();

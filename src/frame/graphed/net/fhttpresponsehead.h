// FHttpResponseHead: reads the lines of an HTTP response head one by one and says what each asks
// of the client (go on, follow a redirect, authenticate to the proxy or the server, or stop).
#pragma once

#include <cstdint>
#include <string>

// A value of the client that reads one response; no outside state.
class FHttpResponseHead {
public:
    enum class Step { kMore, kEnd, kRedirect, kProxyAuthentication, kServerAuthentication };

    // One line without its line end. `secure`: the connection runs through TLS, the only one over
    // which a server may be given a password.
    Step addLine(const std::string& line, bool secure);

    int32_t getStatus() const { return status_; }
    int32_t getContentLength() const { return contentLength_; }
    bool hasStatusLine() const { return !first_; }
    // The target of a redirect, once addLine answered kRedirect.
    const std::string& getLocation() const { return location_; }

    // The header's value when the line names it (in any case), trimmed; else false.
    static bool headerValue(const std::string& line, const char* name, std::string& value);

private:
    bool first_ = true;
    int32_t status_ = 0;
    int32_t contentLength_ = 0;
    std::string location_;
};

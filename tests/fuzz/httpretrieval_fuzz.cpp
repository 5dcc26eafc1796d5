// Fuzz target: a whole HTTP retrieval as a URL's own handler runs it, against scripted server
// answers instead of a network: the input holds one answer per connection, split at form feeds,
// the last one repeated. Redirects (relative, absolute, to other schemes), proxy authentication
// and the body read after the head are all driven by the answers.
#include "fuzzsupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/net/furl.h"
#include "frame/graphed/net/furlhttphandler.h"
#include "frame/graphed/net/nstream.h"

namespace {

// The answers of this run, one per connection.
std::vector<std::string> gAnswers;
size_t gConnections = 0;

// A connection that reaches nobody: it takes the request and gives the next scripted answer.
class ScriptedStream : public NStream {
public:
    explicit ScriptedStream(std::string answer) : answer_(std::move(answer)) {}

    bool connect(const char*, uint16_t, int32_t) override { return true; }
    int32_t write(const void*, int32_t count) override { return count; }
    int32_t read(void* buffer, int32_t count) override
    {
        if (!buffer || count <= 0)
            return 0;
        const size_t n = std::min(static_cast<size_t>(count), answer_.size() - at_);
        std::memcpy(buffer, answer_.data() + at_, n);
        at_ += n;
        return static_cast<int32_t>(n);
    }
    bool close() override { return true; }

private:
    std::string answer_;
    size_t at_ = 0;
};

class ScriptedHandler : public FUrlHttpHandler {
public:
    using FUrlHttpHandler::FUrlHttpHandler;

protected:
    FRef<NStream> makeStream() override
    {
        const std::string& answer = gAnswers.empty() ? std::string() : gAnswers[std::min(gConnections, gAnswers.size() - 1)];
        ++gConnections;
        return FRef<NStream>::adopt(new ScriptedStream(answer));
    }
};

FUrlHandler* makeScripted(FUrl& url) { return new ScriptedHandler(&url, false); }

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find('\f'); at != std::string::npos; at = text.find('\f', start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("plain", std::string("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
    addSeed("redirects", std::string("HTTP/1.0 302 Found\r\nLocation: /next\r\n\r\n\f"
                                     "HTTP/1.1 301 Moved\r\nLocation: http://elsewhere.invalid:8080/a\r\n\r\n\f"
                                     "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    addSeed("schemes", std::string("HTTP/1.0 307 Again\r\nLocation: ftp://elsewhere.invalid/x\r\n\r\n\f"
                                   "HTTP/1.0 302 Found\r\nLocation: https://elsewhere.invalid/y\r\n\r\n"));
    addSeed("loop", std::string("HTTP/1.0 302 Found\r\nLocation: http://u:p@loop.invalid/\r\n\r\n"));
    addSeed("proxy", std::string("HTTP/1.1 407 Proxy\r\nProxy-Authenticate: Basic realm=p\r\n\r\n\f"
                                 "HTTP/1.1 200 OK\r\ncontent-length: 99999999999\r\n\r\nshort"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = registerUrlHandler("http", 80, makeScripted);
    if (!registered)
        return 0;
    gAnswers = split(std::string(reinterpret_cast<const char*>(data), size));
    gConnections = 0;
    // The URL owns its handler, as when the program opens one.
    auto url = FRef<FUrl>::adopt(new FUrl("http://start.invalid/index.html"));
    if (!url->resolveHandler())
        return 0;
    FUrlHandler* handler = url->getHandler();
    if (handler->open()) {
        std::string body(static_cast<size_t>(std::min(handler->getContentLength(), 1 << 16)), '\0');
        if (FStream* stream = handler->getStream())
            (void)stream->read(body.data(), static_cast<int32_t>(body.size()));
    }
    (void)handler->close();
    (void)url->getText();
    return 0;
}

// Fuzz target: an HTTP response head cut into lines as the socket stream reads them (at LF or NUL,
// a CR before the LF dropped, at most 8 KiB a line), each read as a header; redirect targets parsed.
#include "fuzzsupport.h"

#include <string>

#include "frame/graphed/net/fhttpresponsehead.h"
#include "frame/graphed/net/furl.h"
#include "frame/graphed/net/nstream.h"

void fuzz::makeSeeds()
{
    addSeed("redirect", std::string("HTTP/1.0 302 Found\r\nContent-Length: 0\r\nLocation: https://h:1/x\r\n\r\n"));
    addSeed("auth", std::string("HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm=x\r\n\r\nbody"));
    addSeed("proxy", std::string("HTTP/1.1 407 No\r\nProxy-Authenticate: basic\r\ncontent-length: 99999999999\r\n\r\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    FHttpResponseHead head;
    std::string line;
    for (size_t i = 0; i <= size; ++i) {
        const bool end = i == size || text[i] == '\n' || text[i] == 0 ||
                         line.size() == static_cast<size_t>(NStream::kMaxLine);
        if (!end) {
            line += text[i];
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const FHttpResponseHead::Step step = head.addLine(line, true);
        if (step == FHttpResponseHead::Step::kRedirect) {
            auto url = FRef<FUrl>::adopt(new FUrl(head.getLocation().c_str()));
            (void)url->getText();
        }
        if (step != FHttpResponseHead::Step::kMore)
            break;
        line.clear();
    }
    (void)head.getStatus();
    (void)head.getContentLength();
    return 0;
}

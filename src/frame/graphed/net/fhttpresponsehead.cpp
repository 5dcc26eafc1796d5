// Reading an HTTP response head line by line: status, content length, redirects, authentication.
#include "frame/graphed/net/fhttpresponsehead.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool startsWithBasic(const std::string& value)
{
    return value.size() >= 5 && strncasecmp(value.c_str(), "Basic", 5) == 0;
}

} // namespace

bool FHttpResponseHead::headerValue(const std::string& line, const char* name, std::string& value)
{
    const size_t length = std::strlen(name);
    if (line.size() < length || strncasecmp(line.c_str(), name, length) != 0)
        return false;
    size_t from = length;
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
        ++from;
    size_t to = line.size();
    while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t'))
        --to;
    value = line.substr(from, to - from);
    return true;
}

FHttpResponseHead::Step FHttpResponseHead::addLine(const std::string& line, bool secure)
{
    if (line.empty())
        return Step::kEnd;
    std::string value;
    if (first_) {
        first_ = false;
        const size_t space = line.find(' ');
        const long status = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
        status_ = status > 0 && status < 1000 ? static_cast<int32_t>(status) : 0;
    } else if (headerValue(line, "Content-Length:", value)) {
        const long long length = std::strtoll(value.c_str(), nullptr, 10);
        contentLength_ = length > 0 && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
    } else if ((status_ == 301 || status_ == 302 || status_ == 307) && headerValue(line, "Location:", value)) {
        location_ = value;
        return Step::kRedirect;
    } else if (status_ == 407 && headerValue(line, "Proxy-Authenticate:", value) && startsWithBasic(value)) {
        return Step::kProxyAuthentication;
    } else if (status_ == 401 && secure && headerValue(line, "WWW-Authenticate:", value) && startsWithBasic(value)) {
        return Step::kServerAuthentication;
    }
    return Step::kMore;
}

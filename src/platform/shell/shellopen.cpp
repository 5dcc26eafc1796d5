// Opening addresses with xdg-open and xdg-email through posix_spawnp: an argument vector, no shell.
#include "platform/shell/shellopen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

extern char** environ;

namespace platform::shell {

namespace {
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace

bool isOpenableUrl(const std::string& url)
{
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F)
            return false;
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") ||
           startsWithNoCase(url, "mailto:") || startsWithNoCase(url, "file:");
}

std::string percentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool openUrl(const std::string& url)
{
    if (!isOpenableUrl(url))
        return false;
    const char* program = startsWithNoCase(url, "mailto:") ? "xdg-email" : "xdg-open";
    std::string argument = url;
    char* argv[] = {const_cast<char*>(program), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener usually returns at once; a detached waiter keeps it from staying a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace platform::shell

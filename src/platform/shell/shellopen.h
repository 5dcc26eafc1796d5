// Opening a document or address with the user's default program (xdg-open) and composing a mail
// (xdg-email): one argument each, started without a shell.
#pragma once

#include <string>

namespace platform::shell {

// Only "http:", "https:", "mailto:" and "file:" addresses (scheme in any case) are passed on; a
// text with control characters is refused too.
bool isOpenableUrl(const std::string& url);
// Percent-encodes everything of a mailto text but unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);
// Starts the program ("xdg-open", or "xdg-email" for mailto addresses, found on PATH) with the
// address as its only argument; the child is reaped in the background. False when the address is
// refused or the program cannot be started.
bool openUrl(const std::string& url);

} // namespace platform::shell

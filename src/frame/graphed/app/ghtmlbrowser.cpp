// Finding the browser program and handing web and mail addresses to the desktop's opener.
#include "frame/graphed/app/ghtmlbrowser.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "frame/base/fclass.h"
#include "platform/shell/shellopen.h"

OX_REGISTER_CLASS(GHTMLBrowser, 0)

namespace {
GHTMLBrowser* gBrowser = nullptr;

constexpr const char* kMailScheme = "mailto:";

// The full path of an executable program found on PATH, or empty.
std::string findOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    const std::string folders(path);
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}
} // namespace

GHTMLBrowser::GHTMLBrowser(int32_t mode) : mode_(mode)
{
    // The desktop's opener stands for both the program associated with web documents and the
    // default browser: it starts whichever the user chose.
    if (mode != 2 && mode != 3)
        browser_.assign(findOnPath("xdg-open").c_str());
}

bool GHTMLBrowser::openURL(const char* parameters)
{
    if (browser_.isEmpty() || !parameters || !*parameters)
        return false;
    return platform::shell::openUrl(parameters);
}

CmCString GHTMLBrowser::buildMailText(const char* address, const char* subject, const char* body)
{
    CmCString text;
    const CmCString given(address ? address : "");
    if (given.find(kMailScheme) < 0)
        text.assign(kMailScheme);
    text.append(given);
    if (subject || body)
        text.append("?");
    // Encoded, so that a '&', '#' or blank in them cannot end them early or add fields of its own.
    if (subject) {
        text.append("subject=");
        text.append(platform::shell::percentEncode(subject).c_str());
    }
    if (body) {
        if (subject)
            text.append("&");
        text.append("body=");
        text.append(platform::shell::percentEncode(body).c_str());
    }
    return text;
}

bool GHTMLBrowser::sendMail(const char* address, const char* subject, const char* body)
{
    return platform::shell::openUrl(buildMailText(address, subject, body).getText());
}

GHTMLBrowser* GHTMLBrowser::getGlobal() { return gBrowser; }

void GHTMLBrowser::setGlobal(GHTMLBrowser* browser) { gBrowser = browser; }

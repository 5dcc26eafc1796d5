// GHTMLBrowser: hands web addresses to the user's web browser and mail addresses to the user's
// mail program, through the desktop's opener.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Not reference-counted: its creator owns it. The one global browser is made by the program's
// application object and lives as long as it; link views reach it through getGlobal. Main thread.
class GHTMLBrowser : public CmObject {
    OX_CLASS(GHTMLBrowser, CmObject)
public:
    // Mode 1 uses the opener for web documents (what the application makes); modes 2 and 3 find no
    // browser at all; every other mode uses the desktop's default browser, which here is the same
    // opener.
    explicit GHTMLBrowser(int32_t mode = 0);
    GHTMLBrowser(const GHTMLBrowser& other) = default;

    // Starts the browser with the text as the address to show; false without a browser or when the
    // address is refused (only web, mail and file addresses without control characters pass).
    bool openURL(const char* parameters);
    // Hands "mailto:" and the address, with an optional subject and body (percent-encoded), to the
    // mail program; false when it could not be started.
    bool sendMail(const char* address, const char* subject, const char* body);
    // The mail address text sendMail hands on.
    static CmCString buildMailText(const char* address, const char* subject, const char* body);

    int32_t getMode() const { return mode_; }
    // The full path of the browser program; empty when none was found.
    const CmCString& getBrowser() const { return browser_; }

    static GHTMLBrowser* getGlobal();
    // Installs (or with null removes) the global browser; the caller keeps owning it.
    static void setGlobal(GHTMLBrowser* browser);

private:
    int32_t mode_ = 0;
    CmCString browser_;
};

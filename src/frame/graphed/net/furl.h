// FUrl, a URL split into protocol, host, port, file, user and password; the handlers that open
// URLs (FUrlHandler) and the process-wide registry of their factories by scheme.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fstream.h"

class FUrl;

// Made by a factory for one URL, which owns it; the URL is not retained. Used by one thread at a
// time; abort may come from another.
class FUrlHandler : public FShared {
    OX_ABSTRACT_CLASS(FUrlHandler, FShared)
public:
    explicit FUrlHandler(FUrl* url = nullptr) : url_(url) {}
    FUrlHandler(const FUrlHandler& other) : FShared(other), url_(other.url_) {}

    [[nodiscard]] virtual bool open() = 0;
    virtual bool close() = 0;
    // Wakes a blocked open or read; nothing in the base.
    virtual void abort() {}
    virtual FStream* getStream() { return stream_.get(); }
    virtual int32_t getContentLength() { return 0; }

    FUrl* getUrl() const { return url_; }

protected:
    FUrl* url_;
    FRef<FStream> stream_;
};

using FUrlHandlerFactory = FUrlHandler* (*)(FUrl& url);

// Reference-counted; the URL owns its handler. Parsing refuses texts with control characters
// (a CR or LF would end a request line early and let the rest of the text become headers).
class FUrl : public FPath {
    OX_CLASS(FUrl, FPath)
public:
    explicit FUrl(const char* text = "");
    FUrl(const char* protocol, const char* host, uint16_t port, const char* file, const char* user,
         const char* password);
    FUrl(const char* protocol, const char* host, const char* file);
    FUrl(const FUrl& other);
    ~FUrl() override;

    // Parses the trimmed text; one holding a control character is refused and changes nothing.
    void setName(const char* text) override;
    const CmCString& getName() const override { return name_; }
    bool getNameWithoutExtension(CmCString&) const override { return false; }
    // The printed form, without user and password.
    const CmCString& getText();
    [[nodiscard]] bool resolveHandler();
    FUrlHandler* getHandler() const { return handler_.get(); }
    bool setDefaultPort();
    void assign(const FUrl& other);
    void setFileEscaped(const char* text);
    bool isEqual(const CmObject* other) const override;
    // Protocol, host, port, file, user and an empty password (the password is never stored);
    // read back with user and password from records of class version 1 on.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;
    // "Protocol", "Host", "Port", then "File" and "User" when not empty.
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // False when the last setName was refused.
    bool isAccepted() const { return accepted_; }

    CmCString protocol, host, file, user, password;
    uint16_t port = 0;

private:
    FRef<FUrlHandler> handler_;
    bool accepted_ = true;
};

// Registers a scheme with its default port and factory; entries are kept in registration order
// and never removed.
bool registerUrlHandler(const char* protocol, uint16_t defaultPort, FUrlHandlerFactory factory);
// The default port of the first entry for the protocol; false when none is registered.
bool findDefaultPort(const char* protocol, uint16_t& port);

// Percent escaping in place: unreserved bytes stay, every other becomes "%" and two hex digits.
void escapeUrlText(CmCString& text);
// Percent decoding in place; a "%" too near the end of the text is dropped with what follows it.
void unescapeUrlText(CmCString& text);

// URL parsing and printing, percent escaping and the registry of URL handler factories.
#include "frame/graphed/net/furl.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fhexdigit.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FUrl, 1)
OX_REGISTER_CLASS(FUrlHandler, 0)

namespace {

struct UrlMetaHandler {
    std::string protocol;
    uint16_t defaultPort;
    FUrlHandlerFactory factory;
};

// Filled at start-up by the schemes' initialisers, read from any thread afterwards.
std::vector<UrlMetaHandler>& registry()
{
    static std::vector<UrlMetaHandler> entries;
    return entries;
}

std::mutex& registryLock()
{
    static std::mutex lock;
    return lock;
}

bool hasControlCharacter(const char* text)
{
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at)
        if (*at < 0x20 || *at == 0x7f)
            return true;
    return false;
}

bool isUnreserved(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
           c == '/' || c == '&' || c == '+' || c == '=' || c == '?' || c == '_' || c == '~';
}

} // namespace

bool registerUrlHandler(const char* protocol, uint16_t defaultPort, FUrlHandlerFactory factory)
{
    std::lock_guard guard(registryLock());
    registry().push_back({protocol ? protocol : "", defaultPort, factory});
    return true;
}

bool findDefaultPort(const char* protocol, uint16_t& port)
{
    std::lock_guard guard(registryLock());
    for (const UrlMetaHandler& entry : registry())
        if (CmCString(entry.protocol.c_str()).compare(protocol) == 0) {
            port = entry.defaultPort;
            return true;
        }
    return false;
}

void escapeUrlText(CmCString& text)
{
    std::string out;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text.getText()); *at; ++at) {
        if (isUnreserved(*at)) {
            out += static_cast<char>(*at);
        } else {
            static const char digits[] = "0123456789abcdef";
            out += '%';
            out += digits[*at >> 4];
            out += digits[*at & 15];
        }
    }
    text.assign(out.c_str());
}

void unescapeUrlText(CmCString& text)
{
    const std::string in = text.getText();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // The two digits may be missing at the end of the text: what is there goes with the "%".
        const int high = i + 1 < in.size() ? fHexDigitValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? fHexDigitValue(in[i + 2]) : -1;
        const int value = high < 0 ? 0 : low < 0 ? high : high * 16 + low;
        if (value != 0)
            out += static_cast<char>(value);
        i += std::min<size_t>(2, in.size() - 1 - i);
    }
    text.assign(out.c_str());
}

FUrl::FUrl(const char* text)
{
    FUrl::setName(text);
}

FUrl::FUrl(const char* protocolText, const char* hostText, uint16_t portNumber, const char* fileText,
           const char* userText, const char* passwordText)
    : protocol(protocolText), host(hostText), file(fileText), user(userText), password(passwordText), port(portNumber)
{
    host.trim();
    file.trim();
}

FUrl::FUrl(const char* protocolText, const char* hostText, const char* fileText)
    : protocol(protocolText), host(hostText), file(fileText)
{
    host.trim();
    file.trim();
    setDefaultPort();
}

FUrl::FUrl(const FUrl& other)
    : FPath(other), protocol(other.protocol), host(other.host), file(other.file), user(other.user),
      password(other.password), port(other.port)
{
}

FUrl::~FUrl() = default;

void FUrl::setName(const char* text)
{
    CmCString rest(text);
    rest.trim();
    accepted_ = text && !hasControlCharacter(rest.getText());
    if (!accepted_)
        return;
    if (const int32_t at = rest.find("://"); at >= 0) {
        protocol.assign(rest.getText(), at);
        rest.assign(CmCString(rest.getText() + at + 3));
    }
    if (const int32_t at = rest.find("/"); at >= 0) {
        file.assign(rest.getText() + at + 1);
        rest.assign(CmCString(rest.getText(), at));
    }
    if (const int32_t at = rest.find("@"); at >= 0) {
        const CmCString credentials(rest.getText(), at);
        rest.assign(CmCString(rest.getText() + at + 1));
        if (const int32_t colon = credentials.find(":"); colon >= 0) {
            user.assign(credentials.getText(), colon);
            password.assign(credentials.getText() + colon + 1);
        }
    }
    const int32_t colon = rest.find(":");
    if (colon >= 0) {
        const long number = std::strtol(rest.getText() + colon + 1, nullptr, 10);
        port = number > 0 && number <= 65535 ? static_cast<uint16_t>(number) : 0;
        rest.assign(CmCString(rest.getText(), colon));
    }
    host = rest;
    if (colon < 0)
        setDefaultPort();
    // A changed URL may need another handler.
    handler_.reset();
}

const CmCString& FUrl::getText()
{
    CmCString text(protocol);
    text.append("://").append(host.getText());
    if (port > 0)
        text.append(CmCString().format(":%u", static_cast<unsigned>(port)).getText());
    if (!file.isEmpty())
        text.append("/").append(file.getText());
    else if (!host.isEmpty())
        text.append("/");
    name_ = text;
    return name_;
}

bool FUrl::resolveHandler()
{
    if (handler_)
        return true;
    std::vector<UrlMetaHandler> entries;
    {
        std::lock_guard guard(registryLock());
        entries = registry();
    }
    for (const UrlMetaHandler& entry : entries) {
        if (protocol.compare(entry.protocol.c_str()) != 0 || !entry.factory)
            continue;
        if (FUrlHandler* made = entry.factory(*this)) {
            handler_ = FRef<FUrlHandler>::adopt(made);
            return true;
        }
    }
    return false;
}

bool FUrl::setDefaultPort()
{
    uint16_t found = 0;
    if (!findDefaultPort(protocol.getText(), found))
        return false;
    port = found;
    return true;
}

void FUrl::assign(const FUrl& other)
{
    protocol = other.protocol;
    host = other.host;
    port = other.port;
    file = other.file;
    handler_.reset();
}

void FUrl::setFileEscaped(const char* text)
{
    file.assign(text);
    escapeUrlText(file);
}

bool FUrl::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<FUrl>())
        return false;
    const auto& url = static_cast<const FUrl&>(*other);
    return protocol.compare(url.protocol.getText()) == 0 && host.compare(url.host.getText()) == 0 &&
           port == url.port && file.compare(url.file.getText()) == 0 && user.compare(url.user.getText()) == 0 &&
           password.compare(url.password.getText()) == 0;
}

bool FUrl::writeTo(FArchive& archive)
{
    return archive.writeString(protocol) && archive.writeString(host) && archive.stream->writeUInt16(port) &&
           archive.writeString(file) && archive.writeString(user) && archive.writeString(CmCString(""));
}

bool FUrl::readFrom(FArchive& archive)
{
    handler_.reset();
    if (!archive.readString(protocol) || !archive.readString(host) || !archive.stream->readUInt16(&port) ||
        !archive.readString(file))
        return false;
    return archive.getVersion() <= 0 || (archive.readString(user) && archive.readString(password));
}

bool FUrl::store(FAttributes& attributes)
{
    bool good = attributes.setString("Protocol", protocol) && attributes.setString("Host", host) &&
                attributes.setInt64("Port", port);
    if (!file.isEmpty())
        good = attributes.setString("File", file) && good;
    if (!user.isEmpty())
        good = attributes.setString("User", user) && good;
    return good;
}

bool FUrl::restore(FAttributes& attributes)
{
    (void)attributes.getString("Protocol", protocol);
    (void)attributes.getString("Host", host);
    int64_t number = 0;
    if (attributes.getInt64("Port", &number))
        port = number > 0 && number <= 65535 ? static_cast<uint16_t>(number) : 0;
    (void)attributes.getString("File", file);
    (void)attributes.getString("User", user);
    (void)attributes.getString("Password", password);
    handler_.reset();
    return true;
}

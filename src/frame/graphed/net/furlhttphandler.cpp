// HTTP/1.0 retrieval for "http" and "https" URLs: request, response head, redirects and Basic
// authentication of a proxy (from the settings) and of a server (from the user).
#include "frame/graphed/net/furlhttphandler.h"


#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/net/fhttpresponsehead.h"
#include "frame/graphed/net/nsecretfile.h"
#include "frame/graphed/net/nstream.h"
#include "frame/gui/skinned/ucommondialogs.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(FUrlHttpHandler, 0)
OX_REGISTER_CLASS(FUrlHttpsHandler, 0)

namespace {

UTranslatableString gAuthenticationTitle("Authentication needed");

constexpr const char* kSection = "HttpHandlerDefaults";
constexpr const char* kProxyPasswordFile = "Proxy Password";
constexpr const char* kAuthenticateMessage = "authenticate WWW";

struct ProxySettings {
    bool use = false;
    CmCString host, user;
    uint16_t port = 0;
};

ProxySettings readProxySettings()
{
    ProxySettings settings;
    int32_t value = 0;
    if (FRegistry::getInt(FRegistry::kCurrentUser, kSection, "Use Proxy", &value))
        settings.use = value != 0;
    if (FRegistry::getInt(FRegistry::kCurrentUser, kSection, "Proxy Port", &value))
        settings.port = static_cast<uint16_t>(value & 0xffff);
    (void)FRegistry::getString(FRegistry::kCurrentUser, kSection, "Proxy Host", settings.host);
    (void)FRegistry::getString(FRegistry::kCurrentUser, kSection, "Proxy User", settings.user);
    // A password that older settings keep in the clear moves to its private file.
    CmCString clear;
    if (FRegistry::getString(FRegistry::kCurrentUser, kSection, "Proxy Passwd", clear) &&
        FUrlHttpHandler::setProxyPassword(clear.getText()))
        (void)FRegistry::deleteValue(FRegistry::kCurrentUser, kSection, "Proxy Passwd");
    return settings;
}

FUrlHandler* makeHttp(FUrl& url)
{
    return new FUrlHttpHandler(&url, false);
}

FUrlHandler* makeHttps(FUrl& url)
{
    return new FUrlHttpsHandler(&url);
}

FInitializer gHttpInit([] { return registerUrlHandler("http", 80, makeHttp); }, "FUrlHttpHandler");
FInitializer gHttpsInit([] { return registerUrlHandler("https", 443, makeHttps); }, "FUrlHttpsHandler");

} // namespace

bool registerHttpHandlers()
{
    return registerUrlHandler("http", 80, makeHttp) && registerUrlHandler("https", 443, makeHttps);
}

FUrlHttpHandler::FUrlHttpHandler(FUrl* url, bool secure) : FUrlHandler(url), secure_(secure) {}

FUrlHttpHandler::FUrlHttpHandler(const FUrlHttpHandler& other)
    : FUrlHandler(other), contentLength_(other.contentLength_), proxyAuthentication_(other.proxyAuthentication_),
      serverAuthentication_(other.serverAuthentication_), user_(other.user_), password_(other.password_),
      credentialsGiven_(other.credentialsGiven_), secure_(other.secure_), timeoutMs_(other.timeoutMs_)
{
    stream_.reset();
}

FUrlHttpHandler::~FUrlHttpHandler()
{
    FMessenger::cancelMessages(this);
}

NStream* FUrlHttpHandler::currentStream() const
{
    std::lock_guard guard(streamLock_);
    return static_cast<NStream*>(stream_.get());
}

void FUrlHttpHandler::setStream(FRef<FStream> stream)
{
    std::lock_guard guard(streamLock_);
    stream_ = std::move(stream);
}

bool FUrlHttpHandler::encodeBase64(CmCString& text)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string in = text.getText();
    if (in.empty())
        return false;
    for (unsigned char c : in)
        if (c >= 128)
            return false;
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << 16;
        if (i + 1 < in.size())
            group |= static_cast<uint32_t>(static_cast<unsigned char>(in[i + 1])) << 8;
        if (i + 2 < in.size())
            group |= static_cast<unsigned char>(in[i + 2]);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < in.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < in.size() ? alphabet[group & 63] : '=';
    }
    text.assign(out.c_str());
    return true;
}

bool FUrlHttpHandler::setProxyPassword(const char* password)
{
    return writeSecretFile(kProxyPasswordFile, password ? password : "");
}

CmCString FUrlHttpHandler::getProxyPassword()
{
    std::string secret;
    return readSecretFile(kProxyPasswordFile, secret) ? CmCString(secret.c_str()) : CmCString();
}

std::string FUrlHttpHandler::buildRequest(bool throughProxy, const char* proxyUser, const char* proxyPassword)
{
    if (!url_)
        return {};
    std::string request = "GET ";
    if (throughProxy) {
        // The whole URL, with its file escaped as for a direct request: a space would end the
        // request line's target early.
        FUrl printed(*url_);
        escapeUrlText(printed.file);
        request += printed.getText().getText();
    } else {
        CmCString path(url_->file);
        escapeUrlText(path);
        request += "/";
        request += path.getText();
    }
    request += " HTTP/1.0\r\nHost: ";
    request += url_->host.getText();
    request += "\r\n";
    if (proxyAuthentication_ == 1) {
        CmCString credentials(proxyUser);
        credentials.append(":").append(proxyPassword);
        if (encodeBase64(credentials))
            request += std::string("Proxy-Authorization: Basic ") + credentials.getText() + "\r\n";
    }
    // Basic authentication sends the password readable to anyone on the way: only through TLS.
    if (serverAuthentication_ == 1 && secure_) {
        CmCString credentials(user_);
        credentials.append(":").append(password_.getText());
        if (encodeBase64(credentials))
            request += std::string("Authorization: Basic ") + credentials.getText() + "\r\n";
    }
    request += "User-Agent: Quillmark HTTP URL Handler\r\n\r\n";
    // A URL part holding CR or LF would let its rest become headers of its own.
    if (request.find_first_of("\r\n") < request.find("\r\n") || url_->host.find("\r") >= 0 ||
        url_->host.find("\n") >= 0)
        return {};
    return request;
}

bool FUrlHttpHandler::open()
{
    return openOnce(0, 0);
}

FRef<NStream> FUrlHttpHandler::makeStream()
{
    return FRef<NStream>::adopt(new NStream(secure_));
}

bool FUrlHttpHandler::followRedirect(const std::string& location)
{
    // The target is checked whole before the URL changes: a refused redirect leaves it as it was.
    FUrl target(*url_);
    if (!location.empty() && location[0] == '/') {
        target.file.assign(location.c_str() + 1);
    } else {
        FUrl parsed(location.c_str());
        if (!parsed.isAccepted() || parsed.protocol.isEmpty())
            return false;
        target.protocol = parsed.protocol;
        target.host = parsed.host;
        target.port = parsed.port;
        target.file = parsed.file;
        target.user = parsed.user;
        target.password = parsed.password;
    }
    // A plain handler follows only to "http", a secure one only to "https": never down to plain
    // text, and never to a scheme this handler does not speak.
    if (target.protocol.compare(secure_ ? "https" : "http") != 0 || target.host.isEmpty())
        return false;
    // Credentials given for one server are never sent to another.
    if (target.host.compare(url_->host.getText()) != 0 || target.port != url_->port ||
        target.protocol.compare(url_->protocol.getText()) != 0) {
        serverAuthentication_ = 0;
        user_.assign("");
        password_.assign("");
        credentialsGiven_ = false;
    }
    // Field by field: FUrl::assign would drop the URL's handler, which is this object.
    url_->protocol = target.protocol;
    url_->host = target.host;
    url_->port = target.port;
    url_->file = target.file;
    url_->user = target.user;
    url_->password = target.password;
    return true;
}

bool FUrlHttpHandler::openOnce(int32_t redirects, int32_t authRetries)
{
    if (!url_)
        return false;
    const ProxySettings proxy = readProxySettings();
    const CmCString proxyPassword = proxy.use ? getProxyPassword() : CmCString();
    FRef<NStream> stream = makeStream();
    stream->setTimeout(timeoutMs_);
    setStream(stream);
    contentLength_ = 0;
    status_ = 0;
    const bool connected = proxy.use ? stream->connect(proxy.host.getText(), proxy.port, 6)
                                     : stream->connect(url_->host.getText(), url_->port, 6);
    if (!connected) {
        fLog(FLog::kSystem, "%s", stream->getFailure().getText());
        return false;
    }
    const std::string request = buildRequest(proxy.use, proxy.user.getText(), proxyPassword.getText());
    if (request.empty() || stream->write(request.data(), static_cast<int32_t>(request.size())) !=
                               static_cast<int32_t>(request.size())) {
        stream->close();
        return false;
    }
    FHttpResponseHead head;
    CmCString lineText;
    for (;;) {
        // The connection ending also ends the head.
        const bool ended = stream->readLine(lineText) < 0;
        const FHttpResponseHead::Step step =
            ended ? FHttpResponseHead::Step::kEnd
                  : head.addLine(std::string(lineText.getText(), static_cast<size_t>(lineText.getLength())), secure_);
        status_ = head.getStatus();
        contentLength_ = head.getContentLength();
        switch (step) {
        case FHttpResponseHead::Step::kMore:
            continue;
        case FHttpResponseHead::Step::kEnd:
            return head.hasStatusLine();
        case FHttpResponseHead::Step::kRedirect:
            stream->close();
            setStream({});
            if (redirects >= kMaxRedirects || !followRedirect(head.getLocation()))
                return false;
            return openOnce(redirects + 1, authRetries);
        case FHttpResponseHead::Step::kProxyAuthentication:
            stream->close();
            setStream({});
            if (authRetries >= kMaxAuthRetries || proxyAuthentication_ == 1)
                return false;
            proxyAuthentication_ = 1;
            return openOnce(redirects, authRetries + 1);
        case FHttpResponseHead::Step::kServerAuthentication:
            stream->close();
            setStream({});
            if (authRetries >= kMaxAuthRetries)
                return false;
            serverAuthentication_ = 1;
            condition_.reset();
            FMessenger::postMessage(this, new FMessage(kAuthenticateMessage));
            if (!condition_.waitFor(kCredentialsWaitMs) || !credentialsGiven_)
                return false;
            return openOnce(redirects, authRetries + 1);
        }
    }
}

bool FUrlHttpHandler::askCredentials(CmCString& name, CmCString& secret)
{
    return UCommonDialog::askNameAndPassword(gAuthenticationTitle.getText(), "", user_.getText(), "", name, secret);
}

int32_t FUrlHttpHandler::handleMessage(FMessage& message)
{
    if (!message.isName(kAuthenticateMessage))
        return FUrlHandler::handleMessage(message);
    credentialsGiven_ = false;
    CmCString name, secret;
    credentialsGiven_ = askCredentials(name, secret);
    if (credentialsGiven_) {
        user_ = name;
        password_ = secret;
    }
    condition_.signal();
    return 1;
}

bool FUrlHttpHandler::close()
{
    NStream* stream = currentStream();
    if (!stream)
        return false;
    const bool closed = stream->close();
    setStream({});
    return closed;
}

void FUrlHttpHandler::abort()
{
    // Held while aborting, so that the opening thread cannot release the stream meanwhile.
    std::lock_guard guard(streamLock_);
    if (stream_)
        static_cast<NStream*>(stream_.get())->abort();
}

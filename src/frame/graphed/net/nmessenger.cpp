// The messenger between instances: discovery by signed datagrams, messages over signed TCP records.
#include "frame/graphed/net/nmessenger.h"

#include <chrono>
#include <cstdlib>
#include <sys/random.h>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/fthread.h"
#include "frame/base/fthreadjob.h"
#include "frame/base/fworkerthread.h"
#include "frame/graphed/app/uapplication.h"
#include "frame/graphed/net/nmessagewire.h"
#include "frame/graphed/net/nsecretfile.h"
#include "frame/storage/fregistry.h"
#include "platform/net/socket.h"

OX_REGISTER_CLASS(NMessenger, 0)
OX_REGISTER_CLASS(NUrlMsgHandler, 0)

NMessenger* gNetMessenger = nullptr;

namespace {

constexpr const char* kOwnName = "kNetMessengerName";
constexpr const char* kGreeting = "pock...pock...QUILLMARK ";
constexpr const char* kBye = "bye bye";
constexpr const char* kKeyFile = "Network Messenger Key";
constexpr size_t kKeySize = 32;

void trim(std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "<rest> <port>": the rest and the port, when the last word is a port above 0.
bool splitPort(const std::string& text, std::string& rest, int32_t& port)
{
    const size_t space = text.rfind(' ');
    if (space == std::string::npos || space == 0)
        return false;
    const long number = std::strtol(text.c_str() + space + 1, nullptr, 10);
    if (number < 1 || number > 65535)
        return false;
    port = static_cast<int32_t>(number);
    rest = text.substr(0, space);
    return true;
}

void setText(FMessage& message, const char* name, const char* text)
{
    message.setObject(name, new CmString(text), true);
}

FUrlHandler* makeMsgHandler(FUrl& url)
{
    return new NUrlMsgHandler(&url);
}

FInitializer gMsgHandlerInit([] { return registerMessengerScheme(); }, "NUrlMsgHandler");
FInitializer gMessengerInit(
    [] {
        if (!gNetMessenger)
            new NMessenger();
        return true;
    },
    "NMessenger");
FTerminator gMessengerTerm(
    [] {
        if (gNetMessenger)
            gNetMessenger->release();
        gNetMessenger = nullptr;
        return true;
    },
    "NMessenger");

} // namespace

bool registerMessengerScheme()
{
    return registerUrlHandler("stmp", NMessenger::kFirstTcpPort, makeMsgHandler);
}

// A loop of the messenger on a thread of its own; the messenger owns it and joins it in stop.
class NMessenger::LoopThread : public FThread {
public:
    LoopThread(NMessenger& owner, void (NMessenger::*loop)()) : owner_(owner), loop_(loop) {}
    int32_t run() override
    {
        (owner_.*loop_)();
        return 0;
    }
    const char* getName() const override { return "FThread"; }

private:
    NMessenger& owner_;
    void (NMessenger::*loop_)();
};

// Carries one signed message record to one peer, on the messenger's worker.
class NMessenger::SendJob : public FThreadJob {
public:
    SendJob(FRef<FUrl> url, std::string record) : url_(std::move(url)), record_(std::move(record)) {}
    void run(int32_t) override
    {
        if (!url_->resolveHandler())
            return;
        FUrlHandler* handler = url_->getHandler();
        if (handler->open()) {
            FStream* stream = handler->getStream();
            (void)stream->write(record_.data(), static_cast<int32_t>(record_.size()));
            handler->close();
        } else if (gNetMessenger) {
            gNetMessenger->removePeer(url_->host.getText(), url_->port);
        }
    }
    void release() override { delete this; }
    void cancel() override {}

private:
    FRef<FUrl> url_;
    std::string record_;
};

NUrlMsgHandler::NUrlMsgHandler(FUrl* url) : FUrlHandler(url)
{
    stream_ = FRef<FStream>::adopt(new NStream(false));
}

NUrlMsgHandler::NUrlMsgHandler(const NUrlMsgHandler& other) : FUrlHandler(other)
{
    stream_ = FRef<FStream>::adopt(new NStream(false));
}

bool NUrlMsgHandler::open()
{
    if (!url_)
        return false;
    if (url_->port == 0)
        url_->port = 6997;
    auto* stream = static_cast<NStream*>(stream_.get());
    stream->setTimeout(NMessenger::kReadTimeoutMs);
    return stream->connect(url_->host.getText(), url_->port, 6);
}

bool NUrlMsgHandler::close()
{
    return static_cast<NStream*>(stream_.get())->close();
}

void NUrlMsgHandler::abort()
{
    static_cast<NStream*>(stream_.get())->abort();
}

NMessenger::NMessenger()
{
    if (!gNetMessenger)
        gNetMessenger = this;
    allowedReceivers_.insert(kOwnName);
    FMessenger::registerName(kOwnName, this);
    worker_ = new FWorkerThread();
    group_ = FMessenger::createGroup();
    FMessenger::addToGroup(group_, this);
}

NMessenger::~NMessenger()
{
    stop();
    if (gNetMessenger == this)
        gNetMessenger = nullptr;
    {
        std::lock_guard guard(peersLock_);
        peers_.clear();
    }
    FMessenger::removeFromGroup(group_, this);
    FMessenger::deleteGroup(group_);
    FMessenger::cancelMessages(this);
    worker_->stop();
}

bool NMessenger::loadOrMakeKey(std::string& key)
{
    if (readSecretFile(kKeyFile, key) && key.size() >= kKeySize)
        return true;
    key.assign(kKeySize, '\0');
    if (getrandom(key.data(), key.size(), 0) != static_cast<ssize_t>(key.size()))
        return false;
    return writeSecretFile(kKeyFile, key);
}

bool NMessenger::start()
{
    int32_t enabled = 0;
    CmCString interfaceName;
    if (!FRegistry::getInt(FRegistry::kCurrentUser, "NMessenger", "Enabled", &enabled) || enabled == 0)
        return false;
    Options options;
    if (!FRegistry::getString(FRegistry::kCurrentUser, "NMessenger", "Interface", interfaceName) ||
        !platform::net::interfaceAddress(interfaceName.getText(), options.address, options.broadcast)) {
        fLog(FLog::kSystem, "the network messenger has no interface to work on");
        return false;
    }
    if (!loadOrMakeKey(options.key)) {
        fLog(FLog::kStorage, "the network messenger's key cannot be read or made");
        return false;
    }
    return start(options);
}

bool NMessenger::start(const Options& options)
{
    if (serverThread_)
        return true;
    if (options.key.size() < kKeySize)
        return false;
    options_ = options;
    stopping_ = false;
    serverFailed_ = false;
    tcpPort_ = 0;
    FMessenger::registerName(kOwnName, this);
    FMessenger::setNetworkForward([](const char* name, FMessage& message) {
        if (gNetMessenger)
            gNetMessenger->forward(name, message);
    });
    serverThread_ = std::make_unique<LoopThread>(*this, &NMessenger::serverLoop);
    udpThread_ = std::make_unique<LoopThread>(*this, &NMessenger::announceLoop);
    serverThread_->setPriority(FThread::kLowest);
    udpThread_->setPriority(FThread::kLowest);
    serverThread_->start();
    udpThread_->start();
    return true;
}

void NMessenger::stop()
{
    stopping_ = true;
    {
        std::lock_guard guard(socketsLock_);
        if (server_)
            server_->abort();
        if (receiver_)
            receiver_->abort();
    }
    for (auto* thread : {&serverThread_, &udpThread_}) {
        if (*thread && !(*thread)->wait(kStopWaitMs))
            (*thread)->kill();
        thread->reset();
    }
    FMessenger::setNetworkForward(nullptr);
    FMessenger::unregisterName(kOwnName);
}

const char* NMessenger::getAppName() const
{
    UApplication* application = UApplication::get();
    return application ? application->getName().getText() : "Oxbeam ZQ";
}

const char* NMessenger::getAppVersion() const
{
    UApplication* application = UApplication::get();
    return application ? application->getVersion().getText() : "";
}

void NMessenger::sendDatagram(const std::string& text)
{
    const std::string datagram = nwire::sealDatagram(text, options_.key);
    auto stream = FRef<NBroadcastStream>::adopt(new NBroadcastStream(NBroadcastStream::kSend));
    if (options_.broadcast)
        stream->setTarget(options_.broadcast);
    if (!datagram.empty() && stream->open(options_.udpPort, options_.address))
        (void)stream->write(datagram.data(), static_cast<int32_t>(datagram.size()));
    stream->close();
}

void NMessenger::serverLoop()
{
    // A bounded search for a free port: a failed bind of every one ends the loop instead of spinning.
    FRef<NServer> server;
    for (int32_t i = 0; i < kMaxTcpPorts && !stopping_; ++i) {
        auto candidate = FRef<NServer>::adopt(
            new NServer(static_cast<uint16_t>(options_.firstTcpPort + i), options_.address, false));
        if (candidate->listen(5)) {
            server = candidate;
            break;
        }
    }
    if (!server) {
        fLog(FLog::kSystem, "the network messenger found no free port");
        serverFailed_ = true;
        return;
    }
    {
        std::lock_guard guard(socketsLock_);
        server_ = server;
    }
    setTcpPort(server->getPort());
    while (!stopping_) {
        NStream* accepted = server->accept(-1);
        if (!accepted)
            break;
        auto stream = FRef<NStream>::adopt(accepted);
        if (!stopping_)
            receiveConnection(*stream);
    }
    std::lock_guard guard(socketsLock_);
    server_.reset();
}

void NMessenger::receiveConnection(NStream& stream)
{
    // The record runs to the end of the connection, within a bounded size and time.
    stream.setTimeout(kReadTimeoutMs);
    std::string record;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * kReadTimeoutMs);
    for (;;) {
        const int32_t got = stream.read(buffer, sizeof buffer);
        if (got > 0)
            record.append(buffer, static_cast<size_t>(got));
        if (record.size() > static_cast<size_t>(nwire::kMaxMessageBytes) || std::chrono::steady_clock::now() > deadline)
            return;
        if (got < static_cast<int32_t>(sizeof buffer))
            break; // the end of the stream (or of the wait) ends the record
    }
    CmCString receiverName;
    FMessage* message = nwire::openMessage(record.data(), static_cast<int32_t>(record.size()), options_.key, receiverName);
    if (!message) {
        fLog(FLog::kMessages, "an unsigned message from %s was ignored", stream.peerAddressText.getText());
        return;
    }
    if (!isAllowedReceiver(receiverName.getText())) {
        message->release();
        return;
    }
    setText(*message, "kMsgRemoteIPAddr", stream.peerAddressText.getText());
    message->setInt("kMsgRemotePort", stream.peerPort);
    FMessenger::postTo(receiverName.getText(), message, false);
}

void NMessenger::announceLoop()
{
    while (getTcpPort() == 0) {
        if (stopping_ || serverFailed_)
            return;
        sleepMilliseconds(20);
    }
    const std::string identity = std::string(getAppName()) + " " + getAppVersion() + " " + std::to_string(getTcpPort());
    sendDatagram(kGreeting + identity);
    auto receiver = FRef<NBroadcastStream>::adopt(new NBroadcastStream(NBroadcastStream::kReceive));
    // Bound to the interface's broadcast address, the socket hears the announcements of that
    // network only (an interface without one hears only what is sent to its own address).
    if (!receiver->open(options_.udpPort, options_.broadcast ? options_.broadcast : options_.address)) {
        fLog(FLog::kSystem, "the network messenger cannot listen on port %u", static_cast<unsigned>(options_.udpPort));
        sendDatagram(kBye + identity);
        return;
    }
    {
        std::lock_guard guard(socketsLock_);
        receiver_ = receiver;
    }
    receiver->setTimeout(500);
    const std::string ownAddress = platform::net::addressText(options_.address);
    char buffer[nwire::kMaxDatagram];
    while (!stopping_) {
        const int32_t got = receiver->read(buffer, sizeof buffer);
        if (got <= 0 || stopping_)
            continue;
        std::string text;
        if (!nwire::openDatagram(buffer, got, options_.key, text))
            continue; // unsigned or forged
        if (receiver->peerAddressText.compare(ownAddress.c_str()) == 0)
            continue; // our own announcement
        FMessage* message = parseDatagram(text, receiver->peerAddressText.getText());
        if (message && !FMessenger::postToGroup(group_, message))
            message->release(); // the group is gone: the message stays with us
    }
    {
        std::lock_guard guard(socketsLock_);
        receiver_.reset();
    }
    sendDatagram(kBye + identity);
}

FMessage* NMessenger::parseDatagram(const std::string& received, const char* senderAddress) const
{
    std::string text = received;
    trim(text);
    const std::string greeting = kGreeting;
    std::string rest;
    int32_t port = 0;
    if (text.compare(0, greeting.size(), greeting) == 0) {
        text = text.substr(greeting.size());
        trim(text);
        if (!splitPort(text, rest, port))
            return nullptr;
        const std::string ownName = getAppName();
        std::string own = ownName + " " + getAppVersion();
        trim(own);
        std::string name, version;
        if (rest == own) {
            name = ownName;
            version = getAppVersion();
        } else if (rest.compare(0, ownName.size(), ownName) == 0) {
            name = ownName;
            version = rest.substr(ownName.size());
        } else if (const size_t at = rest.find("Version"); at != std::string::npos) {
            name = rest.substr(0, at);
            version = rest.substr(at);
        } else {
            name = rest;
        }
        trim(name);
        trim(version);
        auto* message = new FMessage("kNetAvailableMessage");
        setText(*message, "kNetProgramName", name.c_str());
        setText(*message, "kNetProgramVersion", version.c_str());
        setText(*message, "kNetProgramIPAddr", senderAddress);
        message->setInt("kNetProgramPort", port);
        return message;
    }
    if (text.compare(0, 7, kBye) == 0) {
        text = text.substr(7);
        trim(text);
        if (!splitPort(text, rest, port))
            return nullptr;
        auto* message = new FMessage("kNetByeByeMessage");
        setText(*message, "kNetProgramIPAddr", senderAddress);
        message->setInt("kNetProgramPort", port);
        return message;
    }
    return nullptr;
}

int32_t NMessenger::handleMessage(FMessage& message)
{
    if (message.isName("kNetAvailableMessage")) {
        const CmCString address = nwire::textOf(message, "kNetProgramIPAddr");
        const auto port = static_cast<uint16_t>(message.getInt("kNetProgramPort"));
        addPeer(address.getText(), port);
        auto hello = FRef<FMessage>::adopt(new FMessage("kSendHalloMsg"));
        hello->setInt("msgPort", getTcpPort());
        auto url = FRef<FUrl>::adopt(new FUrl("stmp", address.getText(), port, "", "", ""));
        sendTo(*url, kOwnName, *hello);
        return 1;
    }
    if (message.isName("kNetByeByeMessage")) {
        removePeer(nwire::textOf(message, "kNetProgramIPAddr").getText(),
                   static_cast<uint16_t>(message.getInt("kNetProgramPort")));
        return 1;
    }
    if (message.isName("kSendHalloMsg")) {
        addPeer(nwire::textOf(message, "kMsgRemoteIPAddr").getText(), static_cast<uint16_t>(message.getInt("msgPort")));
        return 1;
    }
    return 0;
}

void NMessenger::forward(const char* receiverName, FMessage& message)
{
    if (!isRunning() || !isAllowedReceiver(receiverName))
        return;
    std::vector<FRef<FUrl>> peers;
    {
        std::lock_guard guard(peersLock_);
        peers = peers_;
    }
    for (FRef<FUrl>& peer : peers)
        sendTo(*peer, receiverName, message);
}

void NMessenger::sendTo(FUrl& url, const char* receiverName, FMessage& message)
{
    if (!isRunning())
        return;
    // Each job has its own URL, and so its own handler and connection.
    auto own = FRef<FUrl>::adopt(new FUrl(url));
    if (!own->resolveHandler())
        return;
    std::string record = nwire::sealMessage(receiverName, message, options_.key);
    if (record.empty())
        return;
    auto* job = new SendJob(own, std::move(record));
    if (!worker_->post(job, 0))
        job->release();
}

void NMessenger::addPeer(const char* address, uint16_t port)
{
    if (!address || !*address || port == 0)
        return;
    std::lock_guard guard(peersLock_);
    if (static_cast<int32_t>(peers_.size()) >= kMaxPeers)
        return;
    for (const FRef<FUrl>& peer : peers_)
        if (peer->host.compare(address) == 0 && peer->port == port)
            return;
    peers_.push_back(FRef<FUrl>::adopt(new FUrl("stmp", address, port, "", "", "")));
}

void NMessenger::removePeer(const char* address, uint16_t port)
{
    if (!address)
        return;
    std::lock_guard guard(peersLock_);
    for (auto at = peers_.begin(); at != peers_.end(); ++at)
        if ((*at)->host.compare(address) == 0 && (*at)->port == port) {
            peers_.erase(at);
            return;
        }
}

int32_t NMessenger::countPeers() const
{
    std::lock_guard guard(peersLock_);
    return static_cast<int32_t>(peers_.size());
}

bool NMessenger::hasPeer(const char* address, uint16_t port) const
{
    std::lock_guard guard(peersLock_);
    for (const FRef<FUrl>& peer : peers_)
        if (peer->host.compare(address) == 0 && peer->port == port)
            return true;
    return false;
}

void NMessenger::allowReceiver(const char* name)
{
    if (name && *name)
        allowedReceivers_.insert(name);
}

bool NMessenger::isAllowedReceiver(const char* name) const
{
    return name && allowedReceivers_.count(name) > 0;
}

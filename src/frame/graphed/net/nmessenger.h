// NMessenger, the messenger between running instances on the local network: announcements by
// signed UDP datagrams, framework messages over one signed TCP connection per message and peer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/net/furl.h"
#include "frame/graphed/net/nstream.h"

class FMessage;
class FThread;
class FWorkerThread;

// The "stmp" handler: a TCP connection to the peer's port (6997 when the URL has none).
class NUrlMsgHandler : public FUrlHandler {
    OX_CLASS(NUrlMsgHandler, FUrlHandler)
public:
    explicit NUrlMsgHandler(FUrl* url = nullptr);
    NUrlMsgHandler(const NUrlMsgHandler& other);
    [[nodiscard]] bool open() override;
    bool close() override;
    void abort() override;
};

// One per process (gNetMessenger), made at start-up and destroyed at shut-down on the main thread.
// Off until start; then its server and announcement threads run until stop, and its worker sends.
// The peers list is guarded by its own lock; everything else runs on the main thread.
class NMessenger : public FShared {
    OX_ABSTRACT_CLASS(NMessenger, FShared) // one per process: never copied
public:
    static constexpr uint16_t kUdpPort = 6990;
    static constexpr uint16_t kFirstTcpPort = 6991;
    // Bounds on what peers can make this instance hold or wait for.
    static constexpr int32_t kMaxPeers = 64;
    static constexpr int32_t kMaxTcpPorts = 16;
    static constexpr int32_t kReadTimeoutMs = 5000;
    static constexpr int32_t kStopWaitMs = 10000;

    // Where and how a started messenger works. The settings store's section "NMessenger" gives
    // "Enabled" (integer) and "Interface" (a name such as eth0); the key comes from the settings
    // folder's "Network Messenger Key", made on first use.
    struct Options {
        uint32_t address = 0;   // the interface's address: every socket binds to it
        uint32_t broadcast = 0; // where announcements go (0: the limited broadcast address)
        uint16_t udpPort = kUdpPort;
        uint16_t firstTcpPort = kFirstTcpPort;
        std::string key;        // the shared secret that signs everything
    };

    NMessenger();
    NMessenger(const NMessenger&) = delete;
    ~NMessenger() override;

    // Starts from the settings: false (and nothing runs) unless switched on there with an interface
    // that has an address and a key that can be read or made.
    bool start();
    bool start(const Options& options);
    void stop();
    bool isRunning() const { return serverThread_ != nullptr; }

    int32_t handleMessage(FMessage& message) override;
    // Carries the message to the receiver of that name in every peer, when the name is allowed.
    void forward(const char* receiverName, FMessage& message);
    void sendTo(FUrl& url, const char* receiverName, FMessage& message);
    void addPeer(const char* address, uint16_t port);
    void removePeer(const char* address, uint16_t port);
    int32_t countPeers() const;
    bool hasPeer(const char* address, uint16_t port) const;
    void setTcpPort(uint16_t port) { tcpPort_.store(port); }
    uint16_t getTcpPort() const { return tcpPort_.load(); }

    // Receivers that peers may address; "kNetMessengerName" always.
    void allowReceiver(const char* name);
    bool isAllowedReceiver(const char* name) const;

    // Makes the message that an announcement datagram's text stands for ("kNetAvailableMessage" or
    // "kNetByeByeMessage"), or null for any other text. For the announcement thread and tests.
    FMessage* parseDatagram(const std::string& text, const char* senderAddress) const;
    // The key from the settings folder, made (32 random bytes, mode 0600) when missing.
    static bool loadOrMakeKey(std::string& key);

    const char* getAppName() const;
    const char* getAppVersion() const;

private:
    class LoopThread;
    class SendJob;
    void serverLoop();
    void announceLoop();
    void receiveConnection(NStream& stream);
    void sendDatagram(const std::string& text);

    mutable std::mutex peersLock_;
    std::vector<FRef<FUrl>> peers_;
    std::set<std::string> allowedReceivers_;
    FWorkerThread* worker_ = nullptr;
    std::unique_ptr<LoopThread> serverThread_, udpThread_;
    FRef<NServer> server_;
    FRef<NBroadcastStream> receiver_;
    std::mutex socketsLock_; // guards server_ and receiver_ between their thread and stop
    std::atomic<bool> stopping_ {false};
    std::atomic<bool> serverFailed_ {false}; // no port could be bound: nothing to announce
    std::atomic<uint16_t> tcpPort_ {0};
    int32_t group_ = 0;
    Options options_;
};

extern NMessenger* gNetMessenger;

// Registers "stmp" with the default port 6991; the start-up initialiser calls it.
bool registerMessengerScheme();

// A running instance for the messenger's network test: starts the messenger on one interface,
// delivers messages for a while and prints each peer when it is first listed ("peer <address>
// <port>") and how many are listed at the end.
//   oxbeam_messengerpeer makekey
//   oxbeam_messengerpeer <interface> <seconds>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "frame/base/fmessenger.h"
#include "frame/graphed/net/nmessenger.h"
#include "platform/net/socket.h"

int main(int argc, char** argv)
{
    std::string key;
    if (argc == 2 && std::strcmp(argv[1], "makekey") == 0)
        return NMessenger::loadOrMakeKey(key) ? 0 : 1;
    if (argc != 3)
        return 2;
    NMessenger::Options options;
    if (!platform::net::interfaceAddress(argv[1], options.address, options.broadcast) ||
        !NMessenger::loadOrMakeKey(options.key)) {
        std::fprintf(stderr, "no interface %s or no key\n", argv[1]);
        return 1;
    }
    options.key = key.empty() ? options.key : key;
    registerMessengerScheme();
    auto* messenger = new NMessenger();
    if (!messenger->start(options))
        return 1;
    // Peers are reported when first listed: one that leaves with a bye is removed again.
    std::set<std::string> found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    while (std::chrono::steady_clock::now() < end) {
        FMessenger::dispatchMessages();
        for (const char* address : {"10.77.0.1", "10.77.0.2"})
            for (uint16_t port : {NMessenger::kFirstTcpPort, uint16_t(7777)})
                if (messenger->hasPeer(address, port) &&
                    found.insert(std::string(address) + " " + std::to_string(port)).second)
                    std::printf("peer %s %u\n", address, static_cast<unsigned>(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("peers at the end %d\n", messenger->countPeers());
    messenger->stop();
    messenger->release();
    return 0;
}

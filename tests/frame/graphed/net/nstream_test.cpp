// Socket streams on 127.0.0.1: line reading at line ends, the end of the stream and its length
// limit, abort from another thread, a taken port, and datagram streams of the wrong mode.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <string>
#include <thread>

#include "frame/base/fref.h"
#include "frame/graphed/net/nstream.h"
#include "support/testlabels.h"

namespace {

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// A server that sends the bytes to the first connection and closes it.
struct OneShotServer {
    explicit OneShotServer(std::string bytes) : server(FRef<NServer>::adopt(new NServer(0, kLoopback)))
    {
        EXPECT_TRUE(server->listen(1));
        thread = std::thread([this, bytes] {
            if (NStream* peer = server->accept(5000)) {
                (void)peer->write(bytes.data(), static_cast<int32_t>(bytes.size()));
                peer->close();
                peer->release();
            }
        });
    }
    ~OneShotServer() { thread.join(); }
    FRef<NServer> server;
    std::thread thread;
};

OXBEAM_TEST_LABEL(threaded, "NStream.*");
TEST(NStream, ReadsLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::pair<int32_t, std::string>> lines;
    } cases[] = {
        {"abc\r\n", {{3, "abc"}, {-1, ""}}},
        {"\n", {{0, ""}, {-1, ""}}},
        {"abc", {{3, "abc"}, {-1, ""}}},
        {"", {{-1, ""}}},
        {std::string("a\0b\n", 4), {{1, "a"}, {1, "b"}}},
        {std::string(NStream::kMaxLine + 5, 'x') + "\n", {{NStream::kMaxLine, std::string(NStream::kMaxLine, 'x')}, {5, "xxxxx"}}},
    };
    for (const Case& c : cases) {
        OneShotServer server(c.bytes);
        auto stream = FRef<NStream>::adopt(new NStream(false));
        ASSERT_TRUE(stream->connect("127.0.0.1", server.server->getPort(), 6));
        EXPECT_EQ(stream->localAddressText.compare("127.0.0.1"), 0);
        for (const auto& [length, text] : c.lines) {
            CmCString line;
            EXPECT_EQ(stream->readLine(line), length) << c.bytes.size();
            EXPECT_EQ(std::string(line.getText()), text);
        }
    }
}

TEST(NStream, AbortWakesABlockedReaderAndATakenPortIsRefused)
{
    auto server = FRef<NServer>::adopt(new NServer(0, kLoopback));
    ASSERT_TRUE(server->listen(1));
    auto taken = FRef<NServer>::adopt(new NServer(server->getPort(), kLoopback));
    EXPECT_FALSE(taken->listen(1));
    EXPECT_EQ(taken->getState(), 1);

    auto stream = FRef<NStream>::adopt(new NStream(false));
    ASSERT_TRUE(stream->connect("127.0.0.1", server->getPort(), 6));
    auto accepted = FRef<NStream>::adopt(server->accept(5000));
    ASSERT_TRUE(accepted);
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stream->abort();
    });
    CmCString line;
    EXPECT_EQ(stream->readLine(line), -1);
    aborter.join();
    std::thread serverAborter([&] { server->abort(); });
    EXPECT_EQ(server->accept(-1), nullptr);
    serverAborter.join();
}

TEST(NBroadcastStream, AnswersOnlyInItsMode)
{
    char byte = 1;
    auto sender = FRef<NBroadcastStream>::adopt(new NBroadcastStream(NBroadcastStream::kSend));
    ASSERT_TRUE(sender->open(0, kLoopback));
    EXPECT_EQ(sender->read(&byte, 1), 0);
    auto receiver = FRef<NBroadcastStream>::adopt(new NBroadcastStream(NBroadcastStream::kReceive));
    ASSERT_TRUE(receiver->open(0, kLoopback));
    EXPECT_EQ(receiver->write(&byte, 1), 0);
}

} // namespace

// The second-instance hand-over: a second process gives its command line to the first, any length;
// without a first instance the caller is told so; a private folder; bad lengths refused.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/window/instancelink.h"
#include "support/testlabels.h"

using namespace platform;

namespace {

// Collects what the first instance's listening thread receives.
struct Inbox {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> texts;

    InstanceLink::Receiver receiver()
    {
        return [this](const std::string& text) {
            std::lock_guard<std::mutex> guard(lock);
            texts.push_back(text);
            arrived.notify_all();
        };
    }
    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return arrived.wait_for(guard, std::chrono::seconds(10), [&] { return texts.size() >= count; });
    }
};

OXBEAM_TEST_LABEL(threaded, "InstanceLink.*");
TEST(InstanceLink, ASecondProcessHandsItsCommandLineToTheFirst)
{
    Inbox inbox;
    InstanceLink first("handover");
    ASSERT_EQ(first.start("", inbox.receiver()), InstanceLink::Result::First);
    struct stat st;
    ASSERT_EQ(::stat(InstanceLink::runtimeFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Far longer than any fixed buffer, with bytes a text protocol might trip over.
    std::string path = "/home/user/Songs/";
    path += std::string(100000, 'x');
    path += std::string("\n\0\xC3\xA9.oxb", 8);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLink second("handover");
        ::_exit(second.start(path, nullptr) == InstanceLink::Result::HandedOver ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.texts[0], path);

    first.stop();
    EXPECT_FALSE(InstanceLink("handover").handOver("late")) << "no first instance any more";
}

TEST(InstanceLink, WithoutAFirstInstanceTheCallerBecomesFirstEvenOverALeftSocket)
{
    InstanceLink probe("orphan");
    EXPECT_FALSE(probe.handOver("/tmp/a.oxb"));

    // A socket file left by an instance that died is taken over.
    ASSERT_EQ(probe.start("", nullptr), InstanceLink::Result::First);
    probe.stop();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, probe.socketPath().c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    Inbox inbox;
    InstanceLink again("orphan");
    EXPECT_EQ(again.start("", inbox.receiver()), InstanceLink::Result::First);
    EXPECT_TRUE(InstanceLink("orphan").handOver("/tmp/b.oxb"));
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.texts[0], "/tmp/b.oxb");
}

TEST(InstanceLink, DeepRuntimeFoldersStillHandOver)
{
    // A socket's path holds about a hundred bytes: a deep folder takes a short name for it, and one
    // too deep even for that gives way to a private folder below /tmp.
    const std::string home = std::getenv("OXBEAM_HOME");
    for (const size_t depth : {size_t(60), size_t(100)}) {
        std::string deep = home + "/";
        while (deep.size() < depth)
            deep += "deep/";
        ::setenv("OXBEAM_HOME", deep.c_str(), 1);
        EXPECT_LT(InstanceLink("An Application FrameWindowClass", ":123").socketPath().size(), sizeof(sockaddr_un::sun_path));
        Inbox inbox;
        InstanceLink first("An Application FrameWindowClass", ":123");
        std::string folder;
        for (size_t at = deep.find('/', home.size() + 1); at != std::string::npos; at = deep.find('/', at + 1))
            ::mkdir(deep.substr(0, at).c_str(), 0700);
        EXPECT_EQ(first.start("", inbox.receiver()), InstanceLink::Result::First) << depth;
        EXPECT_TRUE(InstanceLink("An Application FrameWindowClass", ":123").handOver("/deep.oxb")) << depth;
        EXPECT_TRUE(inbox.waitFor(1)) << depth;
        first.stop();
    }
    ::setenv("OXBEAM_HOME", home.c_str(), 1);
}

TEST(InstanceLink, EachDisplayHasAFirstInstanceOfItsOwn)
{
    Inbox inbox;
    InstanceLink first("displays", ":1");
    ASSERT_EQ(first.start("", inbox.receiver()), InstanceLink::Result::First);
    // Another display, or one whose name a file name cannot hold as it is, starts for itself.
    for (const char* other : {":2", ":10", "", "host:1", "/tmp/launch/org.x:1"}) {
        InstanceLink elsewhere("displays", other);
        EXPECT_EQ(elsewhere.start("/other.oxb", nullptr), InstanceLink::Result::First) << other;
        EXPECT_EQ(elsewhere.socketPath().rfind('/'), InstanceLink::runtimeFolder().size()) << other;
    }
    // Another screen of the same display is the same display.
    for (const char* same : {":1", ":1.0", ":1.2"})
        EXPECT_TRUE(InstanceLink("displays", same).handOver(same)) << same;
    ASSERT_TRUE(inbox.waitFor(3));
    EXPECT_EQ(inbox.texts, (std::vector<std::string>{":1", ":1.0", ":1.2"}));
}

TEST(InstanceLink, AClaimedLengthBeyondTheLimitIsRefusedAndTheLinkGoesOn)
{
    Inbox inbox;
    InstanceLink first("limits");
    ASSERT_EQ(first.start("", inbox.receiver()), InstanceLink::Result::First);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, first.socketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const uint64_t huge = InstanceLink::maxLength + 1;
    uint8_t header[8];
    for (int i = 0; i < 8; ++i)
        header[i] = static_cast<uint8_t>(huge >> (8 * i));
    ASSERT_EQ(::send(fd, header, 8, MSG_NOSIGNAL), 8);
    uint8_t answer = 9;
    ASSERT_EQ(::recv(fd, &answer, 1, 0), 1);
    EXPECT_EQ(answer, 0);
    ::close(fd);

    // A peer that hangs up halfway delivers nothing; the next one is served.
    const int cut = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(cut, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    header[0] = 100;
    for (int i = 1; i < 8; ++i)
        header[i] = 0;
    ::send(cut, header, 8, MSG_NOSIGNAL);
    ::send(cut, "abc", 3, MSG_NOSIGNAL);
    ::close(cut);

    // A text over the limit is not sent at all, and the first instance keeps its socket.
    InstanceLink tooLong("limits");
    EXPECT_EQ(tooLong.start(std::string(InstanceLink::maxLength + 1, 'x'), nullptr), InstanceLink::Result::Failed);
    EXPECT_TRUE(InstanceLink("limits").handOver("ok"));
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.texts, std::vector<std::string>{"ok"});
}

TEST(InstanceLink, AFolderOpenToOthersIsClosedAndOneOwnedByAnotherIsRefused)
{
    const std::string folder = InstanceLink::runtimeFolder();
    InstanceLink link("perm");
    ASSERT_EQ(link.start("", nullptr), InstanceLink::Result::First);
    link.stop();
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_FALSE(InstanceLink("perm").handOver("x")) << "a hand-over never goes through an open folder";
    ASSERT_EQ(link.start("", nullptr), InstanceLink::Result::First);
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    link.stop();

    if (::getuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(InstanceLink("perm").start("", nullptr), InstanceLink::Result::Failed);
        ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    }
}

} // namespace

// HTTP retrieval against local servers on 127.0.0.1: redirects with Basic authentication over
// TLS, refused certificates, a proxy that asks for authentication, and the request text itself.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame/base/fmessenger.h"
#include "frame/graphed/net/furlhttphandler.h"
#include "frame/graphed/net/nstream.h"
#include "frame/storage/fregistry.h"
#include "platform/net/socket.h"
#include "support/missingtool.h"
#include "support/testlabels.h"

extern char** environ;

namespace {

const std::string kHere = OXBEAM_NET_TEST_DIR;

// A child process of the test with a pipe to its standard input and one from its standard output;
// ended when the object goes.
class Child {
public:
    explicit Child(const std::vector<std::string>& arguments)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = fdopen(out[0], "r");
    }
    ~Child()
    {
        close(input_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_)
            fclose(output_);
    }
    // The first line the child prints, as a port number; 0 when it printed none.
    uint16_t readPort()
    {
        char line[64] = {};
        return output_ && fgets(line, sizeof line, output_) ? static_cast<uint16_t>(std::atoi(line)) : 0;
    }
    bool isRunning() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
};

// Answers the password request as a user would, counting how often it was asked.
class ScriptedHandler : public FUrlHttpsHandler {
public:
    using FUrlHttpsHandler::FUrlHttpsHandler;
    int asked = 0;
    bool confirm = true;

protected:
    bool askCredentials(CmCString& name, CmCString& secret) override
    {
        ++asked;
        name = "ann";
        secret = "pw";
        return confirm;
    }
};

// Runs open on a worker thread while this (main) thread delivers posted messages, as the program does.
bool openOnWorker(FUrlHandler& handler)
{
    bool opened = false;
    std::atomic<bool> done {false};
    std::thread worker([&] {
        opened = handler.open();
        done = true;
    });
    while (!done) {
        FMessenger::dispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    return opened;
}

std::string readBody(FUrlHandler& handler)
{
    std::string body(static_cast<size_t>(handler.getContentLength()), '\0');
    const int32_t got = handler.getStream()->read(body.data(), static_cast<int32_t>(body.size()));
    body.resize(static_cast<size_t>(std::max(got, 0)));
    return body;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (system("command -v python3 >/dev/null && command -v openssl >/dev/null") != 0)
            SKIP_FOR_MISSING_TOOL() << "python3 and openssl are needed";
        // A folder of this test's own in the build folder: CTest runs the tests side by side.
        std::filesystem::create_directories(OXBEAM_TEST_OUTPUT_ROOT);
        std::string pattern = std::string(OXBEAM_TEST_OUTPUT_ROOT) + "/net-certs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        certs_ = pattern;
        ASSERT_EQ(system(("sh " + kHere + "/makecerts.sh '" + certs_ + "'").c_str()), 0);
        setenv("SSL_CERT_FILE", (certs_ + "/ca.pem").c_str(), 1);
        ASSERT_TRUE(registerHttpHandlers());
    }
    void TearDown() override
    {
        unsetenv("SSL_CERT_FILE");
        if (!certs_.empty())
            std::filesystem::remove_all(certs_);
    }

    std::string certs_;
};

OXBEAM_TEST_LABEL(threaded, "HttpTest.*");
TEST_F(HttpTest, FollowsRedirectWithBasicAuthenticationOverTls)
{
    Child server({"python3", kHere + "/httpservers.py", "https", certs_ + "/server.pem", certs_ + "/server.key"});
    const uint16_t port = server.readPort();
    ASSERT_NE(port, 0);

    auto url = FRef<FUrl>::adopt(new FUrl(("https://127.0.0.1:" + std::to_string(port) + "/start").c_str()));
    ScriptedHandler handler(url.get());
    ASSERT_TRUE(openOnWorker(handler));
    EXPECT_EQ(handler.getStatus(), 200);
    EXPECT_EQ(handler.asked, 1);
    EXPECT_EQ(readBody(handler), "secret body");
    EXPECT_TRUE(handler.close());

    // The credentials stay with this server, and are dropped when a redirect leads to another host.
    url->setName(("https://127.0.0.1:" + std::to_string(port) + "/echo").c_str());
    ASSERT_TRUE(openOnWorker(handler));
    EXPECT_EQ(readBody(handler), "Basic YW5uOnB3");
    handler.close();
    url->setName(("https://127.0.0.1:" + std::to_string(port) + "/away").c_str());
    ASSERT_TRUE(openOnWorker(handler));
    EXPECT_STREQ(url->host.getText(), "localhost");
    EXPECT_EQ(readBody(handler), "none");
    handler.close();

    // Redirects are capped, never lead down to plain text, and a refused dialog ends the open.
    for (const char* path : {"/loop", "/down"}) {
        url->setName(("https://127.0.0.1:" + std::to_string(port) + path).c_str());
        EXPECT_FALSE(openOnWorker(handler)) << path;
        handler.close();
    }
    auto other = FRef<FUrl>::adopt(new FUrl(("https://127.0.0.1:" + std::to_string(port) + "/secret").c_str()));
    ScriptedHandler refusing(other.get());
    refusing.confirm = false;
    EXPECT_FALSE(openOnWorker(refusing));
    EXPECT_EQ(refusing.asked, 1);
}

TEST_F(HttpTest, TheUrlsOwnHandlerFollowsAbsoluteRedirectsAndRefusesOtherSchemes)
{
    Child server({"python3", kHere + "/httpservers.py", "https", certs_ + "/server.pem", certs_ + "/server.key"});
    const uint16_t port = server.readPort();
    ASSERT_NE(port, 0);
    const std::string base = "https://127.0.0.1:" + std::to_string(port);

    // The handler the URL made and holds alone: a redirect to another address must not take it away.
    auto url = FRef<FUrl>::adopt(new FUrl((base + "/away").c_str()));
    ASSERT_TRUE(url->resolveHandler());
    FUrlHandler* handler = url->getHandler();
    ASSERT_TRUE(openOnWorker(*handler));
    EXPECT_EQ(url->getHandler(), handler);
    EXPECT_STREQ(url->host.getText(), "localhost");
    EXPECT_EQ(readBody(*handler), "none");
    handler->close();

    // A redirect to a scheme the handler does not speak fails and leaves the URL as it was.
    url->setName((base + "/ftp").c_str());
    ASSERT_TRUE(url->resolveHandler());
    handler = url->getHandler();
    EXPECT_FALSE(openOnWorker(*handler));
    EXPECT_EQ(url->getHandler(), handler);
    EXPECT_STREQ(url->protocol.getText(), "https");
    EXPECT_STREQ(url->file.getText(), "ftp");
    handler->close();
}

TEST_F(HttpTest, RefusesACertificateThatDoesNotVerify)
{
    platform::net::Socket probe;
    platform::net::Endpoint free;
    ASSERT_TRUE(probe.create(SOCK_STREAM) && probe.bind({htonl(INADDR_LOOPBACK), 0}) && probe.localEndpoint(free));
    probe.close();
    const std::string port = std::to_string(free.port);
    Child server({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + port, "-cert", certs_ + "/bad.pem", "-key",
                  certs_ + "/bad.key", "-www"});
    ASSERT_TRUE(server.isRunning());
    // s_server takes a moment before it listens.
    auto plain = FRef<NStream>::adopt(new NStream(false));
    for (int i = 0; i < 100 && !plain->connect("127.0.0.1", free.port, 6); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    plain->close();

    auto url = FRef<FUrl>::adopt(new FUrl(("https://127.0.0.1:" + port + "/").c_str()));
    ScriptedHandler handler(url.get());
    EXPECT_FALSE(openOnWorker(handler));
    // The same server is reachable, only its certificate is not trusted.
    auto stream = FRef<NStream>::adopt(new NStream(true));
    EXPECT_FALSE(stream->connect("127.0.0.1", free.port, 6));
    EXPECT_NE(stream->getFailure().find("certificate"), -1) << stream->getFailure().getText();
}

TEST_F(HttpTest, GoesThroughAProxyWithAuthentication)
{
    Child proxy({"python3", kHere + "/httpservers.py", "proxy"});
    const uint16_t port = proxy.readPort();
    ASSERT_NE(port, 0);
    const char* section = "HttpHandlerDefaults";
    ASSERT_TRUE(FRegistry::setInt(FRegistry::kCurrentUser, section, "Use Proxy", 1));
    ASSERT_TRUE(FRegistry::setString(FRegistry::kCurrentUser, section, "Proxy Host", "127.0.0.1"));
    ASSERT_TRUE(FRegistry::setInt(FRegistry::kCurrentUser, section, "Proxy Port", port));
    ASSERT_TRUE(FRegistry::setString(FRegistry::kCurrentUser, section, "Proxy User", "pu"));
    // A password kept in the clear by older settings moves to a file of the user's alone.
    ASSERT_TRUE(FRegistry::setString(FRegistry::kCurrentUser, section, "Proxy Passwd", "ppw"));

    auto url = FRef<FUrl>::adopt(new FUrl("http://example.invalid/a b.txt"));
    ASSERT_TRUE(url->resolveHandler());
    FUrlHandler& handler = *url->getHandler();
    ASSERT_TRUE(openOnWorker(handler));
    EXPECT_EQ(readBody(handler), "proxied http://example.invalid:80/a%20b.txt");
    handler.close();
    CmCString stored;
    EXPECT_FALSE(FRegistry::getString(FRegistry::kCurrentUser, section, "Proxy Passwd", stored));
    EXPECT_STREQ(FUrlHttpHandler::getProxyPassword().getText(), "ppw");
    FRegistry::deleteKey(FRegistry::kCurrentUser, section);

    // Without a proxy, a plain server's request for a password is not answered: no dialog, the
    // answer is the server's page.
    auto plain = FRef<FUrl>::adopt(new FUrl(("http://127.0.0.1:" + std::to_string(port) + "/secret").c_str()));
    FUrlHttpHandler direct(plain.get(), false);
    ASSERT_TRUE(openOnWorker(direct));
    EXPECT_EQ(direct.getStatus(), 401);
    EXPECT_EQ(readBody(direct), "login page");
}

TEST(HttpRequest, IsWrittenAsHttp10WithEscapedFile)
{
    auto url = FRef<FUrl>::adopt(new FUrl("http", "host", 80, "a b.txt", "", ""));
    FUrlHttpHandler handler(url.get(), false);
    EXPECT_EQ(handler.buildRequest(false, "", ""),
              "GET /a%20b.txt HTTP/1.0\r\nHost: host\r\nUser-Agent: Quillmark HTTP URL Handler\r\n\r\n");
    auto evil = FRef<FUrl>::adopt(new FUrl("http", "host\r\nX: 1", 80, "f", "", ""));
    FUrlHttpHandler refused(evil.get(), false);
    EXPECT_EQ(refused.buildRequest(false, "", ""), "");
    CmCString text("ann:pw");
    ASSERT_TRUE(FUrlHttpHandler::encodeBase64(text));
    EXPECT_STREQ(text.getText(), "YW5uOnB3");
    CmCString high("\xe9:x"), empty("");
    EXPECT_FALSE(FUrlHttpHandler::encodeBase64(high));
    EXPECT_FALSE(FUrlHttpHandler::encodeBase64(empty));
}

} // namespace

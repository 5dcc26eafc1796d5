// URLs: parsing and printing, refused control characters, handler lookup by scheme, escaping.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/graphed/net/furl.h"
#include "frame/graphed/net/furlfilehandler.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/graphed/net/furlhttphandler.h"
#include "frame/graphed/net/nmessenger.h"

namespace {

class UrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = registerHttpHandlers() && registerMessengerScheme() && registerFileHandler();
        (void)registered;
    }
};

TEST_F(UrlTest, ParsesAndPrints)
{
    struct Case {
        const char* text;
        const char* protocol;
        const char* host;
        uint16_t port;
        const char* file;
        const char* user;
        const char* password;
        const char* printed;
    } cases[] = {
        {"http://ann:se:cret@example.org:8080/a/b%20c", "http", "example.org", 8080, "a/b%20c", "ann", "se:cret",
         "http://example.org:8080/a/b%20c"},
        {"  http://example.org  ", "http", "example.org", 80, "", "", "", "http://example.org:80/"},
        {"stmp://10.1.2.3", "stmp", "10.1.2.3", 6991, "", "", "", "stmp://10.1.2.3:6991/"},
        {"https://bob@host/x", "https", "host", 443, "x", "", "", "https://host:443/x"},
        {"ftp://host:0/f", "ftp", "host", 0, "f", "", "", "ftp://host/f"},
    };
    for (const Case& c : cases) {
        FUrl url(c.text);
        EXPECT_STREQ(url.protocol.getText(), c.protocol) << c.text;
        EXPECT_STREQ(url.host.getText(), c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_STREQ(url.file.getText(), c.file) << c.text;
        EXPECT_STREQ(url.user.getText(), c.user) << c.text;
        EXPECT_STREQ(url.password.getText(), c.password) << c.text;
        EXPECT_STREQ(url.getText().getText(), c.printed) << c.text;
    }
    // Without a scheme the protocol stays.
    FUrl url("http://a/b");
    url.setName("other:81/c");
    EXPECT_STREQ(url.protocol.getText(), "http");
    EXPECT_STREQ(url.host.getText(), "other");
    EXPECT_EQ(url.port, 81);
    EXPECT_STREQ(url.file.getText(), "c");
}

TEST_F(UrlTest, RefusesControlCharactersAndUnknownSchemes)
{
    FUrl url(" http://good/x\r\n"); // line ends around the text are trimmed away
    EXPECT_TRUE(url.isAccepted());
    url.setName("http://evil/x\r\nX-Injected: 1");
    EXPECT_FALSE(url.isAccepted());
    EXPECT_STREQ(url.host.getText(), "good");
    FUrl ftp("ftp://host/file");
    EXPECT_FALSE(ftp.resolveHandler());
    FUrl http("http://host/file");
    ASSERT_TRUE(http.resolveHandler());
    EXPECT_TRUE(http.getHandler()->isKindOf<FUrlHttpHandler>());
    FUrl https("https://host/file");
    ASSERT_TRUE(https.resolveHandler());
    EXPECT_TRUE(https.getHandler()->isKindOf<FUrlHttpsHandler>());
    EXPECT_TRUE(FUrl("http://h:1/f").isEqual(&http) == false);
    EXPECT_TRUE(FUrl("http://host/file").isEqual(&http));
}

TEST_F(UrlTest, EscapesAndDecodes)
{
    CmCString text("a b\t\xe9/?=~x");
    escapeUrlText(text);
    EXPECT_STREQ(text.getText(), "a%20b%09%e9/?=~x");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a%2541", "a%41"}, {"a%zzb", "ab"}, {"a%4", "a\x04"}, {"a%", "a"}, {"%", ""}, {"%4g", "\x04"},
        {"%00x", "x"},      {"%41%42", "AB"},
    };
    for (const Case& c : cases) {
        CmCString decoded(c.in);
        unescapeUrlText(decoded);
        EXPECT_STREQ(decoded.getText(), c.out) << c.in;
    }
}

TEST_F(UrlTest, IsStoredWithoutItsPassword)
{
    auto url = FRef<FUrl>::adopt(new FUrl("http://ann:pw@host:81/f"));
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(out.writeObject(url.get(), true));
    }
    stream.rewind();
    FObjectArchive in(&stream, false);
    FRef<CmObject> back = FRef<CmObject>::adopt(in.readObject("FUrl", true));
    ASSERT_TRUE(back);
    auto* read = static_cast<FUrl*>(back.get());
    EXPECT_STREQ(read->getText().getText(), "http://host:81/f");
    EXPECT_STREQ(read->user.getText(), "ann");
    EXPECT_STREQ(read->password.getText(), "");

    auto attributes = FRef<FAttributes>::adopt(new FAttributes());
    ASSERT_TRUE(url->store(*attributes));
    CmCString password;
    EXPECT_FALSE(attributes->getString("Password", password));
    FUrl restored("");
    ASSERT_TRUE(restored.restore(*attributes));
    EXPECT_STREQ(restored.getText().getText(), "http://host:81/f");
    EXPECT_STREQ(restored.user.getText(), "ann");
}

TEST_F(UrlTest, OpensAFileUrl)
{
    const std::string path = std::string(getSpecialFolder(2).getText()) + "a file.txt";
    std::ofstream(path) << "contents";
    CmCString file(path.c_str() + 1);
    escapeUrlText(file);
    auto url = FRef<FUrl>::adopt(new FUrl((std::string("file:///") + file.getText()).c_str()));
    ASSERT_TRUE(url->resolveHandler());
    FUrlHandler& handler = *url->getHandler();
    ASSERT_TRUE(handler.open());
    ASSERT_EQ(handler.getContentLength(), 8);
    char text[8];
    EXPECT_EQ(handler.getStream()->read(text, 8), 8);
    EXPECT_EQ(std::string(text, 8), "contents");
    EXPECT_TRUE(handler.close());
    EXPECT_FALSE(handler.close());
    auto missing = FRef<FUrl>::adopt(new FUrl("file:///no/such/file"));
    ASSERT_TRUE(missing->resolveHandler());
    EXPECT_FALSE(missing->getHandler()->open());
}

} // namespace

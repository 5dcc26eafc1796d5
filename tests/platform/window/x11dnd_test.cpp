// The reader of dropped "text/uri-list" bodies: line ends, comments, and bodies that are too long,
// have too many lines or carry zero bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/x11dnd.h"

TEST(UriList, LinesCommentsAndLimits)
{
    struct Case {
        std::string body;
        std::vector<std::string> uris;
    };
    const Case cases[] = {
        {"file:///a.wav\r\nfile:///b%20c.mid\r\n", {"file:///a.wav", "file:///b%20c.mid"}},
        {"# from a file manager\r\nfile:///a\nfile:///b", {"file:///a", "file:///b"}},
        {"\r\n\r\n", {}},
        {"", {}},
        {std::string("file:///x\0y\r\nfile:///z", 22), {"file:///z"}},
        {"file:///" + std::string(platform::kMaxUriLength, 'a') + "\r\nfile:///short", {"file:///short"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::parseUriList(c.body.data(), c.body.size()), c.uris) << c.body.substr(0, 40);

    std::string many;
    for (size_t i = 0; i < platform::kMaxUris + 10; ++i)
        many += "file:///f\r\n";
    EXPECT_EQ(platform::parseUriList(many.data(), many.size()).size(), platform::kMaxUris);
}

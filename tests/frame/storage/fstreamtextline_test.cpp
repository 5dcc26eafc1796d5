// Text lines read from a stream into a byte buffer: line ends and runs of them, trimming, the last
// line without a line end, and the end of the stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/cmbuffer.h"
#include "frame/storage/fmemorystream.h"

namespace {

// Every line the stream gives, with the length and terminator checked on the way.
std::vector<std::string> lines(const std::string& text, bool trim)
{
    FMemoryStream stream(text.data(), int64_t(text.size()));
    std::vector<std::string> result;
    CmBuffer buffer;
    while (buffer.setLength(0), stream.readTextLine(buffer, trim)) {
        const std::string line(reinterpret_cast<const char*>(buffer.getData()), buffer.getLength());
        EXPECT_EQ(*buffer.at(buffer.getLength()), 0) << "terminated";
        result.push_back(line);
        if (result.size() > 100)
            break; // never loops without moving on
    }
    return result;
}

TEST(FStreamTextLine, Lines)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string text;
        bool trim;
        Lines expected;
    };
    const Case cases[] = {
        {"trimmed line", "  x y \t\nnext", true, {"x y", "next"}},
        {"untrimmed line", "  x y \t\n", false, {"  x y \t"}},
        {"blank lines between lines are passed over", "a\r\n\r\nb", false, {"a", "b"}},
        {"only blanks", " \t \n", true, {""}},
        {"last line without a line end", "one\ntwo", false, {"one", "two"}},
        {"carriage returns alone", "p\rq\r", false, {"p", "q"}},
        {"empty stream", "", false, {}},
        {"leading line end reads as an empty line", "\n\nz", false, {"", "z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.text, c.trim), c.expected) << c.what;
}

TEST(FStreamTextLine, PositionAfterTheLine)
{
    const std::string text = "ab\r\n\ncd";
    FMemoryStream stream(text.data(), int64_t(text.size()));
    CmBuffer buffer;
    ASSERT_TRUE(stream.readTextLine(buffer, false));
    EXPECT_EQ(stream.getPosition(), 5);
    ASSERT_TRUE(stream.readTextLine(buffer, false));
    EXPECT_EQ(stream.getPosition(), 7);
    EXPECT_EQ(buffer.getLength(), 2u);
    EXPECT_FALSE(stream.readTextLine(buffer, false));
}

} // namespace

// CmCString's memory policy and editing: null versus empty, assign/append/insert/replace/remove,
// substring, slices, trimming, case mapping, copying out and concatenation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "frame/base/cmcstring.h"

namespace {

std::string cmCStringText(const CmCString& s) { return s.getText(); }

} // namespace

TEST(CmCString, EmptyTextsHoldNoBlockAndCompareEqual)
{
    CmCString fresh;
    CmCString assignedEmpty("");
    CmCString fromNull(nullptr);
    EXPECT_EQ(fresh.getBuffer(), nullptr);
    EXPECT_EQ(assignedEmpty.getBuffer(), nullptr);
    EXPECT_EQ(fromNull.getBuffer(), nullptr);
    EXPECT_STREQ(fresh.getText(), "");
    EXPECT_EQ(fresh.getLength(), 0);
    EXPECT_EQ(fresh.compare(assignedEmpty), 0);
    EXPECT_EQ(fresh.compare(nullptr), 0);
    EXPECT_TRUE(CmCString::getEmpty().isEmpty());

    // Everything that empties a string frees its block.
    CmCString s("hello");
    s.remove(0, 5);
    EXPECT_EQ(s.getBuffer(), nullptr);
    s.assign("   ").trim();
    EXPECT_EQ(s.getBuffer(), nullptr);
    s.assign("abc").replace(0, -1, "");
    EXPECT_EQ(s.getBuffer(), nullptr);
    s.assign("abc").assign("", 0);
    EXPECT_EQ(s.getBuffer(), nullptr);
}

TEST(CmCString, ConstructorsTakeLengthsAndFills)
{
    EXPECT_EQ(cmCStringText(CmCString("hello", 3)), "hel");
    EXPECT_EQ(cmCStringText(CmCString("hi", 10)), "hi"); // a given length stops at the terminator
    CmCString source("source");
    EXPECT_EQ(cmCStringText(CmCString(source, 3)), "sou");
    EXPECT_EQ(cmCStringText(CmCString(source, 99)), "source");
    EXPECT_EQ(cmCStringText(CmCString('x', 3)), "xxx");
    EXPECT_EQ(CmCString('x', 0).getBuffer(), nullptr);
    CmCString copy(source);
    EXPECT_NE(copy.getBuffer(), source.getBuffer()); // copies never share
    CmCString moved(std::move(copy));
    EXPECT_EQ(cmCStringText(moved), "source");
}

TEST(CmCString, AssignReusesSameLengthBlockAndIgnoresItself)
{
    CmCString s("abc");
    const char* block = s.getBuffer();
    s.assign("xyz");
    EXPECT_EQ(s.getBuffer(), block);
    EXPECT_EQ(cmCStringText(s), "xyz");

    s.assign(s);
    s.assign(s.getBuffer());
    EXPECT_EQ(cmCStringText(s), "xyz");

    // A tail of its own text is copied before the block changes.
    s.assign("hello world");
    s.assign(s.getText() + 6);
    EXPECT_EQ(cmCStringText(s), "world");
    s.assign('-', 4);
    EXPECT_EQ(cmCStringText(s), "----");
}

TEST(CmCString, AppendAndInsert)
{
    CmCString s("ab");
    s.append("cdef", 2).append(CmCString("XYZ"), 1).append('!', 2);
    EXPECT_EQ(cmCStringText(s), "abcdX!!");

    s.assign("ab");
    s.append(s);
    s.append(s.getBuffer());
    EXPECT_EQ(cmCStringText(s), "ab"); // appending itself changes nothing
    s.append(s.getText() + 1); // but a part of itself is appended safely
    EXPECT_EQ(cmCStringText(s), "abb");

    struct Case {
        int32_t position;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {0, "X", "Xabc"}, {3, "X", "abcX"}, {1, "XY", "aXYbc"}, {-1, "X", "abc"}, {4, "X", "abc"}, {1, "", "abc"},
    };
    for (const Case& c : cases) {
        CmCString t("abc");
        t.insert(c.position, c.source);
        EXPECT_EQ(cmCStringText(t), c.expected) << c.position << " " << c.source;
    }
    CmCString t("ac");
    t.insert(1, 'b', 2);
    EXPECT_EQ(cmCStringText(t), "abbc");
    CmCString empty;
    empty.insert(0, "new");
    EXPECT_EQ(cmCStringText(empty), "new");
}

TEST(CmCString, ReplaceGrowsAndShrinksToFit)
{
    struct Case {
        int32_t position;
        int32_t count;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {1, 3, "X", "hXo"},          {1, 1, "XYZ", "hXYZllo"},   {0, 5, "bye", "bye"},
        {2, 100, "!", "he!"},        {2, -1, "", "he"},          {5, 0, "!", "hello!"},
        {6, 0, "!", "hello"},        {-1, 1, "X", "hello"},      {0, 0, "", "hello"},
    };
    for (const Case& c : cases) {
        CmCString s("hello");
        s.replace(c.position, c.count, c.source);
        EXPECT_EQ(cmCStringText(s), c.expected) << c.position << "," << c.count << " " << c.source;
        EXPECT_EQ(s.getLength(), static_cast<int32_t>(std::strlen(c.expected)));
    }
    CmCString s("hello");
    s.replace(1, 3, s); // the source is its own text
    EXPECT_EQ(cmCStringText(s), "hhelloo");
    s.assign("hello").replace(0, 2, '*', 3);
    EXPECT_EQ(cmCStringText(s), "***llo");
}

TEST(CmCString, RemoveAndReplaceChar)
{
    struct Case {
        int32_t index;
        int32_t count;
        const char* expected;
    };
    const Case cases[] = {
        {1, -1, "h"}, {0, 5, ""}, {1, 2, "hlo"}, {-1, 1, "hello"}, {1, 0, "hello"}, {3, 3, "hello"}, {5, -1, "hello"},
    };
    for (const Case& c : cases) {
        CmCString s("hello");
        s.remove(c.index, c.count);
        EXPECT_EQ(cmCStringText(s), c.expected) << c.index << "," << c.count;
    }

    CmCString s("a-b-C");
    s.replaceChar('-', '+');
    EXPECT_EQ(cmCStringText(s), "a+b+C");
    setStringCaseSensitive(false);
    s.replaceChar('c', 'x'); // always case-sensitive
    setStringCaseSensitive(true);
    EXPECT_EQ(cmCStringText(s), "a+b+C");
}

TEST(CmCString, SubstringAndSlice)
{
    CmCString hello("hello");
    struct Case {
        int32_t start;
        int32_t count;
        const char* expected;
    };
    const Case cases[] = {{2, -1, "llo"}, {5, 1, ""}, {1, 100, "ello"}, {-1, 2, ""}, {0, 0, ""}, {1, 3, "ell"}};
    for (const Case& c : cases)
        EXPECT_EQ(cmCStringText(hello.substring(c.start, c.count)), c.expected) << c.start << "," << c.count;

    CmCString s("abcdef");
    CmCStringSlice middle = s.slice(2, 2);
    EXPECT_EQ(middle.getLength(), 2);
    EXPECT_EQ(middle.compare("cd"), 0);
    EXPECT_EQ(middle.compare("cdXX"), 0); // only the slice's length is compared
    EXPECT_LT(middle.compare("ce"), 0);
    EXPECT_EQ(cmCStringText(CmCString(middle)), "cd");

    middle = "XYZ"; // at most the slice's length, the owner keeps its length
    EXPECT_EQ(cmCStringText(s), "abXYef");
    middle = "1";
    EXPECT_EQ(cmCStringText(s), "ab1Yef");

    EXPECT_EQ(s.slice(-3, 2).getStart(), s.getText());
    EXPECT_EQ(s.slice(4, 100).getLength(), 2);
    EXPECT_EQ(s.slice(10, 1).getLength(), 0);
    CmCString empty;
    CmCStringSlice none = empty.slice(0, 5);
    EXPECT_EQ(none.getLength(), 0);
    none = "ignored";
    EXPECT_TRUE(empty.isEmpty());

    std::ostringstream out;
    s.slice(1, 3).print(out);
    EXPECT_EQ(out.str(), "b1Y");
}

TEST(CmCString, SliceAssignmentNeverCutsACharacter)
{
    CmCString s("abcd");
    s.slice(0, 2) = "a\xC3\xA9"; // 'a', then a two-byte character that does not fit
    EXPECT_EQ(cmCStringText(s), "abcd");
    s.slice(0, 3) = "\xC3\xA9z";
    EXPECT_EQ(cmCStringText(s), "\xC3\xA9zd");
}

TEST(CmCString, TrimAndCaseMappingTouchOnlyAscii)
{
    struct Case {
        const char* input;
        const char* left;
        const char* right;
        const char* both;
    };
    const Case cases[] = {
        {"  a b \t", "a b \t", "  a b", "a b"},
        {"\r\n\v\fx", "x", "\r\n\v\fx", "x"},
        {"   ", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cmCStringText(CmCString(c.input).trimLeft()), c.left);
        EXPECT_EQ(cmCStringText(CmCString(c.input).trimRight()), c.right);
        EXPECT_EQ(cmCStringText(CmCString(c.input).trim()), c.both);
    }

    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    CmCString upper(all.c_str());
    upper.toUpper();
    CmCString lower(all.c_str());
    lower.toLower();
    for (int c = 1; c < 256; ++c) {
        const char u = upper.getText()[c - 1];
        const char l = lower.getText()[c - 1];
        EXPECT_EQ(static_cast<unsigned char>(u), (c >= 'a' && c <= 'z') ? c - 32 : c);
        EXPECT_EQ(static_cast<unsigned char>(l), (c >= 'A' && c <= 'Z') ? c + 32 : c);
    }
}

TEST(CmCString, CopyTo)
{
    CmCString s("hello");
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(s.copyTo(buffer, 1, 3), 3);
    EXPECT_STREQ(buffer, "ell");
    EXPECT_EQ(s.copyTo(buffer, 0, -1), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(s.copyTo(buffer, 1, -1), 0); // the whole length from 1 passes the end
    EXPECT_EQ(s.copyTo(buffer, 3, 3), 0);
    EXPECT_EQ(s.copyTo(buffer, -1, 1), 0);
    EXPECT_EQ(s.copyTo(nullptr, 0, 1), 0);
    EXPECT_EQ(s.copyTo(buffer, 5, 0), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(CmCString, ConcatenationResizeAdoptSwap)
{
    CmCString a("ab");
    EXPECT_EQ(cmCStringText(a + CmCString("cd")), "abcd");
    EXPECT_EQ(cmCStringText(a + "cd"), "abcd");
    EXPECT_EQ(cmCStringText("cd" + a), "cdab");
    EXPECT_EQ(cmCStringText(a + 'c'), "abc");
    EXPECT_EQ(cmCStringText('c' + a), "cab");
    EXPECT_EQ(cmCStringText(a + static_cast<const char*>(nullptr)), "ab");
    EXPECT_EQ((CmCString() + "").getBuffer(), nullptr);

    CmCString s("hello");
    EXPECT_TRUE(s.resize(2));
    EXPECT_EQ(cmCStringText(s), "he");
    EXPECT_TRUE(s.resize(0));
    EXPECT_EQ(s.getBuffer(), nullptr);
    EXPECT_FALSE(s.resize(-1));
    EXPECT_TRUE(s.resize(3));
    std::memcpy(s.getBuffer(), "xyz", 3);
    EXPECT_EQ(cmCStringText(s), "xyz");

    char* heap = static_cast<char*>(std::malloc(4));
    std::memcpy(heap, "new", 4);
    s.adopt(heap);
    EXPECT_EQ(heap, nullptr);
    EXPECT_EQ(cmCStringText(s), "new");

    CmCString other("other");
    s.swap(other);
    EXPECT_EQ(cmCStringText(s), "other");
    EXPECT_EQ(cmCStringText(other), "new");

    std::ostringstream out;
    s.print(out);
    CmCString().print(out);
    EXPECT_EQ(out.str(), "other");
}

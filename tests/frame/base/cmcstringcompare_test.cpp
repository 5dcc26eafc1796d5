// CmCString comparisons and searches under the per-thread case flag.
#include <gtest/gtest.h>

#include <thread>

#include "frame/base/cmcstring.h"
#include "support/testlabels.h"

namespace {

// Clears the case flag for one test and puts the old value back, as callers of the flag do.
class CaseInsensitive {
public:
    CaseInsensitive() : saved_(isStringCaseSensitive()) { setStringCaseSensitive(false); }
    ~CaseInsensitive() { setStringCaseSensitive(saved_); }

private:
    bool saved_;
};

} // namespace

TEST(CmCStringCompare, ThreeWayOrderFollowsTheFlag)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t sensitive;
        int32_t insensitive;
    };
    const Case cases[] = {
        {"", "a", -1, -1},        {"a", "", 1, 1},          {"", "", 0, 0},           {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},   {"ab", "abc", -1, -1},    {"\xE9", "z", 1, 1},      {"ABC", "abd", -1, -1},
        {"a\xC3\xA9", "A\xC3\xA9", 1, 0}, {"\xC3\xA9", "\xC3\x89", 1, 1}, // only ASCII letters fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CmCString(c.a).compare(c.b), c.sensitive) << c.a << " / " << c.b;
        EXPECT_EQ(CmCString(c.a).compare(CmCString(c.b)), c.sensitive) << c.a << " / " << c.b;
        CaseInsensitive insensitive;
        EXPECT_EQ(CmCString(c.a).compare(c.b), c.insensitive) << c.a << " / " << c.b;
    }
    EXPECT_EQ(CmCString().compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(CmCString("x").compare(static_cast<const char*>(nullptr)), 1);
}

TEST(CmCStringCompare, CompareNLimitsToOwnLengthOrBreaksTiesByLength)
{
    struct Case {
        const char* own;
        const char* other;
        int32_t n;
        int32_t expected;
    };
    const Case cases[] = {
        {"abc", "abcdef", 6, 0},  {"abc", "abcdef", -1, -1}, {"abcdef", "abc", -1, 1}, {"abcdef", "abc", 6, 1},
        {"abc", "abc", -1, 0},    {"abc", "abd", 2, 0},      {"abc", "abd", 3, -1},    {"", "x", 3, 0},
        {"", "x", -1, -1},        {"x", "", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CmCString(c.own).compareN(c.other, c.n), c.expected) << c.own << " / " << c.other << " " << c.n;
        EXPECT_EQ(CmCString(c.own).compareN(CmCString(c.other), c.n), c.expected);
    }
    CaseInsensitive insensitive;
    EXPECT_EQ(CmCString("ABC").compareN("abcdef", 6), 0);
}

TEST(CmCStringCompare, FindAndFindLast)
{
    struct Case {
        const char* text;
        const char* source;
        int32_t length;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {"abab", "ab", -1, 0, 2}, {"ab", "ab", -1, 0, 0},   {"xabc", "ABC", -1, -1, -1}, {"abc", "", -1, -1, -1},
        {"abc", "abcd", -1, -1, -1}, {"abcabc", "cX", 1, 2, 5}, {"", "a", -1, -1, -1},   {"aaa", "aa", -1, 0, 1},
    };
    for (const Case& c : cases) {
        CmCString s(c.text);
        EXPECT_EQ(s.find(c.source, c.length), c.first) << c.text << " / " << c.source;
        EXPECT_EQ(s.findLast(c.source, c.length), c.last) << c.text << " / " << c.source;
        EXPECT_EQ(s.find(CmCString(c.source), c.length), c.first);
        EXPECT_EQ(s.findLast(CmCString(c.source), c.length), c.last);
    }
    CmCString s("xabca");
    EXPECT_EQ(s.find('a'), 1);
    EXPECT_EQ(s.findLast('a'), 4);
    EXPECT_EQ(s.find('A'), -1);
    EXPECT_EQ(s.find('\0'), -1);
    EXPECT_EQ(s.find(static_cast<const char*>(nullptr)), -1);
    {
        CaseInsensitive insensitive;
        EXPECT_EQ(s.find("ABC"), 1);
        EXPECT_EQ(s.find('A'), 1);
        EXPECT_EQ(s.findLast("A"), 4);
        EXPECT_EQ(CmCString("abc").compare("ABC"), 0);
    }
    EXPECT_EQ(s.find("ABC"), -1);
    EXPECT_NE(CmCString("abc").compare("ABC"), 0);
}

OXBEAM_TEST_LABEL(threaded, "CmCStringCompare.CaseFlagBelongsToEachThread");
TEST(CmCStringCompare, CaseFlagBelongsToEachThread)
{
    CaseInsensitive insensitive;
    bool otherStarts = false;
    int32_t otherCompare = 0;
    std::thread other([&] {
        otherStarts = isStringCaseSensitive();
        otherCompare = CmCString("abc").compare("ABC");
        setStringCaseSensitive(false); // must not reach the main thread
    });
    other.join();
    EXPECT_TRUE(otherStarts);
    EXPECT_NE(otherCompare, 0);
    EXPECT_FALSE(isStringCaseSensitive());
    setStringCaseSensitive(true);
    std::thread again([] { setStringCaseSensitive(false); });
    again.join();
    EXPECT_TRUE(isStringCaseSensitive());
}

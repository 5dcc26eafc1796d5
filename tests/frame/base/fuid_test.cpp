// Ids: the word, byte and text forms, parsing, generation, and agreement with Python's uuid module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/base/fuid.h"
#include "support/missingtool.h"

namespace {

const FUID kLanguageId(0x739A30DB, 0x22644812, 0x8FE9297A, 0x89EEF4FC);

std::string text(const FUID& id)
{
    char buffer[FUID::kStringSize];
    id.toString(buffer);
    return buffer;
}

std::string registryText(const FUID& id)
{
    char buffer[FUID::kRegistryStringSize];
    id.toRegistryString(buffer);
    return buffer;
}

std::string hexBytes(const FUID& id)
{
    std::string out;
    char two[3];
    for (int i = 0; i < FUID::kSize; ++i) {
        std::snprintf(two, sizeof two, "%02x", id.getBytes()[i]);
        out += two;
    }
    return out;
}

} // namespace

TEST(FUID, WordsBytesAndTextsAgree)
{
    EXPECT_EQ(kLanguageId.getBytes()[0], 0xDB);
    EXPECT_EQ(kLanguageId.getBytes()[4], 0x64);
    const uint8_t first8[8] = {0xDB, 0x30, 0x9A, 0x73, 0x64, 0x22, 0x12, 0x48};
    EXPECT_EQ(std::memcmp(kLanguageId.getBytes(), first8, 8), 0);
    EXPECT_EQ(text(kLanguageId), "739A30DB226448128FE9297A89EEF4FC");
    EXPECT_EQ(registryText(kLanguageId), "{739A30DB-2264-4812-8FE9-297A89EEF4FC}");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(FUID(kLanguageId.getWord(1), kLanguageId.getWord(2), kLanguageId.getWord(3), kLanguageId.getWord(4)),
                  kLanguageId);

    char printed[FUID::kPrintSize];
    kLanguageId.print(printed, 2);
    EXPECT_STREQ(printed, "FUID (0x739A30DB, 0x22644812, 0x8FE9297A, 0x89EEF4FC)");
    kLanguageId.print(printed, 1);
    EXPECT_STREQ(printed, "DECLARE_UID (, 0x739A30DB, 0x22644812, 0x8FE9297A, 0x89EEF4FC)");
    std::strcpy(printed, "untouched");
    kLanguageId.print(printed, 3);
    EXPECT_STREQ(printed, "untouched");
}

TEST(FUID, ParsesOnlyTextsOfTheRightLength)
{
    struct Case {
        const char* text;
        bool registryForm;
        bool accepted;
    } cases[] = {
        {"739A30DB226448128FE9297A89EEF4FC", false, true},
        {"739a30db226448128fe9297a89eef4fc", false, true},
        {"739A30DB226448128FE9297A89EEF4F", false, false},
        {"739A30DB226448128FE9297A89EEF4FC0", false, false},
        {"739A30DB226448128FE9297A89EEF4FZ", false, false},
        {"", false, false},
        {nullptr, false, false},
        {"{739A30DB-2264-4812-8FE9-297A89EEF4FC}", true, true},
        {"(739a30db_2264_4812_8fe9_297a89eef4fc)", true, true},
        {"{739A30DB-2264-4812-8FE9-297A89EEF4F}", true, false},
        {nullptr, true, false},
    };
    for (const Case& c : cases) {
        FUID id(1, 2, 3, 4);
        const bool ok = c.registryForm ? id.fromRegistryString(c.text) : id.fromString(c.text);
        EXPECT_EQ(ok, c.accepted) << (c.text ? c.text : "null");
        EXPECT_EQ(id, c.accepted ? kLanguageId : FUID(1, 2, 3, 4)) << (c.text ? c.text : "null");
    }
}

TEST(FUID, ValidityAndGeneration)
{
    EXPECT_FALSE(FUID().isValid());
    EXPECT_FALSE(FUID(nullptr).isValid());
    uint8_t last[16] = {};
    last[15] = 1;
    EXPECT_TRUE(FUID(last).isValid());

    FUID a;
    FUID b;
    ASSERT_TRUE(a.generate());
    ASSERT_TRUE(b.generate());
    EXPECT_TRUE(a.isValid());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.getWord(2) & 0xF000, 0x4000u); // version 4
    EXPECT_EQ(a.getBytes()[8] & 0xC0, 0x80);   // standard variant

    const char* base = "{00000000-0000-0000-C000-000000000046}";
    EXPECT_EQ(registryText(fBaseUID()), base);
}

// The byte layout is the one Python calls bytes_le; both sides must print the same text.
TEST(FUID, MatchesPythonUuidLittleEndianBytes)
{
    FUID ids[4] = {kLanguageId, fBaseUID(), FUID(), FUID()};
    ASSERT_TRUE(ids[2].generate());
    ASSERT_TRUE(ids[3].generate());
    std::string command = "python3 -c 'import sys,uuid\nfor h in sys.argv[1:]: print(str(uuid.UUID(bytes_le=bytes.fromhex(h))).upper())'";
    for (const FUID& id : ids)
        command += " " + hexBytes(id);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        SKIP_FOR_MISSING_TOOL() << "python3 cannot be run";
    char line[128];
    std::string out;
    while (std::fgets(line, sizeof line, pipe))
        out += line;
    if (::pclose(pipe) != 0)
        SKIP_FOR_MISSING_TOOL() << "python3 is not available";
    std::string expected;
    for (const FUID& id : ids) {
        const std::string r = registryText(id);
        expected += r.substr(1, 36) + "\n";
    }
    EXPECT_EQ(out, expected);
}

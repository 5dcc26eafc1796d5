// The text, text-list, fraction and duration values: their changes, text forms and stored forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/urationalvalue.h"
#include "frame/values/usecondsvalue.h"
#include "frame/values/ustringvalue.h"

namespace {

struct TextValuesListener : CmObject {
    int32_t heard = 0;
    void update(CmObject*, int32_t) override { ++heard; }
};

std::string textValuesTextOf(const UValue& value)
{
    CmCString text;
    value.getText(text);
    return text.getText();
}

std::vector<std::string> stringsOf(const UStringListValue& list)
{
    std::vector<std::string> strings;
    for (int32_t i = 0; i < list.getCount(); ++i)
        strings.push_back(list.getStringAt(i));
    return strings;
}

TEST(StringValue, SignalsOnlyRealChanges)
{
    UStringValue value("abc");
    TextValuesListener target;
    TextValuesListener dependent;
    value.setTarget(&target, 0);
    value.setImmediateNotify(true);
    value.addDependent(&dependent);
    EXPECT_FALSE(value.changeString("abc"));
    EXPECT_FALSE(value.assign("abc"));
    EXPECT_EQ(target.heard + dependent.heard, 0);
    EXPECT_TRUE(value.changeString("xyz"));
    EXPECT_EQ(target.heard, 1);
    EXPECT_EQ(dependent.heard, 1);
    EXPECT_TRUE(value.assign("q")); // program change: the target is not told
    EXPECT_EQ(target.heard, 1);
    EXPECT_EQ(dependent.heard, 2);

    UStringValue other("copied");
    value.copyValue(&other);
    EXPECT_EQ(textValuesTextOf(value), "copied");
    UIntValue number(0, 5);
    value.copyValue(&number); // not a text: nothing changes
    EXPECT_EQ(textValuesTextOf(value), "copied");
    value.removeDependent(&dependent);
}

TEST(StringListValue, OrderRangeAndChoice)
{
    const char* const initial[] = {"a", "c", nullptr};
    UStringListValue sorted(initial);
    sorted.insertString("b");
    EXPECT_EQ(stringsOf(sorted), (std::vector<std::string>{"a", "b", "c"}));
    UStringListValue appended(initial);
    appended.addString("b");
    EXPECT_EQ(stringsOf(appended), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(appended.getMin(), 0);
    EXPECT_EQ(appended.getMax(), 2);
    EXPECT_EQ(appended.getStyle(), 3);

    TextValuesListener target;
    appended.setTarget(&target, 0);
    appended.setText("b");
    EXPECT_EQ(appended.getValue(), 2);
    EXPECT_EQ(textValuesTextOf(appended), "b");
    EXPECT_EQ(target.heard, 1);
    appended.setText("zzz");
    EXPECT_EQ(appended.getValue(), 2);
    appended.selectString("a");
    EXPECT_EQ(appended.getValue(), 0);
    EXPECT_EQ(target.heard, 1);

    EXPECT_FALSE(appended.setStringAt(3, "x")); // index equal to the count
    EXPECT_TRUE(appended.setStringAt(1, "x"));
    EXPECT_EQ(stringsOf(appended), (std::vector<std::string>{"a", "x", "b"}));
    EXPECT_TRUE(appended.removeStringAt(2));
    EXPECT_FALSE(appended.removeStringAt(2));
    EXPECT_EQ(appended.getMax(), 1);
    EXPECT_TRUE(appended.hasString("x"));

    appended.removeAll();
    EXPECT_EQ(appended.getMin(), -1);
    EXPECT_EQ(appended.getMax(), -1);
    EXPECT_EQ(textValuesTextOf(appended), "");
    appended.setText("a");
    EXPECT_EQ(appended.getValue(), -1);
}

TEST(StringListValue, ArchiveKeepsTheTextsAndRejectsImpossibleCounts)
{
    const char* const texts[] = {"one", "two", "three", nullptr};
    UStringListValue list(texts);
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(list.writeTo(out));
    }
    stream.rewind();
    {
        const char* const held[] = {"zero", nullptr};
        UStringListValue copy(held);
        FObjectArchive in(&stream, false);
        ASSERT_TRUE(copy.readFrom(in)); // appends to what it holds
        EXPECT_EQ(stringsOf(copy), (std::vector<std::string>{"zero", "one", "two", "three"}));
        EXPECT_EQ(copy.getMax(), 3);
    }

    // Counts that the remaining bytes cannot hold, a negative count, and a text cut short.
    const std::vector<int32_t> cases[] = {{0x7fffffff, 0, 0}, {-1, 0, 0}, {3, 0, 0}, {1, 20}};
    for (const std::vector<int32_t>& words : cases) {
        FMemoryStream damaged;
        for (int32_t word : words)
            EXPECT_TRUE(damaged.writeInt32(word));
        damaged.rewind();
        const char* const held[] = {"kept", nullptr};
        UStringListValue copy(held);
        FObjectArchive in(&damaged, false);
        EXPECT_FALSE(copy.readFrom(in)) << words[0];
        EXPECT_EQ(stringsOf(copy), std::vector<std::string>{"kept"});
    }
}

TEST(RationalValue, SignsTextAndEntry)
{
    URationalValue fraction;
    EXPECT_EQ(textValuesTextOf(fraction), "1/1");
    fraction.setRational(3, -4);
    EXPECT_EQ(textValuesTextOf(fraction), "-3/4");
    fraction.setRational(-3, -4);
    EXPECT_EQ(textValuesTextOf(fraction), "3/4");
    fraction.setRational(7, 2);
    EXPECT_EQ(fraction.getValue(), 3);
    fraction.setRational(5, 0);
    EXPECT_EQ(fraction.getDenominator(), 1);
    fraction.setRational(INT32_MIN, -1);
    EXPECT_EQ(fraction.getValue(), INT32_MAX);

    URationalValue positive;
    positive.setOptions(URationalValue::kPositiveOnly);
    positive.setRational(-3, 4);
    EXPECT_EQ(textValuesTextOf(positive), "1/4");
    positive.setRational(-3, -4); // a negative denominator alone is mended
    EXPECT_EQ(textValuesTextOf(positive), "-3/1");

    struct Case {
        const char* entry;
        int32_t numerator;
        int32_t denominator;
    };
    const Case cases[] = {{"3/4", 3, 4}, {"1,5/2", 1, 2}, {"6", 6, 1}, {"2/0", 2, 1}, {"x/y", 0, 1}, {"1/2,5", 1, 2}};
    for (const Case& c : cases) {
        TextValuesListener target;
        URationalValue entered;
        entered.setTarget(&target, 0);
        entered.setText(c.entry);
        EXPECT_EQ(entered.getNumerator(), c.numerator) << c.entry;
        EXPECT_EQ(entered.getDenominator(), c.denominator) << c.entry;
        EXPECT_EQ(target.heard, 1);
    }
}

TEST(SecondsValue, TextModesAndEntry)
{
    struct Shown {
        int32_t mode;
        int32_t seconds;
        const char* text;
    };
    const Shown shown[] = {
        {0, 3725, "01:02:05"}, {1, 3725, "01:02:05"}, {2, 3725, "62:05"},
        {0, 65, "00:01:05"},   {1, 65, "01:05"},      {2, 3700, "61:40"},
    };
    for (const Shown& s : shown) {
        USecondsValue value(s.mode);
        value.setValue(s.seconds);
        EXPECT_EQ(textValuesTextOf(value), s.text) << s.mode << " " << s.seconds;
    }

    struct Entry {
        const char* text;
        int32_t seconds;
    };
    const Entry entries[] = {{"2:03", 123}, {"45", 45}, {"1:02:05", 3725}, {"", 0}, {"abc", 0},
                             {"-7", 0},     {"99999999:0:0", INT32_MAX}};
    for (const Entry& e : entries) {
        USecondsValue value(0);
        value.setValue(10);
        value.setText(e.text);
        EXPECT_EQ(value.getValue(), e.seconds) << e.text;
    }
}

} // namespace

// The integer and float values: clamping, normalized positions, number entry, text forms, the two
// channels of change (dependents and target) and the stored forms.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/base/fdependencies.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/values/urationalvalue.h"
#include "frame/values/uvalue.h"

namespace {

// Counts what it hears, as a dependent or as a target.
struct ValueListener : CmObject {
    std::vector<int32_t> codes;
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
};

std::string textOf(const UValue& value)
{
    CmCString text;
    value.getText(text);
    return text.getText();
}

TEST(IntValue, NumberEntryOperatesOnTheCurrentValue)
{
    struct Case {
        const char* entry;
        int32_t expected;
    };
    // Text that is no number entry is refused: the value keeps.
    const Case cases[] = {
        {"2*", 100}, {"3/", 16},  {"0/", 50},  {"12,7", 12}, {"10", 10},  {"5-", 45}, {"-5", 0},
        {"7+", 57},  {"abc", 50}, {"", 50},    {"1e9*", 100}, {"a96", 50}, {"96a", 50}, {" 20 ", 20},
    };
    for (const Case& c : cases) {
        UIntValue value(0, 100);
        value.setValue(50);
        value.setText(c.entry);
        EXPECT_EQ(value.getValue(), c.expected) << c.entry;
    }
    UIntValue wide(-100, 100);
    wide.setText("-5");
    EXPECT_EQ(wide.getValue(), -5);
}

TEST(IntValue, RangeChangesClampTheValue)
{
    UIntValue value(20, 100);
    value.setValue(50);
    value.setMax(10);
    EXPECT_EQ(value.getMax(), 10);
    EXPECT_EQ(value.getMin(), 20);
    EXPECT_EQ(value.getValue(), 10); // raised to min first, then lowered to max

    UIntValue raised(0, 10);
    raised.setValue(5);
    raised.setMin(30);
    EXPECT_EQ(raised.getMax(), 30);
    EXPECT_EQ(raised.getValue(), 30);
}

TEST(IntValue, NormalizedPositions)
{
    UIntValue value(0, 3);
    value.setNormalized(0.5f);
    EXPECT_EQ(value.getValue(), 2); // 1.5 rounds up
    UIntValue pan(-64, 63);
    pan.setValue(-10);
    pan.setNormalized(pan.getNormalized()); // below zero it rounds to the nearest too
    EXPECT_EQ(pan.getValue(), -10);

    UValue boolean; // the base truncates: 0.5 of 0..1 is 0
    boolean.setValue(1);
    boolean.setNormalized(0.5f);
    EXPECT_EQ(boolean.getValue(), 0);

    UIntValue flat(4, 4);
    EXPECT_EQ(flat.getNormalized(), 0.0f);
    UIntValue extreme(INT32_MIN, INT32_MAX);
    extreme.setNormalized(1.0f);
    EXPECT_EQ(extreme.getValue(), INT32_MAX);
    EXPECT_FLOAT_EQ(extreme.getNormalized(), 1.0f);
}

TEST(Value, BooleanTextsAndSteps)
{
    UValue value;
    EXPECT_EQ(value.getStyle(), 1);
    EXPECT_EQ(textOf(value), "Off");
    value.setText("On");
    EXPECT_EQ(value.getValue(), 1);
    EXPECT_EQ(textOf(value), "On");
    value.setText("on"); // only the exact text counts
    EXPECT_EQ(value.getValue(), 0);
    value.increment();
    value.increment();
    EXPECT_EQ(value.getValue(), 1);
}

TEST(Value, UserChangesTellTheTargetAndProgramChangesOnlyTheDependents)
{
    UIntValue value(0, 10);
    ValueListener target;
    ValueListener dependent;
    value.setTarget(&target, 7);
    value.setImmediateNotify(true);
    value.addDependent(&dependent);

    value.setValue(3); // program change
    EXPECT_EQ(dependent.codes.size(), 1u);
    EXPECT_TRUE(target.codes.empty());

    value.setUserValue(4);
    EXPECT_EQ(dependent.codes.size(), 2u);
    EXPECT_EQ(target.codes.size(), 1u);

    value.updateValue(5); // a program change that also tells the target
    EXPECT_EQ(target.codes.size(), 2u);

    value.beginEdit(); // while the user edits, updateValue is dropped; setValue still works
    value.updateValue(9);
    EXPECT_EQ(value.getValue(), 5);
    value.setValue(6);
    EXPECT_EQ(value.getValue(), 6);
    value.endEdit();

    value.setNotifying(false); // silent: dependents hear nothing, the target still hears users
    const size_t heard = dependent.codes.size();
    value.setUserValue(8);
    EXPECT_EQ(value.getValue(), 8);
    EXPECT_EQ(dependent.codes.size(), heard);
    EXPECT_EQ(target.codes.size(), 3u);
    value.setUserValue(8); // unchanged: dependents hear nothing, the target is told anyway
    EXPECT_EQ(target.codes.size(), 4u);
    value.removeDependent(&dependent);
}

TEST(Value, DeferredChangesArriveInTheIdleStepOrNotAtAll)
{
    ValueListener dependent;
    {
        UIntValue value(0, 10);
        value.addDependent(&dependent);
        value.setValue(1);
        value.setValue(2);
        EXPECT_TRUE(dependent.codes.empty());
        FDependencies::flushDeferred(&value);
        EXPECT_EQ(dependent.codes, std::vector<int32_t>{1});

        value.setValue(3); // still queued when the value dies
    }
    EXPECT_EQ(dependent.codes, (std::vector<int32_t>{1, 2}));
    FDependencies::flushDeferred(nullptr);
    EXPECT_EQ(dependent.codes, (std::vector<int32_t>{1, 2}));
}

TEST(Value, TextOfAnotherValueChangesNothing)
{
    UIntValue value(0, 100);
    value.setValue(40);
    ValueListener target;
    ValueListener dependent;
    value.setTarget(&target, 0);
    value.setImmediateNotify(true);
    value.addDependent(&dependent);
    CmCString text;
    value.getTextForValue(70, text);
    EXPECT_STREQ(text.getText(), "70");
    value.getTextForNormalized(0.25f, text);
    EXPECT_STREQ(text.getText(), "25");
    EXPECT_EQ(value.getValue(), 40);
    EXPECT_TRUE(dependent.codes.empty());
    EXPECT_TRUE(target.codes.empty());
    value.removeDependent(&dependent);

    UFloatValue real(0.0f, 10.0f);
    real.setFloatValue(2.75f);
    real.getTextForValue(5, text);
    EXPECT_STREQ(text.getText(), "5.0000");
    real.getTextForNormalized(0.5f, text);
    EXPECT_STREQ(text.getText(), "5.0000");
    EXPECT_EQ(real.getFloatValue(), 2.75f); // the fraction survives
}

TEST(FloatValue, TextForms)
{
    struct Case {
        float value;
        int32_t precision;
        const char* expected;
    };
    const Case cases[] = {
        {2.0f, 0, "2"}, {2.5f, 0, "2.5"}, {2.25f, 0, "2.25"}, {2.5f, 4, "2.5000"}, {-1.5f, 1, "-1.5"}, {0.0f, -3, "0"},
    };
    for (const Case& c : cases) {
        UFloatValue value(-10.0f, 10.0f);
        value.setPrecision(c.precision);
        value.setFloatValue(c.value);
        EXPECT_EQ(textOf(value), c.expected) << c.value << " " << c.precision;
    }
}

TEST(FloatValue, EntryClampAndNormalized)
{
    UFloatValue value(0.0f, 10.0f);
    value.setFloatValue(4.0f);
    value.setText("2,5*");
    EXPECT_FLOAT_EQ(value.getFloatValue(), 10.0f);
    value.setText("3,5");
    EXPECT_FLOAT_EQ(value.getFloatValue(), 3.5f);
    value.setText("2/");
    EXPECT_FLOAT_EQ(value.getFloatValue(), 1.75f);
    EXPECT_EQ(value.getValue(), 1);
    for (const char* refused : {"nan", "a96", "9x6", "*", ""}) {
        value.setText(refused);
        EXPECT_FLOAT_EQ(value.getFloatValue(), 1.75f) << refused;
    }
    value.setNormalized(1.5f); // stored as computed, without clamping
    EXPECT_FLOAT_EQ(value.getFloatValue(), 15.0f);
    value.increment();
    EXPECT_FLOAT_EQ(value.getFloatValue(), 10.0f);
}

TEST(FloatValue, CopiesRealsAndFractions)
{
    UFloatValue value(0.0f, 1.0f);
    URationalValue fraction;
    fraction.setRational(3, 4);
    value.copyValue(&fraction);
    EXPECT_FLOAT_EQ(value.getFloatValue(), 0.75f);

    UFloatValue other(0.0f, 1.0f);
    other.setFloatValue(0.25f);
    value.copyValue(&other);
    EXPECT_FLOAT_EQ(value.getFloatValue(), 0.25f);
}

TEST(Value, StoredForms)
{
    UIntValue value(-5, 50);
    value.setValue(42);
    FAttributes attributes;
    ASSERT_TRUE(value.store(attributes));
    UIntValue copy(0, 1);
    copy.restore(attributes);
    EXPECT_EQ(copy.getMin(), -5);
    EXPECT_EQ(copy.getMax(), 50);
    EXPECT_EQ(copy.getValue(), 42);

    std::ostringstream dump;
    value.dump(dump);
    EXPECT_EQ(dump.str(), "UIntValue Val:42 Min:-5 Max:50");

    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        EXPECT_TRUE(value.writeTo(out));
    }
    stream.rewind();
    {
        FObjectArchive in(&stream, false);
        EXPECT_TRUE(copy.readFrom(in));
        EXPECT_EQ(copy.getValue(), 42);
        EXPECT_FALSE(copy.readFrom(in)); // nothing left: the value stays
        EXPECT_EQ(copy.getValue(), 42);
    }

    UFloatValue real(0.0f, 100.0f);
    real.setFloatValue(12.5f);
    FAttributes realAttributes;
    real.store(realAttributes);
    ValueListener target;
    UFloatValue realCopy(0.0f, 1.0f);
    realCopy.setTarget(&target, 0);
    realCopy.restore(realAttributes); // restoring a real tells the target
    EXPECT_FLOAT_EQ(realCopy.getFloatValue(), 12.5f);
    EXPECT_EQ(target.codes.size(), 1u);
}

} // namespace

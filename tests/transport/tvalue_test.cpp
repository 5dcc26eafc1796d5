// Time values as text: the display formats, shortening, typed entries (absolute, relative,
// negative, too long), bounds, following the display format; and the length, format choice, tempo,
// signature and pre-roll values.
#include <gtest/gtest.h>

#include <string>

#include "transport/tdifftimevalue.h"
#include "transport/tgtransport.h"
#include "transport/tprerollvalue.h"
#include "transport/tsignaturevalue.h"
#include "transport/ttempovalue.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttimevalue.h"

namespace {

TTimeDomain domainOf(int32_t kind, double rate = 44100.0)
{
    TTimeDomain domain;
    domain.setKind(kind, rate);
    return domain;
}

std::string textOf(const TValue& value)
{
    CmCString text;
    value.getText(text);
    return text.getText();
}

// The global transport for one test (display origin 0, 120 bpm in 4/4), with subframes hidden.
struct GlobalTransport {
    GlobalTransport() { TGTransport::set(&transport); }
    ~GlobalTransport()
    {
        TGTransport::set(nullptr);
        TTimeValue::setDisplayOptions(0);
    }
    TGTransport transport;
};

// Counts the changes a value announces.
class ChangeCounter : public CmObject {
public:
    void update(CmObject*, int32_t code) override
    {
        if (code == 1)
            ++count;
    }
    int32_t count = 0;
};

TEST(TTimeValue, ShowsOneTimeInEveryFormat)
{
    GlobalTransport global;
    struct Case {
        int32_t kind;
        double seconds;
        int32_t options;
        uint32_t flags;
        const char* text;
    };
    const Case cases[] = {
        {TTimeDomain::kSeconds, 3723.5, 0, 0, "01:02:03.500"},
        {TTimeDomain::kFrames25, 3723.5, 0, 0, "01:02:03:12"},
        {TTimeDomain::kFrames25, 3723.5, TTimeValue::kShowSubframes, 0, "01:02:03:12:40"},
        {TTimeDomain::kFrames2997Drop, 3723.5, 0, 0, "01:02:03;15"},
        {TTimeDomain::kSamples, 3723.5, 0, 0, "164206350"},
        {TTimeDomain::kSamples, 1.0, 0, 0, "00044100"},
        {TTimeDomain::kFilm35, 1.0, 0, 0, "000001'08:0"},
        {TTimeDomain::kSeconds, -65.0, 0, 0, "-00:01:05.000"},
        {TTimeDomain::kSeconds, 65.25, 0, TTimeValue::kShort, "1:05.250"},
        {TTimeDomain::kSeconds, 0.0, 0, TTimeValue::kShort, "0.000"},
        {TTimeDomain::kFrames25, 5.2, 0, TTimeValue::kShort, "5:05"},
        {TTimeDomain::kFrames25, 0.2, 0, TTimeValue::kShort, "0:05"},
        {TTimeDomain::kFrames25, -5.2, 0, TTimeValue::kShort, "-5:05"},
        {TTimeDomain::kSamples, 1234.0 / 44100.0, 0, TTimeValue::kShort, "1234"},
        {TTimeDomain::kMusical, 0.0, 0, 0, "0001.01.01.000"},
        {TTimeDomain::kMusical, 0.0, 0, TTimeValue::kZeroBased, "0000.00.00.000"},
        {TTimeDomain::kMusical, 0.0, 0, TTimeValue::kShort, "1.1.1"},
        {TTimeDomain::kMusical, 0.0, 0, TTimeValue::kShort | TTimeValue::kZeroBased, "0"},
        // Bar 12, beat 3, sixteenth 2 and 110 ticks: (11 * 4 + 2) * 480 + 120 + 110 ticks at 960 a second.
        {TTimeDomain::kMusical, (46 * 480 + 230) / 960.0, 0, TTimeValue::kShort, "12.3.2.110"},
    };
    for (const Case& c : cases) {
        const TTimeDomain domain =
            c.kind == TTimeDomain::kMusical ? global.transport.getMusicalDomain() : domainOf(c.kind);
        TTimeValue value(domain, true);
        value.setTime(TTime(TTimeDomain::seconds(), c.seconds));
        if (c.flags & TTimeValue::kShort)
            value.setShortText(true);
        if (c.flags & TTimeValue::kZeroBased)
            value.setZeroBased(true);
        TTimeValue::setDisplayOptions(c.options);
        EXPECT_EQ(textOf(value), c.text) << c.kind << " " << c.seconds;
    }
}

TEST(TTimeValue, ParsesTypedEntries)
{
    GlobalTransport global;
    struct Case {
        int32_t kind;
        double before; // seconds
        const char* typed;
        double after; // seconds
    };
    const Case cases[] = {
        {TTimeDomain::kFrames25, 10.0, "1:00+", 11.0},
        {TTimeDomain::kFrames25, 10.0, "1:00-", 9.0},
        {TTimeDomain::kFrames25, 0.0, "123", 1.92},        // 1 s 23 frames: digits run leftwards
        {TTimeDomain::kSeconds, 0.0, "5", 0.5},            // milliseconds pad to the right
        {TTimeDomain::kSeconds, 0.0, "1.5", 1.5},
        {TTimeDomain::kSeconds, 0.0, "2:00.0", 120.0},
        {TTimeDomain::kSeconds, 0.0, "90.0", 90.0},        // fields are not limited to their range
        {TTimeDomain::kSeconds, 7.0, "abc", 0.0},          // no digits: every field 0
        {TTimeDomain::kSeconds, 7.0, "", 7.0},             // nothing typed changes nothing
        {TTimeDomain::kSeconds, 7.0, "-3.0", 0.0},         // clamped to the minimum
        {TTimeDomain::kSamples, 0.0, "44100", 1.0},
        // Too many digits are refused, not wrapped into a wrong time.
        {TTimeDomain::kSeconds, 7.0, "123:00:00.000", 7.0},
        {TTimeDomain::kSamples, 7.0, "1234567890123456789012", 7.0},
        {TTimeDomain::kMusical, 7.0, "1234567890123", 7.0}, // 11 digits fill all four fields
    };
    for (const Case& c : cases) {
        const TTimeDomain domain =
            c.kind == TTimeDomain::kMusical ? global.transport.getMusicalDomain() : domainOf(c.kind);
        TTimeValue value(domain, false);
        value.setAbsolute(true);
        value.setSeconds(c.before);
        value.setText(c.typed);
        EXPECT_NEAR(value.getSeconds(), c.after, 1e-9) << c.kind << " \"" << c.typed << "\"";
    }

    // 12345 into a musical value: bar 1234, beat 5.
    TTimeValue musical(global.transport.getMusicalDomain(), false);
    musical.setText("12345");
    EXPECT_EQ(musical.getTime().getValue(), (1233 * 4 + 4) * 480.0);
    TTime back;
    back.fromText("0:01:05.000");
    EXPECT_EQ(back.getValue(), 65.0);
}

TEST(TTimeValue, BoundsClampAndAnnounceOnlyRealChanges)
{
    TTimeValue value(TTimeDomain(), false);
    ChangeCounter counter;
    value.addDependent(&counter);
    EXPECT_EQ(value.getMaximumSeconds(), TTimeValue::kDefaultMaximumSeconds);
    value.setValue(2);
    value.setValue(2);
    EXPECT_EQ(counter.count, 1);
    value.setSeconds(2.9);
    EXPECT_EQ(value.getValue(), 2);

    value.setMaximumValue(10.0);
    value.setValue(50);
    EXPECT_EQ(value.getSeconds(), 10.0);
    counter.count = 0;
    value.setValue(60);
    EXPECT_EQ(counter.count, 0); // still the maximum: nothing moved

    // A maximum below the minimum leaves every value at the minimum.
    value.setMinimumValue(5.0);
    value.setMaximumValue(3.0);
    value.setValue(4);
    EXPECT_EQ(value.getSeconds(), 5.0);

    value.setMinimumValue(-1e12);
    EXPECT_EQ(value.getMin(), INT32_MIN);
    value.removeDependent(&counter);
}

// The transport device's time-format value, which following values observe.
class FormatDevice : public TransportDevice {
public:
    FormatDevice() { TransportDevice::set(this); }
    ~FormatDevice() override
    {
        TransportDevice::set(nullptr);
        format->release();
    }
    void setMaximumTime(const TTime&) override {}
    void setMarkerDevice(TMarkerDevice*) override {}
    TTime getPositionTime() const override { return TTime(); }
    void locateTo(const TTime&) override {}
    CmObject* getParameter(int32_t tag) override { return tag == kTimeFormatTag ? format : nullptr; }
    TTimeDomainValue* format = new TTimeDomainValue(TTimeDomain::kFrames25);
};

TEST(TTimeValue, FollowingTheDisplayFormatChangesTextNotValue)
{
    GlobalTransport global;
    FormatDevice device;
    TTimeValue value(TTimeDomain(), false);
    value.setSeconds(3723.5);
    value.setFollowDisplayFormat(true);
    ChangeCounter counter;
    value.addDependent(&counter);

    global.transport.setDisplayFormat(TTimeDomain::kFrames25);
    device.format->changed(1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(textOf(value), "01:02:03:12");
    global.transport.setDisplayFormat(TTimeDomain::kSeconds);
    EXPECT_EQ(textOf(value), "01:02:03.500");
    EXPECT_EQ(value.getDomain().getKind(), TTimeDomain::kSeconds);

    // Typed in the display format, kept in its own domain.
    global.transport.setDisplayFormat(TTimeDomain::kFrames25);
    value.setText("1:00");
    EXPECT_EQ(value.getSeconds(), 1.0);
    value.removeDependent(&counter);
}

TEST(TTimeValue, LinearTextsCarryTheDisplayOriginUnlessAbsolute)
{
    GlobalTransport global;
    global.transport.setStartTime(TTime(TTimeDomain::seconds(), 3600.0));
    TTimeValue value(TTimeDomain(), false);
    value.setSeconds(1.0);
    EXPECT_EQ(textOf(value), "01:00:01.000");
    value.setText("01:00:05.000");
    EXPECT_EQ(value.getSeconds(), 5.0);
    // Before the origin: a day is added rather than a negative time.
    value.setText("00:59:59.000");
    EXPECT_EQ(value.getSeconds(), 86399.0);
    value.setAbsolute(true);
    EXPECT_EQ(textOf(value), "23:59:59.000");
}

TEST(TDiffTimeValue, ShowsAndTakesLengths)
{
    GlobalTransport global;
    const TTimeDomain& musical = global.transport.getMusicalDomain();
    // 4/4 at 480 ticks a beat: bar 1 beat 1 is 0, bar 2 beat 1 is 1920, bar 1 beat 4 is 1440.
    EXPECT_EQ(textOf(TDiffTimeValue(musical, 0.0, 1920.0)), "1.0.0.0");
    EXPECT_EQ(textOf(TDiffTimeValue(musical, 1920.0, 1440.0)), "-0.1.0.0");
    EXPECT_EQ(textOf(TDiffTimeValue(musical, 480.0, 480.0 + 1920 + 480 + 130)), "1.1.1.10");
    EXPECT_EQ(textOf(TDiffTimeValue(TTimeDomain(), 10.0, 75.5)), "1:05.500");
    EXPECT_EQ(textOf(TDiffTimeValue(TTimeDomain(), 75.5, 10.0)), "-1:05.500");

    TDiffTimeValue musicalLength(musical, 480.0, 480.0);
    musicalLength.setText("1.2.0.0");
    TTime start, end;
    musicalLength.getTimes(start, end);
    EXPECT_EQ(end.getValueIn(musical), 480.0 + 1920.0 + 960.0);

    TDiffTimeValue linear(TTimeDomain(), 10.0, 10.0);
    linear.setText("1:05.5");
    linear.getTimes(start, end);
    EXPECT_EQ(end.getValue(), 75.5);
    linear.setText("-5.0"); // a typed linear length cannot be negative
    linear.getTimes(start, end);
    EXPECT_EQ(end.getValue(), 10.0);
}

TEST(TTimeDomainValue, ChoosesFormatsByIndexAndName)
{
    GlobalTransport global;
    global.transport.setSampleRate(48000.0f);
    TTimeDomainValue value;
    struct Case {
        int32_t index;
        int32_t kind;
        int32_t valueBack;
    };
    const Case cases[] = {{0, 0, 0}, {3, 3, 3}, {7, 7, 7}, {8, 10, 8}, {9, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        value.setValue(c.index);
        EXPECT_EQ(value.getDomain().getKind(), c.kind) << c.index;
        EXPECT_EQ(value.getValue(), c.valueBack) << c.index;
    }
    value.setValue(8);
    EXPECT_DOUBLE_EQ(value.getDomain().getFactor(), 1.0 / 48000.0);
    value.setValue(0);
    EXPECT_EQ(value.getDomain().getTempoTrack(), global.transport.getTempoTrack());

    struct Name {
        const char* text;
        int32_t kind;
        double factor;
    };
    const Name names[] = {{"25 fps", 3, 0.04},      {"Samples", 10, 1.0 / 44100.0}, {"Samples 96000", 10, 1.0 / 96000.0},
                          {"Seconds", 1, 1.0},      {"29.97 dfps", 6, 1.0 / 29.97},  {"nonsense", 1, 1.0}};
    for (const Name& n : names) {
        value.setText(n.text);
        EXPECT_EQ(value.getDomain().getKind(), n.kind) << n.text;
        EXPECT_DOUBLE_EQ(value.getDomain().getFactor(), n.factor) << n.text;
        EXPECT_EQ(textOf(value), n.kind == 1 ? "Seconds" : TTimeDomain::getKindName(n.kind));
    }
    EXPECT_EQ(std::string(TTimeDomainValue::getFormatName(TTimeDomain::kFilm16)), "");
}

TEST(TransportValues, TempoSignatureAndPreroll)
{
    TTempoValue tempo;
    EXPECT_EQ(textOf(tempo), "120.00");
    tempo.setText("0.5");
    EXPECT_EQ(tempo.getFloatValue(), 1.0);
    tempo.setText("301");
    EXPECT_EQ(tempo.getFloatValue(), 300.0);
    tempo.setText("97.125");
    EXPECT_EQ(textOf(tempo), "97.12");

    struct Fraction {
        int32_t currentDenominator;
        int32_t numerator, denominator;
        int32_t expectedNumerator, expectedDenominator;
    };
    const Fraction fractions[] = {
        {4, 4, 5, 4, 8}, {8, 6, 7, 6, 4}, {2, 3, 3, 3, 4}, {4, 3, 3, 3, 2}, {8, 7, 9, 7, 16},
        {4, 0, 1, 1, 2}, {4, 65, 32, 64, 16}, {4, 5, 4, 5, 4},
    };
    for (const Fraction& f : fractions) {
        TSignatureValue signature;
        signature.setFraction(4, f.currentDenominator);
        signature.setFraction(f.numerator, f.denominator);
        EXPECT_EQ(signature.getNumerator(), f.expectedNumerator) << f.numerator << "/" << f.denominator;
        EXPECT_EQ(signature.getDenominator(), f.expectedDenominator) << f.numerator << "/" << f.denominator;
    }
    TSignatureValue signature;
    signature.setText("6/8");
    EXPECT_EQ(textOf(signature), "6/8");

    TPrerollValue preroll;
    preroll.setSeconds(75.0);
    EXPECT_EQ(preroll.getSeconds(), 60.0);
    preroll.setSeconds(2.5);
    EXPECT_EQ(textOf(preroll), "2.500");
    EXPECT_TRUE(preroll.isKindOf("TTimeValue"));
}

} // namespace

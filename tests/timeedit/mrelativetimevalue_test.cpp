// The relative time value: musical and linear texts, typed distances (with the refusal of what
// cannot be a distance), tempo changes, integer truncation, snap-grid steps and root changes.
#include <gtest/gtest.h>

#include <string>

#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/core/udesktop.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "timeviewfixture.h"
#include "transport/ttempotrack.h"
#include "transport/ttimevalue.h"

namespace {

// 120 quarter notes a minute (960 ticks a second) up to bar 2, 60 after it.
class TwoTempos : public TTempoTrack {
public:
    static constexpr double kChange = 1920.0;
    double musicalToSeconds(double ticks) const override
    {
        return ticks <= kChange ? ticks / 960.0 : kChange / 960.0 + (ticks - kChange) / 480.0;
    }
    double secondsToMusical(double seconds) const override
    {
        const double change = kChange / 960.0;
        return seconds <= change ? seconds * 960.0 : kChange + (seconds - change) * 480.0;
    }
};

class FourFour : public TSignatureTrack {
public:
    double getBarLength(double) const override { return 1920.0; }
};

// A root with tempo and signature, a part in musical time and one note in it (start and length in
// ticks).
struct MusicalPart {
    MusicalPart()
    {
        root->setInterfaces(tempo.get(), signature.get());
        node->setDomainValue(TTimeDomain(tempo.get(), signature.get()));
        context = fAdopt(new MContext(root.get(), node.get()));
    }
    FRef<MRelativeTimeValue> value(double start, double length, int32_t anchor, bool musicalDisplay = true)
    {
        note = std::make_unique<TestNote>(start, length, 60);
        auto made = fAdopt(new MRelativeTimeValue(note.get(), context.get(), anchor, true));
        if (musicalDisplay)
            made->setDomain(TTimeDomain(tempo.get(), signature.get()));
        return made;
    }

    FRef<TwoTempos> tempo = fAdopt(new TwoTempos);
    FRef<FourFour> signature = fAdopt(new FourFour);
    FRef<MRoot> root = fAdopt(new MRoot);
    FRef<MListNode> node = fAdopt(new MListNode("Part"));
    FRef<MContext> context;
    std::unique_ptr<TestNote> note;
};

std::string textOf(const UValue& value)
{
    CmCString text;
    value.getText(text);
    return text.getText();
}

std::string secondsText(double seconds)
{
    TTimeValue shown(TTime(TTimeDomain::seconds(), seconds), true);
    shown.setAbsolute(true);
    CmCString text;
    shown.getShortText(text);
    return text.getText();
}

TEST(MRelativeTimeValue, ShowsMusicalDistancesCountedFromZero)
{
    MusicalPart part;
    struct Case {
        double start;
        int32_t anchor;
        double value;
        const char* text;
    } const cases[] = {
        {0, MRelativeTimeValue::kFromStart, 1920, "1.0.0.0"},
        {0, MRelativeTimeValue::kFromStart, 600, "0.1.1.0"},
        {0, MRelativeTimeValue::kFromStart, -600, "-0.1.1.0"},
        {0, MRelativeTimeValue::kFromStart, 0, "0.0.0.0"},
        {1920, MRelativeTimeValue::kFromStart, 2045, "1.0.1.5"},
        {480, MRelativeTimeValue::kBackFromStart, 480, "0.1.0.0"},
        {420, MRelativeTimeValue::kFromStart, 120, "0.0.1.0"}, // across a beat line: the beat borrows
    };
    for (const Case& c : cases) {
        auto value = part.value(c.start, 960, c.anchor);
        value->setRawValue(c.value);
        EXPECT_EQ(textOf(*value), c.text) << c.start << " " << c.value;
    }
}

TEST(MRelativeTimeValue, ReadsTypedMusicalDistances)
{
    MusicalPart part;
    struct Case {
        double start;
        int32_t anchor;
        const char* text;
        double expected;
    } const cases[] = {
        {0, MRelativeTimeValue::kFromStart, "1", 1920},
        {0, MRelativeTimeValue::kFromStart, "0.0.1", 120},
        {0, MRelativeTimeValue::kFromStart, "0.0.0.500", 500},
        {0, MRelativeTimeValue::kFromStart, "2 3", 2 * 1920 + 3 * 480},
        {480, MRelativeTimeValue::kBackFromStart, "0.1", 480},
        {480, MRelativeTimeValue::kFromStart, "-0.1", -480},
        {1920, MRelativeTimeValue::kBackFromEnd, "0.0.2", 240}, // back from the end at 2880
        {0, MRelativeTimeValue::kFromStart, "0.7", 7 * 480}, // beats carry into bars
    };
    for (const Case& c : cases) {
        auto value = part.value(c.start, 960, c.anchor);
        value->setText(c.text);
        EXPECT_DOUBLE_EQ(value->getRawValue(), c.expected) << c.text;
    }
}

TEST(MRelativeTimeValue, RefusesTextThatIsNoDistance)
{
    MusicalPart part;
    auto value = part.value(0, 960, MRelativeTimeValue::kFromStart);
    value->setRawValue(333);
    const char* refused[] = {
        "99999999999999999999",      // 20 digits: no silent wrap or zero
        "999999999999.0",            // overflows any field
        "100001",                    // more bars than any song has
        "0.0.0.99999999",            // ticks beyond their bound
        "1.2.3.4.5",                 // a fifth number
        "abc",                       // no number at all
        "-",
    };
    for (const char* text : refused) {
        value->setText(text);
        EXPECT_DOUBLE_EQ(value->getRawValue(), 333) << text;
    }
    value->setText("");
    EXPECT_DOUBLE_EQ(value->getRawValue(), 333);

    MRelativeTimeValue::Distance distance;
    ASSERT_TRUE(MRelativeTimeValue::parseDistance("- 1:2/3 4", distance));
    EXPECT_TRUE(distance.negative);
    EXPECT_EQ((std::vector<int32_t>(distance.fields, distance.fields + 4)), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(MRelativeTimeValue, SecondsOfAMusicalEventFollowTheTempoAtItsPlace)
{
    MusicalPart part;
    auto early = part.value(0, 960, MRelativeTimeValue::kFromStart, false);
    early->setRawValue(960);
    EXPECT_EQ(textOf(*early), secondsText(1.0));
    auto late = part.value(1920, 960, MRelativeTimeValue::kFromStart, false);
    late->setRawValue(960);
    EXPECT_EQ(textOf(*late), secondsText(2.0)); // the same ticks at half the tempo

    // Typed back in mode 1 across the tempo change, the text stays the same.
    auto fromEnd = part.value(1440, 960, MRelativeTimeValue::kBackFromEnd, false);
    fromEnd->setRawValue(720);
    const std::string shown = textOf(*fromEnd);
    fromEnd->setRawValue(0);
    fromEnd->setText(shown.c_str());
    EXPECT_EQ(textOf(*fromEnd), shown);
    EXPECT_NEAR(fromEnd->getRawValue(), 720, 1e-6);
}

TEST(MRelativeTimeValue, IntegerValueTruncatesTowardsZero)
{
    auto value = fAdopt(new MRelativeTimeValue);
    const std::pair<double, int32_t> cases[] = {{1.9, 1}, {-1.9, -1}, {1e300, INT32_MAX}, {-1e300, INT32_MIN}};
    for (const auto& [raw, integer] : cases) {
        value->setRawValue(raw);
        EXPECT_EQ(value->getValue(), integer) << raw;
    }
    EXPECT_EQ(textOf(*value), ""); // nothing without a context
}

// A front window whose editor answers the snap grid, or gives none.
class SnapWindow : public CmObject {
public:
    int32_t handleMessage(FMessage& message) override
    {
        auto* result = fCast<TTimeValue>(message.getObject("Result"));
        if (!message.isName("GetSnapRange") || !result || grid <= 0.0)
            return -1;
        result->setTime(TTime(TTimeDomain::seconds(), grid));
        return 1;
    }
    double grid = 0.0;
};

TEST(MRelativeTimeValue, StepsByTheSnapGridOrOneDisplayUnit)
{
    auto root = fAdopt(new MRoot);
    auto node = fAdopt(new MListNode("Audio"));
    auto context = fAdopt(new MContext(root.get(), node.get()));
    TestNote note(1.0, 4.0, 60);
    auto value = fAdopt(new MRelativeTimeValue(&note, context.get(), MRelativeTimeValue::kFromStart, false));

    value->increment(); // no front window: one second
    EXPECT_DOUBLE_EQ(value->getRawValue(), 1.0);
    SnapWindow window;
    UDesktop::setFrontWindow(&window);
    value->increment(); // the window gives no grid
    EXPECT_DOUBLE_EQ(value->getRawValue(), 2.0);
    window.grid = 0.25;
    value->decrement();
    value->decrement();
    EXPECT_DOUBLE_EQ(value->getRawValue(), 1.5);
    UDesktop::setFrontWindow(nullptr);
}

class ChangeCounter : public CmObject {
public:
    void update(CmObject*, int32_t code) override { count += code == 1; }
    int count = 0;
};

TEST(MRelativeTimeValue, FollowsTheRootAndLetsGoOfALostContext)
{
    MusicalPart part;
    auto note = std::make_unique<TestNote>(0.0, 960.0, 60);
    auto value = fAdopt(new MRelativeTimeValue(note.get(), part.context.get(), MRelativeTimeValue::kFromStart, false));
    value->setDomain(TTimeDomain(part.tempo.get(), part.signature.get()));
    value->setImmediateNotify(true);
    ChangeCounter counter;
    value->addDependent(&counter);
    value->setWatching(true);
    EXPECT_TRUE(value->isWatching());

    value->update(&counter, 1); // not the root
    value->update(part.root.get(), 1); // nothing changed
    EXPECT_EQ(counter.count, 0);

    part.node->setRoot(part.root.get());
    part.node->extendRange(0.0, 1.0, true);
    value->update(part.root.get(), 1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(value->getContext(), part.context.get());

    part.node->setRoot(nullptr); // the node left the project: the value lets go
    part.node->extendRange(0.0, 1.0, true);
    value->update(part.root.get(), 1);
    EXPECT_EQ(value->getContext(), nullptr);
    EXPECT_FALSE(value->isWatching());
    value->removeDependent(&counter);
}

} // namespace

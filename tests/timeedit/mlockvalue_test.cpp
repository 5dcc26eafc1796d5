// The lock mask value: its range with and without the empty mask, its text, and reading an event.
#include <gtest/gtest.h>

#include "frame/base/cmcstring.h"
#include "frame/base/fref.h"
#include "timeedit/editors/mlockvalue.h"
#include "timeviewfixture.h"

namespace {

class LockValueChangeCounter : public CmObject {
public:
    void update(CmObject*, int32_t code) override { count += code == 1; }
    int count = 0;
};

std::string lockValueTextOf(const MLockValue& value)
{
    CmCString text;
    value.getText(text);
    return text.getText();
}

TEST(MLockValue, KeepsItsMaskInsideTheRange)
{
    struct Case {
        bool emptyAllowed;
        int32_t set;
        int32_t expected;
    } const cases[] = {
        {false, 0, 1}, // at least one lock stays
        {true, 0, 0},  {true, 9, 7}, {false, -3, 1}, {true, 5, 5},
    };
    for (const Case& c : cases) {
        auto value = fAdopt(new MLockValue(c.emptyAllowed));
        value->setValue(3);
        value->setValue(c.set);
        EXPECT_EQ(value->getValue(), c.expected) << c.emptyAllowed << " " << c.set;
    }
    auto factoryMade = fAdopt(new MLockValue);
    EXPECT_EQ(factoryMade->getMin(), 0);
    EXPECT_EQ(factoryMade->getMax(), 7);
}

TEST(MLockValue, AnnouncesOnlyRealChanges)
{
    auto value = fAdopt(new MLockValue(true));
    value->setImmediateNotify(true);
    LockValueChangeCounter counter;
    value->addDependent(&counter);
    value->setValue(2);
    value->setValue(2);
    value->setValue(12); // clamped to 7
    value->setValue(7);
    EXPECT_EQ(counter.count, 2);
    value->removeDependent(&counter);
}

TEST(MLockValue, NamesTheLockedAttributesInBitOrder)
{
    auto value = fAdopt(new MLockValue(true));
    const std::pair<int32_t, const char*> cases[] = {
        {0, " - "}, {1, "Position"}, {6, "Size + Other"}, {5, "Position + Other"}, {7, "Position + Size + Other"},
    };
    for (const auto& [mask, text] : cases) {
        value->setValue(mask);
        EXPECT_EQ(lockValueTextOf(*value), text) << mask;
    }
}

TEST(MLockValue, ReadsTheLockFlagsOfAnEvent)
{
    TestNote note(0.0, 1.0, 60);
    note.setFlag(MEvent::kPositionLocked | MEvent::kOthersLocked, true);
    note.setFlag(MEvent::kSelected | MEvent::kMuted, true); // not locks
    auto value = fAdopt(new MLockValue(true));
    value->setFromEvent(&note);
    EXPECT_EQ(value->getValue(), 5);
    note.setFlag(MEvent::kPositionLocked | MEvent::kOthersLocked, false);
    note.setFlag(MEvent::kSizeLocked, true);
    value->setFromEvent(&note);
    EXPECT_EQ(value->getValue(), 2);
}

} // namespace

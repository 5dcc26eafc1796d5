// Colour sets: insertion order, one announcement per batch with the state bits readable, revert in
// place or rebuilt, the archive round trip, and the settings file that a damaged copy cannot spoil.
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "frame/gui/core/ucolorset.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/values/ucolor.h"

namespace {

// Records the state bits at each announcement.
struct Listener : CmObject {
    std::vector<uint16_t> states;
    void update(CmObject* sender, int32_t code) override
    {
        if (code == 1)
            states.push_back(static_cast<UColorSet*>(sender)->getState());
    }
};

struct ColorSets : ::testing::Test {
    void SetUp() override
    {
        set->setColor("Red", UColor(0xFF0000u), -1);
        set->setColor("Green", UColor(0x00FF00u), -1);
        set->setColor("Blue", UColor(0x0000FFu), -1);
        set->commit();
        set->addDependent(&listener);
    }
    void TearDown() override
    {
        set->removeDependent(&listener);
        set->release();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < set->countColors(); ++i)
            out.emplace_back(set->getColorName(i).getText());
        return out;
    }
    UColorSet* set = new UColorSet("Event Colors");
    Listener listener;
};

TEST_F(ColorSets, InsertsBeforeAnIndexAndAppendsOutsideTheSet)
{
    set->setColor("First", UColor(0x010203u), 0);
    set->setColor("Last", UColor(0x040506u), 4);
    set->setColor("Also last", UColor(0x070809u), -1);
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Red", "Green", "Blue", "Last", "Also last"}));
    EXPECT_EQ(set->getColor(0).getRGB(), 0x010203u);
    EXPECT_EQ(listener.states.size(), 3u) << "outside a batch every change announces";
}

TEST_F(ColorSets, OutOfRangeReadsAndWrites)
{
    EXPECT_EQ(set->getColor(2).getRGB(), 0x0000FFu);
    EXPECT_EQ(set->getColor(99).getRGB(), 0x0000FFu) << "the shared colour keeps the last valid answer";
    EXPECT_STREQ(set->getColorName(-1).getText(), "Index out of range!");
    set->replaceColor(3, UColor(0x123456u));
    EXPECT_TRUE(listener.states.empty()) << "replacing outside the set announces nothing";
    set->setColorName(3, "None");
    EXPECT_EQ(listener.states.size(), 1u) << "renaming announces whatever the index";
    // A standard colour keeps only its RGB.
    set->setColor("Std", UColor(12), -1);
    EXPECT_EQ(set->getColor(3).getIndex(), -1);
    EXPECT_EQ(set->getColor(3).getRGB(), 0xFF0000u);
}

TEST_F(ColorSets, FindsTheLastEqualNameAndReplacesByName)
{
    set->setColor("Green", UColor(0x808080u), -1);
    int32_t index = 0;
    EXPECT_TRUE(set->findColor("Green", index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(set->findColor("Purple", index));
    EXPECT_EQ(index, -1);
    listener.states.clear();
    set->replaceColorByName("Green", UColor(0x00AA00u));
    EXPECT_EQ(set->getPacked(3), 0x00AA00u);
    EXPECT_EQ(set->getPacked(1), 0x00FF00u);
    ASSERT_EQ(listener.states.size(), 1u) << "one replacement tells the dependents once";
    EXPECT_EQ(listener.states[0] & 0x06, UColorSet::kEntryChanged);
}

TEST_F(ColorSets, ABatchAnnouncesOnceWithTheBitsStillSet)
{
    set->suspendNotify(true);
    for (int i = 0; i < 3; ++i)
        set->setColor("More", UColor(0x111111u), -1);
    UColorSet* copy = static_cast<UColorSet*>(set->clone());
    EXPECT_TRUE(copy->getState() & UColorSet::kBatchOpen) << "a clone of an open batch is open too";
    copy->release();
    EXPECT_TRUE(listener.states.empty());
    set->suspendNotify(false);
    ASSERT_EQ(listener.states.size(), 1u);
    EXPECT_TRUE(listener.states[0] & UColorSet::kEntriesAdded);
    EXPECT_EQ(set->getState() & 0x0E, 0) << "cleared after the announcement";

    listener.states.clear();
    set->removeAll();
    EXPECT_EQ(set->countColors(), 0);
    EXPECT_EQ(listener.states.size(), 1u);
}

TEST_F(ColorSets, RevertRebuildsOrRestoresInPlace)
{
    set->setColor("Extra", UColor(0x111111u), 1);
    listener.states.clear();
    set->revert();
    EXPECT_EQ(names(), (std::vector<std::string>{"Red", "Green", "Blue"}));
    ASSERT_EQ(listener.states.size(), 1u);
    EXPECT_TRUE(listener.states[0] & UColorSet::kEntriesAdded);

    set->replaceColor(0, UColor(0x000001u));
    set->setColorName(2, "Navy");
    listener.states.clear();
    set->revert();
    EXPECT_EQ(set->getPacked(0), 0xFF0000u);
    EXPECT_EQ(names()[2], "Blue");
    ASSERT_EQ(listener.states.size(), 1u);
    EXPECT_EQ(listener.states[0] & 0x06, UColorSet::kEntryChanged);
}

TEST_F(ColorSets, SavedReloadedAndADamagedFileChangesNothing)
{
    set->replaceColor(1, UColor(0x00AA00u)); // differs from the saved entries
    set->setFixed(true);
    ASSERT_TRUE(set->save("Event Colors.bin"));

    auto* loaded = new UColorSet;
    ASSERT_TRUE(loaded->load("Event Colors.bin"));
    EXPECT_STREQ(loaded->getName().getText(), "Event Colors");
    ASSERT_EQ(loaded->countColors(), 3);
    EXPECT_EQ(loaded->getPacked(1), 0x00AA00u);
    EXPECT_TRUE(loaded->isFixed());
    loaded->revert();
    EXPECT_EQ(loaded->getPacked(1), 0x00FF00u) << "the saved entries came back too";

    // The file cut short: loading fails and the set keeps its entries.
    const std::string path = std::string(getSpecialFolder(1).getText()) + "Event Colors.bin";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 5));
    }
    EXPECT_FALSE(loaded->load("Event Colors.bin"));
    EXPECT_EQ(loaded->countColors(), 3);
    EXPECT_FALSE(loaded->load("Missing.bin"));
    loaded->release();
}

} // namespace

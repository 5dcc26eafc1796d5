// The track mixer's attribute sets: tables per node, the saved records in both byte orders (also as
// an independent reader sees them), damaged records, references that find no node, and the display
// filter built on a set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "support/testoutput.h"
#include "trackmixer/ptrackmixerattributesset.h"
#include "trackmixer/ptrackmixerchannelfilter.h"
#include "trackmixertesting.h"

namespace {

using trackmixertest::TrackMixerStudio;
namespace keys = trackmixerkeys;

std::string writeSet(PTrackMixerAttributesSet& set, int16_t swap = 0)
{
    FMemoryStream stream;
    stream.swapBytes = swap;
    FObjectArchive archive(&stream, true);
    EXPECT_TRUE(set.writeTo(archive));
    return std::string(stream.getBuffer(), size_t(stream.getSize()));
}

// Reads into the set; the stream's swap flag after the read comes back in `swapAfter`.
bool readSet(PTrackMixerAttributesSet& set, const std::string& bytes, int16_t* swapAfter = nullptr)
{
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive archive(&stream, false);
    const bool ok = set.readFrom(archive);
    if (swapAfter)
        *swapAfter = stream.swapBytes;
    return ok;
}

class AttributeSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = studio.addAudio("A", 1);
        m = studio.addMidi("M", 2);
        studio.activate();
        set = studio.track->getAttributesSet(0);
        set->setInt(studio.track, keys::kDisplayFilter, 16);
        set->setInt(studio.track, keys::kScroll, 120);
        set->setInt(a, keys::kView, 0);
        set->setInt(m, keys::kHide, 1);
    }
    // What the set keeps for the node, as text.
    std::string tableOf(PTrackMixerAttributesSet& from, PDeviceNode* node)
    {
        PTrackMixerTable* table = from.findTable(node, false);
        if (!table)
            return "none";
        std::ostringstream out;
        for (uint32_t key : {keys::kView, keys::kHide, keys::kDisplayFilter, keys::kScroll, keys::kMaster})
            if (PTrackMixerAttributesSet::hasInt(table, key))
                out << std::string{char(key >> 24), char(key >> 16), char(key >> 8), char(key)} << "="
                    << PTrackMixerAttributesSet::getInt(table, key, 0) << " ";
        return out.str();
    }
    void expectSameAsWritten(PTrackMixerAttributesSet& read)
    {
        EXPECT_EQ(tableOf(read, studio.track), "dFlt=16 hPos=120 ");
        EXPECT_EQ(tableOf(read, a), "view=0 ");
        EXPECT_EQ(tableOf(read, m), "hide=1 ");
    }

    TrackMixerStudio studio;
    ZRTChannel* a = nullptr;
    PMidiChannel* m = nullptr;
    PTrackMixerAttributesSet* set = nullptr;
};

TEST_F(AttributeSets, TablesAreMadeOnceAndOnlyWhenAskedFor)
{
    ZRTChannel* b = studio.addAudio("B", 3);
    EXPECT_EQ(set->findTable(b, false), nullptr);
    PTrackMixerTable* made = set->findTable(b, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(set->findTable(b, true), made);
    EXPECT_EQ(set->findTable(b, false), made);
}

TEST_F(AttributeSets, ReadBackInEitherByteOrderWithoutTheTemporaryEntries)
{
    // Kept while the program runs, never written.
    (void)set->findTable(a, false)->setInt64(keys::kMaster, 1, true);
    for (int16_t order : {int16_t(0), int16_t(1)}) {
        PTrackMixerAttributesSet read(studio.track);
        int16_t swapAfter = -1;
        ASSERT_TRUE(readSet(read, writeSet(*set, order), &swapAfter)) << order;
        EXPECT_TRUE(read.isUnresolved());
        expectSameAsWritten(read);
        EXPECT_EQ(swapAfter, 0) << "the stream's byte order is given back";
    }
}

TEST_F(AttributeSets, AnIndependentReaderWalksTheRecordsAndItsOtherOrderReadsBackEqual)
{
    const std::filesystem::path folder = testsupport::outputFolder("trackmixer");
    const std::filesystem::path written = folder / "viewsettings.bin";
    const std::filesystem::path swapped = folder / "viewsettings-swapped.bin";
    {
        const std::string bytes = writeSet(*set);
        std::ofstream(written, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string command = "python3 '" + std::string(TRACKMIXER_CHECKS) + "/viewsettings.py' '" +
                                written.string() + "' --swap '" + swapped.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        printed.push_back(char(c));
    ASSERT_EQ(pclose(pipe), 0) << printed;
    EXPECT_EQ(printed, "{\"version\": 1, \"order\": \"little\", \"records\": [{\"dFlt\": 16, \"hPos\": 120}, "
                       "{\"view\": 0}, {\"hide\": 1}]}\n");
    std::ifstream in(swapped, std::ios::binary);
    const std::string other((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(other.substr(0, 4), std::string("\0\0\0\1", 4)) << "the script wrote big-endian";
    PTrackMixerAttributesSet read(studio.track);
    ASSERT_TRUE(readSet(read, other));
    expectSameAsWritten(read);
}

TEST_F(AttributeSets, VersionZeroKeepsTheEntriesAndDamagedRecordsFailWithoutReserving)
{
    EXPECT_TRUE(readSet(*set, std::string(4, '\0')));
    expectSameAsWritten(*set);
    const std::string good = writeSet(*set);
    // A count far beyond the bytes that follow: refused before anything is made for it.
    std::string huge = good;
    const size_t count = 4 + 4 + 4 + size_t(uint8_t(good[8])) + size_t(uint8_t(good[9])) * 256;
    huge.replace(count, 4, std::string("\xff\xff\xff\x7f", 4));
    PTrackMixerAttributesSet read(studio.track);
    EXPECT_FALSE(readSet(read, huge));
    // Cut short inside a record, and a version alone.
    for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 4), std::string("\x01", 1)}) {
        PTrackMixerAttributesSet partial(studio.track);
        (void)readSet(partial, bytes);
        (void)partial.findTable(studio.track, false); // resolves what was read without trouble
    }
}

TEST_F(AttributeSets, ReferencesToNodesThatAreGoneAreDroppedOnFirstUse)
{
    const std::string bytes = writeSet(*set);
    (void)studio.midi->removeChannel(m);
    m = nullptr;
    PTrackMixerAttributesSet read(studio.track);
    ASSERT_TRUE(readSet(read, bytes));
    EXPECT_EQ(read.countTables(), 3);
    EXPECT_EQ(tableOf(read, a), "view=0 ");
    EXPECT_EQ(read.countTables(), 2);
}

TEST_F(AttributeSets, TheDisplayFilterShowsKindsAndHidesMarkedChannelsUnlessBitFiveIsSet)
{
    PMidiChannel* marked = m; // "hide" is 1
    PMidiChannel* plain = studio.addMidi("Plain", 5);
    ZRTChannel* group = studio.addAudio("Group", 6, 2);
    ZRTChannel* instrument = studio.addAudio("Synth", 7, 4);
    ZRTChannel* rewire = studio.addAudio("Link", 8, 8);
    ZRTChannel* none = studio.addAudio("Nothing", 9, 0);
    auto* other = new PMixerChannel("Other", nullptr, 0);
    const struct {
        PChannel* channel;
        int32_t flags;
        bool withSet;
        bool shown;
    } cases[] = {
        {a, keys::kAllKinds, true, true},       {group, keys::kAllKinds, true, true},
        {instrument, keys::kAllKinds, true, true}, {rewire, keys::kAllKinds, true, true},
        {plain, keys::kAllKinds, true, true},   {marked, keys::kAllKinds, true, true},
        {marked, keys::kAllKinds & ~32, true, false}, {marked, keys::kAllKinds & ~32, false, true},
        {plain, 16, true, true},                {a, 16, true, false},
        {group, 1, true, false},                {group, 2, true, true},
        {none, keys::kAllKinds, true, false},   {other, keys::kAllKinds, true, false},
        {nullptr, keys::kAllKinds, true, false},
    };
    for (const auto& c : cases) {
        PTrackMixerChannelFilter filter(c.withSet ? set : nullptr);
        filter.setFlags(c.flags);
        EXPECT_EQ(filter.accept(c.channel), c.shown)
            << (c.channel ? c.channel->getName().getText() : "null") << " flags " << c.flags;
    }
    other->release();
}

} // namespace

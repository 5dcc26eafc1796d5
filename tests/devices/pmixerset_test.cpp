// Mixer sets: folders of channel flags, the channels shown counted across folders, what tells the
// set's users, the factory set, and both saved forms including damaged ones.
#include <gtest/gtest.h>

#include <vector>

#include "devices/pmixerset.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

// Counts the set's notices by code.
class Listener : public CmObject {
public:
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// Folders of 2 and 3 channels with the first folder's second channel hidden.
FRef<PMixerSet> twoFolders()
{
    FRef<PMixerSet> set = fAdopt(new PMixerSet("Live"));
    (void)set->addFolder(2, "Audio");
    (void)set->addFolder(3, "MIDI");
    set->setChannelShown(0, 1, false);
    return set;
}

TEST(MixerSet, TheFactorySetIsDefaultAtItsFrame)
{
    FRef<PMixerSet> set = fAdopt(static_cast<PMixerSet*>(PMixerSet::classObject().createObject()));
    ASSERT_TRUE(set);
    EXPECT_STREQ(set->getTitle().getText(), "Default");
    EXPECT_EQ(set->x, 40);
    EXPECT_EQ(set->y, 100);
    EXPECT_EQ(set->width, 200);
    EXPECT_EQ(set->height, 400);
    EXPECT_EQ(set->getFolderCount(), 0);
}

TEST(MixerSet, ShownChannelsAreCountedAcrossFolders)
{
    FRef<PMixerSet> set = twoFolders();
    const struct {
        int32_t n, channel;
    } cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(set->getChannelOfVisible(c.n), c.channel) << c.n;
    EXPECT_EQ(set->countShownChannels(), 4);
    EXPECT_EQ(set->countShownInFolder(0), 1);
    EXPECT_EQ(set->countHiddenInFolder(0), 1);
    EXPECT_EQ(set->countShownInFolder(1), 3) << "a new folder shows all its channels";
}

TEST(MixerSet, FolderFlagWordsSurviveShrinkingAndNewOnesAreShown)
{
    PMixerSetFolder folder(5, "F");
    for (int32_t i = 2; i < 5; ++i)
        folder.setChannelFlag(i, PMixerSetFolder::kShown | PMixerSetFolder::kSecond, false);
    folder.setChannelFlag(3, PMixerSetFolder::kSecond, true);
    folder.setNumChannels(2);
    EXPECT_FALSE(folder.hasChannelFlag(3, PMixerSetFolder::kSecond)) << "outside the folder";
    folder.setChannelFlag(3, PMixerSetFolder::kShown, true); // outside: nothing
    folder.setNumChannels(5);
    EXPECT_FALSE(folder.hasChannelFlag(2, PMixerSetFolder::kShown));
    EXPECT_TRUE(folder.hasChannelFlag(3, PMixerSetFolder::kSecond));
    EXPECT_FALSE(folder.hasChannelFlag(3, PMixerSetFolder::kShown));
    folder.setNumChannels(8);
    for (int32_t i = 5; i < 8; ++i)
        EXPECT_TRUE(folder.hasChannelFlag(i, PMixerSetFolder::kShown)) << i;
    EXPECT_FALSE(folder.hasChannelFlag(-1, PMixerSetFolder::kShown));
}

TEST(MixerSet, OnlyRealChangesTellTheUsersAndGoingTellsThemTwo)
{
    Listener listener;
    FRef<PMixerSet> set = twoFolders();
    set->addDependent(&listener);
    set->setChannelShown(0, 0, true);                  // already shown
    set->setChannelFlags(0, 0, 3, true);               // flag 1 counts for the mask 3
    set->setFolderNumChannels(1, 3);                   // unchanged
    set->setFolderFlag(1, true);                       // never told
    EXPECT_TRUE(listener.codes.empty());
    set->setChannelShown(0, 1, true);
    set->setTitle("Live");                             // the same title still tells
    set->setFolderNumChannels(1, 4);
    EXPECT_EQ(listener.codes, (std::vector<int32_t>{1, 1, 1}));
    set->removeDependent(&listener);
}

// Both forms read back equal; a set restored without folders has none.
TEST(MixerSet, ArchiveAndAttributesReadBackEqual)
{
    FRef<PMixerSet> set = twoFolders();
    set->setChannelFlag2(1, 2, true);
    set->horizontalScroll = 33;
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(set->writeTo(writer));
    }
    FAttributes attributes;
    ASSERT_TRUE(set->store(attributes));
    FRef<PMixerSet> fromArchive = fAdopt(new PMixerSet);
    stream.rewind();
    {
        FObjectArchive reader(&stream, false);
        ASSERT_TRUE(fromArchive->readFrom(reader));
    }
    FRef<PMixerSet> fromAttributes = fAdopt(new PMixerSet);
    ASSERT_TRUE(fromAttributes->restore(attributes));
    for (PMixerSet* read : {fromArchive.get(), fromAttributes.get()}) {
        EXPECT_STREQ(read->getTitle().getText(), "Live");
        EXPECT_EQ(read->horizontalScroll, 33);
        ASSERT_EQ(read->getFolderCount(), 2);
        EXPECT_STREQ(read->getFolderTitle(1).getText(), "MIDI");
        EXPECT_EQ(read->getFolderNumChannels(1), 3);
        EXPECT_FALSE(read->isChannelShown(0, 1));
        EXPECT_TRUE(read->hasChannelFlag2(1, 2));
        EXPECT_EQ(read->getChannelOfVisible(1), 2);
    }
    FAttributes empty;
    ASSERT_TRUE(fromAttributes->restore(empty));
    EXPECT_EQ(fromAttributes->getFolderCount(), 0);
}

TEST(MixerSet, CountsBeyondTheDataAreRefusedBeforeAnythingIsMade)
{
    // A folder count and a channel count far beyond the bytes that follow.
    for (bool inFolder : {false, true}) {
        FMemoryStream stream;
        {
            FObjectArchive writer(&stream, true);
            ASSERT_TRUE(writer.stream->writeInt32(inFolder ? 1 : 0x7fffffff));
            for (int32_t i = 0; i < 9; ++i)
                ASSERT_TRUE(writer.stream->writeInt32(0));
            ASSERT_TRUE(writer.writeString(CmCString("Damaged")));
            if (inFolder) {
                ASSERT_TRUE(writer.stream->writeInt32(0x7fffffff));
                ASSERT_TRUE(writer.stream->writeInt32(0));
            }
        }
        stream.rewind();
        FObjectArchive reader(&stream, false);
        FRef<PMixerSet> set = fAdopt(new PMixerSet);
        EXPECT_FALSE(set->readFrom(reader)) << inFolder;
        EXPECT_EQ(set->getFolderCount(), 0);
    }
    // More channels than stored flag words: the folder keeps its size and says so.
    FAttributes attributes;
    (void)attributes.setInt64("NumChannels", 1000000000);
    (void)attributes.appendInt("ChannelFlags", 1);
    PMixerSetFolder folder(2, "F");
    EXPECT_FALSE(folder.restore(attributes));
    EXPECT_EQ(folder.getNumChannels(), 2);
}

} // namespace

// Folder tracks: new folders, copies, the domain passed to nested tracks, both stored forms of the
// expanded flag and the solo word, indentation, solo handling and the "Folder" component.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/pstudio.h"
#include "engine/mfoldertrack.h"
#include "engine/mtracklist.h"
#include "foldertestmodel.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "testtracks.h"
#include "testtracks_events.h"

namespace {

// A client of the studio that only records its flags.
class OtherClient : public PSoloMuteState {
public:
    bool applyMute(bool mute) override { return mute; }
};

} // namespace

TEST(MFolderTrack, NewFoldersAreExpandedUnsoloedAndNeverMuted)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Drums");
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_TRUE(folder->isFolderTrack());
    EXPECT_EQ(folder->getSoloMuteState()->getFlags(), 0u);
    EXPECT_STREQ(folder->getName(), "Drums");
    EXPECT_TRUE(folder->getNode()->isKindOf("MTrackList"));
    folder->setMuted(true);
    EXPECT_FALSE(folder->isMuted());
    MFolderTrack plain;
    EXPECT_TRUE(plain.isExpanded());
}

TEST(MFolderTrack, CopiesAreEmptyFoldersOfTheSameDomain)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Drums");
    for (const char* name : {"Kick", "Snare", "Hats"})
        model.addTrack(name, folder);
    folder->setDomain(TTimeDomain(model.root->getTempoInterface(), model.root->getSignatureInterface()));

    FRef<MEvent> copy = FRef<MEvent>::adopt(folder->copyEvent(1));
    ASSERT_TRUE(copy && copy->isKindOf("MFolderTrack"));
    EXPECT_EQ(copy->getNode()->countEvents(), 0);
    EXPECT_TRUE(copy->getName() == nullptr || copy->getName()[0] == '\0');
    EXPECT_TRUE(copy->getDomain().isMusical());
    EXPECT_EQ(folder->copyEvent(2), nullptr);
}

TEST(MFolderTrack, DomainReachesEveryNestedTrack)
{
    FolderModel model;
    MFolderTrack* outer = model.addFolder("Band");
    MFolderTrack* inner = model.addFolder("Drums", outer);
    MTrackEvent* tracks[] = {model.addTrack("Bass", outer), model.addTrack("Kick", inner),
                             model.addTrack("Snare", inner)};
    outer->setDomain(TTimeDomain(model.root->getTempoInterface(), model.root->getSignatureInterface()));
    EXPECT_TRUE(outer->getNode()->getDomainRef().isMusical());
    EXPECT_TRUE(inner->getNode()->getDomainRef().isMusical());
    for (MTrackEvent* track : tracks)
        EXPECT_TRUE(track->getNode()->getDomainRef().isMusical()) << track->getName();
}

TEST(MFolderTrack, StoredFormsKeepExpansionAndTheUserSoloWord)
{
    struct Case {
        bool expanded;
        uint32_t word;
        uint32_t readBack;
    };
    // The derived mute (0x2) is not stored; a stored user mute (0x4) brings it back.
    const Case cases[] = {{false, 0x7, 0x7}, {true, 0x1, 0x1}, {true, 0x3, 0x1}, {false, 0x0, 0x0}};
    for (const Case& c : cases) {
        FolderModel model;
        MFolderTrack* folder = model.addFolder("Drums");
        model.addTrack("Kick", folder);
        folder->setExpanded(c.expanded);
        folder->getSoloMuteState()->setFlags(c.word);

        FMemoryStream stream;
        FRef<CmObject> binary = FRef<CmObject>::adopt(archiveCopy(folder, "MFolderTrack", &stream));
        ASSERT_TRUE(binary);
        auto* read = static_cast<MFolderTrack*>(binary.get());
        EXPECT_EQ(read->isExpanded(), c.expanded) << c.word;
        EXPECT_EQ(read->getSoloMuteState()->getFlags(), c.readBack) << c.word;
        EXPECT_EQ(read->getNode()->countEvents(), 1);
        // The entries exist only while the folder is written or read.
        EXPECT_LT(folder->getAttributes().indexOf(mFourCC("Expd")), 0);
        EXPECT_LT(read->getAttributes().indexOf(mFourCC("Solo")), 0);

        FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*folder));
        ASSERT_TRUE(attributes);
        MFolderTrack restored;
        ASSERT_TRUE(restored.restore(*attributes));
        EXPECT_EQ(restored.isExpanded(), c.expanded) << c.word;
        EXPECT_EQ(restored.getSoloMuteState()->getFlags(), c.readBack) << c.word;
    }
}

TEST(MFolderTrack, MissingExpansionReadsExpandedFromArchivesCollapsedFromAttributes)
{
    FolderModel model;
    MFolderTrack* folder = model.addFolder("Drums");
    folder->setExpanded(false);
    FMemoryStream stream;
    FRef<CmObject>::adopt(archiveCopy(folder, "MFolderTrack", &stream));
    // Rename the written entry, as a writer that did not know it would have left it out.
    char* bytes = stream.getBuffer();
    const uint32_t id = mFourCC("Expd");
    for (int64_t i = 0; i + 4 <= stream.getSize(); ++i)
        if (std::memcmp(bytes + i, &id, 4) == 0)
            std::memcpy(bytes + i, "Expx", 4);
    FRef<CmObject> read = FRef<CmObject>::adopt(archiveReadBack(stream, "MFolderTrack"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(static_cast<MFolderTrack*>(read.get())->isExpanded());

    FRef<MTrackEvent> plain = FRef<MTrackEvent>::adopt(newTrackEvent("Plain"));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*plain));
    MFolderTrack restored;
    ASSERT_TRUE(restored.restore(*attributes));
    EXPECT_FALSE(restored.isExpanded());
}

TEST(MFolderTrack, IndentationCountsEnclosingFolders)
{
    FolderModel model;
    MFolderTrack* outer = model.addFolder("Band");
    MFolderTrack* inner = model.addFolder("Drums", outer);
    MTrackEvent* top = model.addTrack("Vocals");
    EXPECT_EQ(MFolderTrack::getIndentLevel(outer), 0);
    EXPECT_EQ(MFolderTrack::getIndentLevel(top), 0);
    EXPECT_EQ(MFolderTrack::getIndentLevel(model.addTrack("Bass", outer)), 1);
    EXPECT_EQ(MFolderTrack::getIndentLevel(inner), 1);
    EXPECT_EQ(MFolderTrack::getIndentLevel(model.addTrack("Kick", inner)), 2);
}

TEST(MFolderTrack, TakesPartInTheStudiosSoloWhileActive)
{
    PStudio& studio = PStudio::getInstance();
    const int32_t before = studio.countSoloMuteClients();
    OtherClient other;
    studio.addSoloMuteClient(&other);
    {
        FolderModel model;
        MFolderTrack* folder = model.addFolder("Drums");
        model.addTrack("Kick", folder);
        folder->activateNode();
        EXPECT_EQ(studio.countSoloMuteClients(), before + 2);

        // Soloing the folder mutes the other client; the folder itself stays audible.
        studio.setSolo(folder->getSoloMuteState(), true);
        EXPECT_TRUE(studio.isSoloActive());
        EXPECT_TRUE(other.isMute());
        EXPECT_FALSE(folder->getSoloMuteState()->isMute());

        // Leaving the handling ends its solo, but the folder keeps its own setting.
        folder->deactivateNode();
        EXPECT_FALSE(studio.isSoloActive());
        EXPECT_FALSE(other.isMute());
        EXPECT_TRUE(folder->getSoloMuteState()->isSolo());
        EXPECT_EQ(studio.countSoloMuteClients(), before + 1);

        // Joining again solos it again.
        folder->activateNode();
        EXPECT_TRUE(other.isMute());
        // A folder that goes while active leaves the handling.
    }
    EXPECT_FALSE(studio.isSoloActive());
    EXPECT_FALSE(other.isMute());
    studio.removeSoloMuteClient(&other);
    EXPECT_EQ(studio.countSoloMuteClients(), before);
}

TEST(MFolderTrack, FolderComponentMakesFoldersForARoot)
{
    FolderModel model;
    FComponentRegistry* registry = FComponentRegistry::get();
    ASSERT_TRUE(registry);
    // Start-up initialisers do not run in the tests; the component registers itself once.
    registry->addComponent("Track Class", "Folder", 0x7FFFFFFF, MFolderTrack::createForRoot);
    FRef<CmObject> made = FRef<CmObject>::adopt(registry->createInstance(model.root, "Track Class", "Folder"));
    ASSERT_TRUE(made && made->isKindOf("MFolderTrack"));
    auto* folder = static_cast<MFolderTrack*>(made.get());
    EXPECT_STREQ(folder->getName(), "Folder");
    EXPECT_EQ(folder->getTrack()->getRoot(), model.root);
    FRef<CmObject> rootless = FRef<CmObject>::adopt(MFolderTrack::createForRoot(folder));
    EXPECT_EQ(static_cast<MFolderTrack*>(rootless.get())->getTrack()->getRoot(), nullptr);
}

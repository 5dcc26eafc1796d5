// Track archives: tracks and their media carried from one project into another, and crafted
// archives whose paths try to leave their folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/storage/fnpath.h"
#include "project/parrange.h"
#include "project/parrsafepaths.h"
#include "project/parrtrackarchive.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TrackArchives : public ::testing::Test {
protected:
    void SetUp() override
    {
        MProject::setInstance(project_);
        char pattern[] = "/tmp/oxbeam-trackarchive-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        for (const char* folder : {"Projects/Song/Audio", "Loops/A", "Archive", "Other"})
            fs::create_directories(base_ / folder);
        std::ofstream(base_ / "Projects/Song/Audio/kick.wav") << "kick";
        std::ofstream(base_ / "Loops/A/loop.wav") << "loop";
    }
    void TearDown() override
    {
        fs::remove_all(base_);
        MProject::setInstance(nullptr);
        project_->release();
    }
    FRef<PArrangement> newDocument(const fs::path& folder)
    {
        auto path = FRef<FNPath>::adopt(new FNPath(folder.c_str(), FPath::kFolder));
        return FRef<PArrangement>::adopt(new PArrangement(path.get()));
    }
    static int32_t countTracks(MRoot* root)
    {
        FRef<MAccessor> tracks = FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kRead));
        return tracks->count();
    }

    MProject* project_ = new MProject;
    fs::path base_;
};

TEST_F(TrackArchives, SelectedTracksAndTheirMediaTravelIntoAnotherProject)
{
    FRef<PArrangement> from = newDocument(base_ / "Projects/Song");
    // A selected folder track holding a track, and one that stays at home.
    MRoot* root = from->getRoot();
    auto* drums = new MFolderTrack(root, "Drums");
    drums->setFlag(MEvent::kSelected, true);
    auto* bass = new MFolderTrack(root, "Bass");
    {
        auto tracks = FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite));
        tracks->insert(drums);
        tracks->insert(bass);
        auto* kick = new MFolderTrack(root, "Kick");
        kick->setStart(2.0);
        FRef<MAccessor>::adopt(drums->getNode()->createAccessor(MAccessor::kWrite))->insert(kick);
    }
    std::vector<FRef<FNPath>> media;
    for (const char* file : {"Projects/Song/Audio/kick.wav", "Loops/A/loop.wav", "Projects/Song/Audio/kick.wav"})
        media.push_back(FRef<FNPath>::adopt(new FNPath((base_ / file).c_str(), FPath::kFile)));
    const PTrackArchive::ExportResult exported =
        PTrackArchive::exportTo(*from, (base_ / "Archive").string(), "Song", true, media, nullptr, nullptr);
    ASSERT_TRUE(exported.written);
    EXPECT_EQ(exported.tracks, 1);
    EXPECT_EQ(exported.copied, 2); // the file used twice is copied once
    // Inside the project: below "Media" at its place; two levels above it: below "Media_Local",
    // whose home folder holds the project folder's last two names.
    EXPECT_EQ(readText(base_ / "Archive/Media/Audio/kick.wav"), "kick");
    EXPECT_EQ(readText(base_ / "Archive/Media_Local/Loops/A/loop.wav"), "loop");
    EXPECT_TRUE(fs::is_directory(base_ / "Archive/Media_Local/Projects/Song"));
    EXPECT_TRUE(fs::exists(base_ / "Archive/Song.qrf"));
    const std::string document = readText(base_ / "Archive/Song.xml");
    EXPECT_NE(document.find("tracklist"), std::string::npos);
    EXPECT_NE(document.find("Media_Local/Projects/Song"), std::string::npos);

    FRef<PArrangement> to = newDocument(base_ / "Other");
    const int32_t before = countTracks(to->getRoot());
    const PTrackArchive::ImportResult imported =
        PTrackArchive::importFrom(*to, (base_ / "Archive/Song.xml").string(), (base_ / "Other").string());
    ASSERT_TRUE(imported.read);
    EXPECT_EQ(imported.tracks, 1);
    EXPECT_EQ(imported.refused, 0);
    EXPECT_EQ(imported.copied, 2);
    EXPECT_EQ(readText(base_ / "Other/Audio/kick.wav"), "kick");
    EXPECT_EQ(readText(base_ / "Other/Loops/A/loop.wav"), "loop");
    ASSERT_EQ(countTracks(to->getRoot()), before + 1);
    {
        FRef<MAccessor> tracks = FRef<MAccessor>::adopt(to->getRoot()->getNode()->createAccessor(MAccessor::kRead));
        MEvent* track = tracks->getAt(before);
        ASSERT_NE(track, nullptr);
        FRef<MAccessor> parts = FRef<MAccessor>::adopt(track->getNode()->createAccessor(MAccessor::kRead));
        EXPECT_EQ(std::string(track->getName()).rfind("Drums", 0), 0u); // a fresh name of its own
        ASSERT_EQ(parts->count(), 1);
        EXPECT_STREQ(parts->getAt(0)->getName(), "Kick");
        EXPECT_DOUBLE_EQ(parts->getAt(0)->getStart(), 2.0);
    }
    // A second import overwrites nothing: the copies get new names beside the first ones.
    const PTrackArchive::ImportResult again =
        PTrackArchive::importFrom(*to, (base_ / "Archive/Song.xml").string(), (base_ / "Other").string());
    EXPECT_EQ(again.copied, 2);
    EXPECT_TRUE(fs::exists(base_ / "Other/Audio/kick-01.wav"));
}

TEST_F(TrackArchives, ACraftedArchiveImportsNothingOutsideItsFoldersAndOverwritesNothing)
{
    // Files a hostile archive would like to reach or replace.
    std::ofstream(base_ / "secret.txt") << "secret";
    fs::create_directories(base_ / "Archive/Media");
    fs::create_symlink(base_ / "secret.txt", base_ / "Archive/Media/link.wav");
    fs::create_directories(base_ / "Archive/Media/sub");
    std::ofstream(base_ / "Archive/Media/sub/take.wav") << "from archive";
    std::ofstream(base_ / "Other/sub_keep.wav") << "keep";
    fs::create_directories(base_ / "Other/sub");
    std::ofstream(base_ / "Other/sub/take.wav") << "mine";
    const char* kArchive = R"(<?xml version="1.0" encoding="UTF-8"?>
<tracklist>
   <list name="homepath" type="obj">
      <obj class="FRelativePath" ID="1"><string name="RelPath" value="../.."/><int name="IsFolder" value="1"/></obj>
   </list>
   <list name="medium" type="obj">
      <obj class="FRelativePath" ID="2"><string name="RelPath" value="../../../../secret.txt"/><int name="IsFolder" value="0"/></obj>
      <obj class="FRelativePath" ID="3"><string name="RelPath" value="%2E%2E/secret.txt"/><int name="IsFolder" value="0"/></obj>
      <obj class="FRelativePath" ID="4"><string name="RelPath" value="link.wav"/><int name="IsFolder" value="0"/></obj>
      <obj class="FRelativePath" ID="5"><string name="RelPath" value="sub/take.wav"/><int name="IsFolder" value="0"/></obj>
      <obj class="FRelativePath" ID="6"><string name="RelPath" value="a%2Fb/c.wav"/><int name="IsFolder" value="0"/></obj>
      <obj class="FRelativePath" ID="7"><string name="RelPath" value="/tmp/escape.wav"/><int name="IsFolder" value="0"/></obj>
   </list>
   <list name="track" type="obj">
      <obj class="FNPath" ID="8"><string name="Name" value="not a track"/></obj>
   </list>
</tracklist>
)";
    std::ofstream(base_ / "Archive/evil.xml") << kArchive;
    FRef<PArrangement> to = newDocument(base_ / "Other");
    const int32_t before = countTracks(to->getRoot());
    const PTrackArchive::ImportResult imported =
        PTrackArchive::importFrom(*to, (base_ / "Archive/evil.xml").string(), (base_ / "Other").string());
    ASSERT_TRUE(imported.read);
    EXPECT_EQ(imported.tracks, 0);
    EXPECT_EQ(countTracks(to->getRoot()), before);
    EXPECT_GE(imported.refused, 2); // the climb out and the link
    ASSERT_EQ(imported.copied, 1);  // only the plain file, beside the one already there
    EXPECT_EQ(imported.written.front(), (base_ / "Other/sub/take-01.wav").string());
    EXPECT_EQ(readText(base_ / "Other/sub/take.wav"), "mine");
    EXPECT_EQ(readText(base_ / "secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(base_ / "Other/secret.txt"));
    EXPECT_FALSE(fs::exists("/tmp/escape.wav"));
    for (const auto& entry : fs::recursive_directory_iterator(base_ / "Other"))
        EXPECT_TRUE(safepaths::isInsideFolder(entry.path().string(), (base_ / "Other").string())) << entry.path();
}

TEST_F(TrackArchives, APartWhoseContentIsTheNodeItStandsInIsRefused)
{
    // The inner part names the part node that holds it as its own content: a node that would
    // contain itself, and keep itself alive.
    const char* kArchive = R"(<tracklist>
   <list name="track" type="obj">
      <obj class="MTrackEvent" ID="1">
         <float name="Length" value="600"/>
         <obj class="MListNode" ID="2" name="Node">
            <string name="Name" value="Keys"/>
            <list name="Events" type="obj">
               <obj class="MPartEvent" ID="3">
                  <float name="Length" value="4"/>
                  <obj class="MPartNode" ID="4" name="Node">
                     <string name="Name" value="Riff"/>
                     <list name="Events" type="obj">
                        <obj class="MPartEvent" ID="5">
                           <float name="Length" value="1"/>
                           <obj name="Node" ID="4"/>
                        </obj>
                     </list>
                  </obj>
               </obj>
            </list>
         </obj>
         <obj class="MTrack" ID="6" name="Track Device">
         </obj>
      </obj>
   </list>
</tracklist>
)";
    FRef<PArrangement> to = newDocument(base_ / "Other");
    const int32_t before = countTracks(to->getRoot());
    const PTrackArchive::ImportResult imported =
        PTrackArchive::importBytes(*to, kArchive, int64_t(std::strlen(kArchive)), (base_ / "Archive").string(),
                                   (base_ / "Other").string(), false);
    ASSERT_TRUE(imported.read);
    ASSERT_EQ(countTracks(to->getRoot()), before + 1);
    FRef<MAccessor> tracks = FRef<MAccessor>::adopt(to->getRoot()->getNode()->createAccessor(MAccessor::kRead));
    FRef<MAccessor> parts = FRef<MAccessor>::adopt(tracks->getAt(before)->getNode()->createAccessor(MAccessor::kRead));
    ASSERT_EQ(parts->count(), 1);
    MDataNode* riff = parts->getAt(0)->getNode();
    ASSERT_NE(riff, nullptr);
    EXPECT_STREQ(riff->getName().getText(), "Riff");
    FRef<MAccessor> inside = FRef<MAccessor>::adopt(riff->createAccessor(MAccessor::kRead));
    EXPECT_EQ(inside->count(), 0);
}

TEST(SafePaths, InsideComparesWholeComponents)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    for (const Case& c : {Case{"/a/Audio/x.wav", "/a/Audio", true}, Case{"/a/Audio2/x.wav", "/a/Audio", false},
                          Case{"/a/Audio/../b.wav", "/a/Audio", false}, Case{"/a/Audio/./x.wav", "/a/Audio/", true},
                          Case{"a/Audio/x.wav", "/a/Audio", false}, Case{"/a", "/a/Audio", false}})
        EXPECT_EQ(safepaths::isInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
    for (const char* bad : {"", ".", "..", "a/b", "a\0b"})
        EXPECT_FALSE(safepaths::isPlainComponent(std::string_view(bad, bad[0] == 'a' && bad[1] == '\0' ? 3 : std::strlen(bad))));
    EXPECT_TRUE(safepaths::isPlainComponent("take 1.wav"));
}

} // namespace

// The virtual file system over native folders and resource archives: path mapping, iteration,
// read-only mounts, refused ".." pieces and the choice of handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "frame/base/fref.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fvfilesystem.h"
#include "frame/storage/fvfshandler.h"
#include "frame/storage/pzlibcompressor.h"
#include "nativefsfixture.h"

namespace {

class FVFileSystemTest : public NativeFsTest {
protected:
    void SetUp() override
    {
        NativeFsTest::SetUp();
        ASSERT_TRUE(PZlibCompressor::registerComponent());
        FResourceArchive::registerFormat();
        write("skin/skin.xml", "<skin/>");
        write("skin/bitmaps/knob.bmp", std::string(5000, 'k'));
        write("skin/bitmaps/fader.bmp", std::string(3000, 'f'));
        write("secret.txt", "secret");
    }

    std::string readAll(FFileSystem* fileSystem, const char* path)
    {
        FPath virtualPath(path, FPath::kFile);
        FStream* stream = fileSystem->openStream(&virtualPath, FFileSystem::kRead);
        if (!stream)
            return "<none>";
        std::string out;
        char buffer[4096];
        int32_t got;
        while ((got = stream->read(buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(got));
        fileSystem->closeStream(stream);
        return out;
    }

    // The full virtual paths found in a folder.
    std::set<std::string> list(FFileSystem* fileSystem, const char* folderPath)
    {
        FPath virtualFolder(folderPath, FPath::kFolder);
        std::set<std::string> found;
        FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(fileSystem->createIterator(&virtualFolder));
        if (!iterator)
            return found;
        while (FPath* entry = iterator->next())
            found.insert(entry->fullPath().getText());
        return found;
    }
};

int gFirstAsked = 0;
int gSecondAsked = 0;
FFileSystem* firstFactory(FPath*)
{
    ++gFirstAsked;
    return nullptr;
}
FFileSystem* secondFactory(FPath*)
{
    ++gSecondAsked;
    return nullptr;
}

} // namespace

TEST_F(FVFileSystemTest, FolderPackedIntoAnArchiveReadsBackThroughTheMount)
{
    for (int32_t flags : {0, int32_t(FResourceArchive::kCompress)}) {
        {
            FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(file("skin.qrf")));
            ASSERT_TRUE(archive->createFromFolder(folder("skin"), FResourceArchive::kRecursive | flags, nullptr));
        }
        FRef<FVFileSystem> vfs = FRef<FVFileSystem>::adopt(new FVFileSystem(file("skin.qrf")));
        ASSERT_TRUE(vfs->isValid());
        EXPECT_TRUE(vfs->getInner()->isKindOf("FResourceArchive"));
        EXPECT_EQ(readAll(vfs.get(), "/skin.xml"), "<skin/>");
        EXPECT_EQ(readAll(vfs.get(), "/bitmaps/knob.bmp"), std::string(5000, 'k'));
        EXPECT_EQ(list(vfs.get(), "/bitmaps"), (std::set<std::string>{"/bitmaps/knob.bmp", "/bitmaps/fader.bmp"}));
        FPath knob("/bitmaps/knob.bmp", FPath::kFile);
        if (!flags) {
            EXPECT_EQ(vfs->getFileSize(&knob), 5000);
        }
        EXPECT_FALSE(vfs->deleteFile(&knob)); // read-only
    }
}

TEST_F(FVFileSystemTest, FolderMountMapsPathsBothWays)
{
    FRef<FVFileSystem> vfs = FRef<FVFileSystem>::adopt(new FVFileSystem(folder("skin")));
    ASSERT_TRUE(vfs->isValid());
    FPath knob("/bitmaps/knob.bmp", FPath::kFile);
    FRef<FPath> mapped = FRef<FPath>::adopt(vfs->mapPath(&knob));
    EXPECT_STREQ(mapped->fullPath().getText(), at("skin/bitmaps/knob.bmp").c_str());
    EXPECT_TRUE(mapped->isFile());
    FPath root("/", FPath::kFolder);
    FRef<FPath> top = FRef<FPath>::adopt(vfs->mapPath(&root));
    EXPECT_STREQ(top->fullPath().getText(), at("skin").c_str());
    EXPECT_EQ(list(vfs.get(), "/bitmaps"), (std::set<std::string>{"/bitmaps/knob.bmp", "/bitmaps/fader.bmp"}));
    EXPECT_EQ(list(vfs.get(), "/").count("/skin.xml"), 1u);
    EXPECT_EQ(readAll(vfs.get(), "/skin.xml"), "<skin/>");
}

TEST_F(FVFileSystemTest, ReadOnlyMountsRefuseChangesAndDotDotIsRefused)
{
    FRef<FVFileSystem> readOnly = FRef<FVFileSystem>::adopt(new FVFileSystem(folder("skin")));
    FPath xml("/skin.xml", FPath::kFile);
    FPath added("/added.txt", FPath::kFile);
    EXPECT_EQ(readOnly->createStream(&added, FFileSystem::kWrite), nullptr);
    EXPECT_EQ(readOnly->openStream(&xml, FFileSystem::kRead | FFileSystem::kWrite), nullptr);
    EXPECT_FALSE(readOnly->deleteFile(&xml));
    EXPECT_FALSE(readOnly->rename(&xml, "other.xml"));
    EXPECT_EQ(readOnly->copyFile(&xml, &added, nullptr), nullptr);
    EXPECT_TRUE(there("skin/skin.xml"));
    EXPECT_FALSE(there("skin/added.txt"));
    EXPECT_EQ(readAll(readOnly.get(), "/skin.xml"), "<skin/>");

    FRef<FVFileSystem> writable = FRef<FVFileSystem>::adopt(new FVFileSystem(folder("skin"), false));
    FStream* stream = writable->createStream(&added, FFileSystem::kWrite);
    ASSERT_NE(stream, nullptr);
    stream->write("new", 3);
    EXPECT_TRUE(writable->closeStream(stream));
    EXPECT_EQ(read("skin/added.txt"), "new");
    EXPECT_TRUE(writable->deleteFile(&added));

    // Nothing above the mounted folder is reachable.
    for (const char* escape : {"/../secret.txt", "/bitmaps/../../secret.txt", "/./skin.xml"}) {
        FPath path(escape, FPath::kFile);
        EXPECT_FALSE(writable->exists(&path)) << escape;
        EXPECT_EQ(writable->openStream(&path, FFileSystem::kRead), nullptr) << escape;
        EXPECT_FALSE(writable->deleteFile(&path)) << escape;
    }
    EXPECT_TRUE(there("secret.txt"));
}

TEST_F(FVFileSystemTest, ChangesStayInsideTheMountAndLeaveItsFolderAlone)
{
    FRef<FVFileSystem> writable = FRef<FVFileSystem>::adopt(new FVFileSystem(folder("skin"), false));
    FPath xml("/skin.xml", FPath::kFile);
    const std::string outside = at("moved.xml");
    for (const char* name : {"../moved.xml", "bitmaps/moved.xml", outside.c_str(), ".", "..", ""}) {
        EXPECT_FALSE(writable->rename(&xml, name)) << name;
        EXPECT_TRUE(there("skin/skin.xml")) << name;
    }
    EXPECT_FALSE(there("moved.xml"));
    EXPECT_FALSE(there("skin/bitmaps/moved.xml"));
    // Nor is the mounted folder itself renamed, moved or removed through its own mount.
    for (const char* root : {"/", "//"}) {
        FPath top(root, FPath::kFolder);
        FPath inside("/bitmaps/moved", FPath::kFolder);
        EXPECT_FALSE(writable->rename(&top, "elsewhere")) << root;
        EXPECT_FALSE(writable->removeFolder(&top, true)) << root;
        EXPECT_FALSE(writable->deleteFile(&top)) << root;
        EXPECT_FALSE(writable->move(&top, &inside, 0)) << root;
    }
    EXPECT_TRUE(there("skin/skin.xml"));
    EXPECT_FALSE(there("elsewhere"));

    EXPECT_TRUE(writable->rename(&xml, "renamed.xml"));
    EXPECT_TRUE(there("skin/renamed.xml"));
}

TEST_F(FVFileSystemTest, LinksInAWritableMountAreNotFollowedOutOfIt)
{
    write("outside/kept.txt", "outside");
    write("skin/own.txt", "own");
    std::filesystem::create_directory_symlink(at("outside"), at("skin/away"));
    std::filesystem::create_symlink(at("outside/kept.txt"), at("skin/kept.txt"));
    std::filesystem::create_symlink(at("outside/new.txt"), at("skin/dangling.txt"));
    std::filesystem::create_directory_symlink(at("skin/bitmaps"), at("skin/pictures"));
    FRef<FVFileSystem> writable = FRef<FVFileSystem>::adopt(new FVFileSystem(folder("skin"), false));

    for (const char* target : {"/away/kept.txt", "/away/new.txt", "/kept.txt", "/dangling.txt"}) {
        FPath path(target, FPath::kFile);
        EXPECT_EQ(writable->createStream(&path, FFileSystem::kWrite), nullptr) << target;
        EXPECT_EQ(writable->openStream(&path, FFileSystem::kRead | FFileSystem::kWrite), nullptr) << target;
        FPath own("/own.txt", FPath::kFile);
        EXPECT_FALSE(writable->move(&own, &path, 0)) << target;
        EXPECT_EQ(writable->copyFile(&own, &path, nullptr), nullptr) << target;
        EXPECT_FALSE(writable->deleteFile(&path)) << target;
    }
    FPath made("/away/made", FPath::kFolder);
    EXPECT_FALSE(writable->createFolder(&made));
    // Nor is an outside file brought in through a link.
    FPath outsideFile("/away/kept.txt", FPath::kFile), copied("/copied.txt", FPath::kFile);
    EXPECT_EQ(writable->copyFile(&outsideFile, &copied, nullptr), nullptr);
    EXPECT_FALSE(writable->move(&outsideFile, &copied, 0));
    EXPECT_EQ(read("outside/kept.txt"), "outside");
    EXPECT_EQ(names("outside"), std::set<std::string>{"kept.txt"});
    EXPECT_EQ(read("skin/own.txt"), "own");
    EXPECT_FALSE(there("skin/copied.txt"));

    // A link that stays inside the mount is followed as before.
    FPath inside("/pictures/drawn.bmp", FPath::kFile);
    FStream* stream = writable->createStream(&inside, FFileSystem::kWrite);
    ASSERT_NE(stream, nullptr);
    stream->write("bmp", 3);
    EXPECT_TRUE(writable->closeStream(stream));
    EXPECT_EQ(read("skin/bitmaps/drawn.bmp"), "bmp");
}

TEST_F(FVFileSystemTest, HandlersAreChosenByFileType)
{
    const FFileType type("Test Mount", "TMNT", "tmnt");
    FVfsHandler::registerHandler(type, firstFactory);
    FVfsHandler::registerHandler(type, secondFactory);
    write("x.tmnt", "whatever");
    FRef<FVFileSystem> vfs = FRef<FVFileSystem>::adopt(new FVFileSystem(file("x.tmnt")));
    EXPECT_FALSE(vfs->isValid());
    EXPECT_EQ(gFirstAsked, 1);
    EXPECT_EQ(gSecondAsked, 0);

    write("unknown.zzz", "whatever");
    FRef<FVFileSystem> none = FRef<FVFileSystem>::adopt(new FVFileSystem(file("unknown.zzz")));
    EXPECT_FALSE(none->isValid());
    FPath any("/a", FPath::kFile);
    EXPECT_FALSE(none->exists(&any));
    write("broken.qrf", "Quillmark Resource File\r\nnothing more");
    FRef<FVFileSystem> broken = FRef<FVFileSystem>::adopt(new FVFileSystem(file("broken.qrf")));
    EXPECT_FALSE(broken->isValid());
}

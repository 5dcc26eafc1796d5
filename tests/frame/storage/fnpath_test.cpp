// Native paths: splitting, roots, byte-exact equality, valid names, length limits, stored Windows
// texts, the binary stored form, unique names, typing files and the folder relative to a base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "frame/base/fref.h"
#include "frame/storage/farchivehooks.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"

namespace fs = std::filesystem;

namespace {

void expectPath(const FPath& path, const char* folder, const char* name)
{
    EXPECT_STREQ(path.folder().getText(), folder);
    EXPECT_STREQ(path.getName().getText(), name);
}

// A fresh folder below the test's OXBEAM_HOME for each test.
class FNPathFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("OXBEAM_HOME");
        ASSERT_NE(home, nullptr);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(home) / "fnpath" / info->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string folder(const std::string& sub = "") const
    {
        return (sub.empty() ? root_ : root_ / sub).string() + "/";
    }
    void touch(const std::string& name, const std::string& content = "") const
    {
        std::ofstream(root_ / name) << content;
    }

    fs::path root_;
};

} // namespace

TEST(FNPath, SetFullPathSplitsFolderAndName)
{
    struct Case {
        const char* text;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"/a/Audio/x.wav", "/a/Audio/", "x.wav"},
        {"/a/Audio/", "/a/", "Audio"},
        {"/", "/", ""},
        {"x.wav", "", "x.wav"},
        {"/x", "/", "x"},
    };
    for (const Case& c : cases) {
        FNPath path(c.text, FPath::kFile);
        expectPath(path, c.folder, c.name);
    }
    FNPath kept("/keep/", FPath::kFolder);
    kept.setFullPath("x.wav"); // no separator: the folder stays
    expectPath(kept, "/", "x.wav");
    kept.setFullPath(nullptr);
    expectPath(kept, "/", "x.wav");

    FNPath parent("/a/Audio", FPath::kFolder);
    expectPath(FNPath("x.wav", parent, FPath::kFile), "/a/Audio/", "x.wav");
}

TEST(FNPath, RootsAbsolutePathsAndByteExactComparison)
{
    const FNPath path;
    for (const char* root : {"", "/"})
        EXPECT_TRUE(path.isRootString(root)) << root;
    for (const char* other : {"/a", "//", "a", "C:"})
        EXPECT_FALSE(path.isRootString(other)) << other;
    EXPECT_FALSE(path.isRootString(nullptr));
    EXPECT_FALSE(path.isAbsolute()); // a native path with no folder is nowhere yet
    EXPECT_TRUE(FNPath("/a/b", FPath::kFile).isAbsolute());
    EXPECT_FALSE(FNPath("a/b", FPath::kFile).isAbsolute());

    FNPath upper("/a/Take.wav", FPath::kFile);
    FNPath lower("/a/take.wav", FPath::kFile);
    FNPath same("/a/Take.wav", FPath::kFolder);
    EXPECT_FALSE(upper == lower);
    EXPECT_TRUE(upper != lower);
    EXPECT_TRUE(upper.isEqual(&same));
    EXPECT_FALSE(upper.isEqual(&lower));
    EXPECT_EQ(upper.compare(&same), 0);
    EXPECT_EQ(upper.compare(&lower), -1);
    EXPECT_EQ(lower.compare(&upper), 1);
    const FPath plain("Take.wav", "/a/", FPath::kFile);
    EXPECT_EQ(upper.compare(&plain), -1);
    EXPECT_FALSE(upper.isEqual(&plain));

    std::ostringstream out;
    upper.dump(out);
    EXPECT_EQ(out.str(), "/a/Take.wav\n");

    FNPath root("/a/", FPath::kFile);
    root.ascend();
    expectPath(root, "/", "");
    EXPECT_TRUE(root.isRoot());
}

TEST(FNPath, ValidNamesAndLengthLimits)
{
    FNPath path("/we?ird:/a?b*c", FPath::kFile);
    path.setName("a?b*c/d\"e<f>g|h:i\\j");
    EXPECT_TRUE(path.makeValidName(0));
    EXPECT_STREQ(path.getName().getText(), "aSbxc_d_e_f_g_h_i_j");
    EXPECT_STREQ(path.folder().getText(), "/we?ird:/"); // the folder names an existing place
    path.setName("a:b");
    path.makeValidName('-');
    EXPECT_STREQ(path.getName().getText(), "a-b");

    char buffer[FNPath::kMaxPathLength + 1];
    const std::string longest = "/" + std::string(FNPath::kMaxPathLength - 1, 'x');
    FNPath fits(longest.c_str(), FPath::kFile);
    EXPECT_TRUE(fits.getNativePath(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), longest);
    EXPECT_FALSE(fits.getNativePath(buffer, 10)); // the caller's buffer is too small
    EXPECT_STREQ(buffer, "");
    FNPath tooLong((longest + "y").c_str(), FPath::kFile);
    EXPECT_FALSE(tooLong.getNativePath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(tooLong.nativePath().isEmpty());
}

TEST(FNPath, StoredWindowsTextsBecomePosixPaths)
{
    struct Case {
        const char* stored;
        const char* posix;
    };
    const Case cases[] = {
        {"C:\\Audio\\", "/C:/Audio/"},
        {"c:\\Audio\\Take 1.wav", "/c:/Audio/Take 1.wav"},
        {"C:", "/C:"},
        {"C:rel\\x", "/C:/rel/x"},
        {"\\\\server\\share\\", "/server/share/"},
        {"Audio\\Sub\\", "Audio/Sub/"},
        {"/home/u/Audio/", "/home/u/Audio/"},
        {"/home/u/a\\b/", "/home/u/a\\b/"}, // a POSIX name may hold a backslash
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FNPath::toPosixText(c.stored).getText(), c.posix) << c.stored;
    EXPECT_STREQ(FNPath::toPosixText(nullptr).getText(), "");
}

TEST(FNPath, BinaryFormRoundTripsAndReadsOlderForms)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        FNPath path("/a/Audio/x.wav", FPath::kFile);
        path.setFileType(FFileType("Wave", "WAVE", "wav"));
        ASSERT_TRUE(out.writeObject(&path, false));
    }
    stream.rewind();
    {
        FObjectArchive in(&stream, false);
        FRef<CmObject> read = FRef<CmObject>::adopt(in.readObject("FNPath", false));
        ASSERT_TRUE(read);
        auto* path = static_cast<FNPath*>(read.get());
        expectPath(*path, "/a/Audio/", "x.wav");
        EXPECT_TRUE(path->isFile());
        EXPECT_STREQ(path->getFileType().getExtension().getText(), "wav");
    }

    // Records as older versions and other systems wrote them: name, file type, path type, kind, rest.
    struct Case {
        int32_t pathType; // -1: the record ends after the file type
        const char* folder;
        const char* name;
        const char* expectedFolder;
    };
    const Case cases[] = {
        {1, "C:\\Audio\\", "x.wav", "/C:/Audio/"},
        {2, "a/b", "x.wav", "a/b/"},
        {2, "a/b", "", "a/b"}, // no closing separator without a name
        {0, nullptr, "x.wav", ""},
        {7, nullptr, "x.wav", ""},
        {-1, nullptr, "x.wav", ""},
    };
    for (const Case& c : cases) {
        FMemoryStream record;
        {
            FObjectArchive out(&record, true);
            out.writeString(c.name);
            FFileType type;
            type.writeTo(out);
            if (c.pathType >= 0) {
                EXPECT_TRUE(record.writeLong(c.pathType));
                EXPECT_TRUE(record.writeInt16(FPath::kFile));
            }
            if (c.pathType == 0) {
                const char volume[40] = {};
                EXPECT_TRUE(record.writeBytes(volume, sizeof volume));
            } else if (c.folder) {
                out.writeString(c.folder);
            }
        }
        record.rewind();
        FObjectArchive in(&record, false);
        FNPath path("/old/", FPath::kFolder);
        EXPECT_TRUE(path.readFrom(in)) << c.pathType;
        expectPath(path, c.expectedFolder, c.name);

        // Cut inside the kind, the volume form or the folder text: a failure, not a half path.
        if (c.pathType < 0 || c.pathType == 7)
            continue;
        // After the name, the type code, three empty texts and the path type.
        const int64_t nameSize = *c.name ? 4 + static_cast<int64_t>(std::strlen(c.name)) + 1 : 4;
        const int64_t pathTypeEnd = nameSize + 4 + 12 + 4;
        for (int64_t cut = pathTypeEnd; cut < record.getSize(); ++cut) {
            FMemoryStream part(record.getBuffer(), cut);
            FObjectArchive partial(&part, false);
            FNPath damaged;
            EXPECT_FALSE(damaged.readFrom(partial)) << c.pathType << " cut " << cut;
        }
    }
}

TEST(FNPath, CopiesKeepLegacyFieldsAndArchiveHooksRunInOrder)
{
    FNPath path("/a/x", FPath::kKind3);
    path.setFlags(1);
    path.setCachedSize(1234);
    EXPECT_TRUE(path.isKind3());
    EXPECT_TRUE(path.isVolRefClear());
    EXPECT_EQ(path.getParentID(), 0);
    std::unique_ptr<FNPath> copy(static_cast<FNPath*>(path.clone()));
    EXPECT_TRUE(*copy == path);
    EXPECT_EQ(copy->getFlags(), 1);
    EXPECT_EQ(copy->getCachedSize(), 1234);
    EXPECT_EQ(FNPath().getCachedSize(), 0);

    static std::vector<int> calls;
    calls.clear();
    ASSERT_TRUE(registerArchiveHook([] { calls.push_back(1); }));
    ASSERT_TRUE(registerArchiveHook([] { calls.push_back(2); }));
    EXPECT_FALSE(registerArchiveHook(nullptr));
    runArchiveHooks();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(FNPathFiles, MakeUniqueCountsOnFromTheHighestNumberInTheFolder)
{
    struct Case {
        std::vector<const char*> existing;
        const char* name;
        const char* result;
    };
    const Case cases[] = {
        {{"Take.wav", "Take-01.wav", "Take-07.wav", "take-03.WAV"}, "Take.wav", "Take-08.wav"},
        {{"Take.wav", "Take-05.wav"}, "Take.wav", "Take-01.wav"}, // the first candidate is free
        {{"Take-03.wav"}, "Take-03.wav", "Take-04.wav"},
        {{}, "Free.wav", "Free.wav"},
        {{"Take", "Take-01"}, "Take", "Take-02"},
        {{"Take-99.wav", "Take-100.wav", "Take-101.wav"}, "Take-99.wav", "Take-102.wav"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const char* name : c.existing)
            touch(name);
        FNPath path(c.name, FPath::kFile);
        path.setFolder(folder().c_str());
        EXPECT_TRUE(path.makeUnique());
        EXPECT_STREQ(path.getName().getText(), c.result) << c.name;
    }

    FNPath untitled(FPath::kFile);
    untitled.setFolder(folder().c_str());
    EXPECT_TRUE(untitled.makeUnique());
    EXPECT_STREQ(untitled.getName().getText(), "Untitled");
}

TEST_F(FNPathFiles, MakeUniqueCountsFoldersWithoutScanningAndKeepsLongNamesWithinTheLimit)
{
    fs::create_directories(root_ / "Box");
    fs::create_directories(root_ / "Box-01");
    fs::create_directories(root_ / "Box-09");
    FNPath box("Box", FPath::kFolder);
    box.setFolder(folder().c_str());
    EXPECT_TRUE(box.makeUnique());
    EXPECT_STREQ(box.getName().getText(), "Box-02");

    // 125 two-byte characters and an extension: the name is cut whole characters at a time.
    std::string stem;
    for (int i = 0; i < 125; ++i)
        stem += "\xc3\xa9";
    const std::string name = stem + ".wav";
    touch(name);
    FNPath path(name.c_str(), FPath::kFile);
    path.setFolder(folder().c_str());
    EXPECT_TRUE(path.makeUnique());
    const std::string result = path.getName().getText();
    EXPECT_LE(result.size(), static_cast<size_t>(FNPath::kMaxNameLength));
    EXPECT_EQ(result.substr(result.size() - 7), "-01.wav");
    const std::string cutStem = result.substr(0, result.size() - 7);
    EXPECT_EQ(cutStem.size() % 2, 0u); // no sequence cut in half
    EXPECT_EQ(stem.compare(0, cutStem.size(), cutStem), 0);
}

TEST_F(FNPathFiles, FileTypeComesFromTheExtensionTheContentOrStaysTheExtension)
{
    // An extension of its own: the real resource archive registers "qrf" once any test used it.
    static const FFileType kTestQrf("Resource Archive", "QRFA", "tqa");
    static const FFileType kTestSniffed("Sniffed", "SNIF", "snf");
    ASSERT_TRUE(FFileType::registerType(kTestQrf));
    ASSERT_TRUE(FFileType::registerDetector([](const void* bytes, int32_t count) -> const FFileType* {
        return count >= 4 && std::string(static_cast<const char*>(bytes), 4) == "SNIF" ? &kTestSniffed : nullptr;
    }));
    touch("data.bin", "SNIF and more");
    touch("other.XYZ", "plain");

    FNPath byExtension((folder() + "skin.TQA").c_str(), FPath::kFile);
    EXPECT_STREQ(byExtension.getFileType().getDescription().getText(), "Resource Archive");
    FNPath byContent((folder() + "data.bin").c_str(), FPath::kFile);
    EXPECT_STREQ(byContent.getFileType().getDescription().getText(), "Sniffed");
    FNPath unknown((folder() + "other.XYZ").c_str(), FPath::kFile);
    EXPECT_STREQ(unknown.getFileType().getExtension().getText(), "xyz");
    EXPECT_STREQ(unknown.getFileType().getUnixExtension().getText(), "xyz");
    FNPath missing((folder() + "gone").c_str(), FPath::kFile);
    EXPECT_FALSE(missing.getFileType().isDefined());

    // Neither a folder named as a file nor a named pipe is read (a pipe would block).
    FNPath folderAsFile(folder().c_str(), FPath::kFile);
    EXPECT_FALSE(folderAsFile.getFileType().isDefined());
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    FNPath pipe((folder() + "pipe").c_str(), FPath::kFile);
    EXPECT_FALSE(pipe.getFileType().isDefined());

    FNPath folderPath(folder().c_str(), FPath::kFolder);
    EXPECT_STREQ(folderPath.getFileType().getDescription().getText(), "Directory");

    FNPath defined((folder() + "data.bin").c_str(), FPath::kFile);
    defined.setFileType(kTestQrf);
    EXPECT_STREQ(defined.getFileType().getDescription().getText(), "Resource Archive"); // not tested again
}

TEST(FNPath, AddExtensionAppendsTheTypesExtensionWithinTheNameLimit)
{
    struct Case {
        const char* name;
        bool replace;
        const char* result;
    };
    const Case cases[] = {
        {"song.mp3", true, "song.wav"},
        {"song.mp3", false, "song.mp3.wav"},
        {".hidden", true, ".hidden.wav"},
        {"a.very.longextension", true, "a.very.wav"},
    };
    for (const Case& c : cases) {
        FNPath path(c.name, FPath::kFile);
        path.setFileType(FFileType(nullptr, nullptr, "wav"));
        path.addExtension(c.replace);
        EXPECT_STREQ(path.getName().getText(), c.result) << c.name;
    }
    FNPath longName(std::string(300, 'n').c_str(), FPath::kFile);
    longName.setFileType(FFileType(nullptr, nullptr, "wav"));
    longName.addExtension(false);
    const std::string result = longName.getName().getText();
    EXPECT_EQ(result.size(), static_cast<size_t>(FNPath::kMaxNameLength));
    EXPECT_EQ(result.substr(result.size() - 4), ".wav");
}

TEST_F(FNPathFiles, RelativeFolderFromTheBase)
{
    fs::create_directories(root_ / "Proj");
    FNPath base((folder() + "Proj").c_str(), FPath::kFolder);
    CmCString out;
    FNPath::relativeBase = nullptr;
    EXPECT_FALSE(FNPath((folder() + "Proj/x").c_str(), FPath::kFile).getRelativeFolder(out));

    FNPath::relativeBase = &base;
    struct Case {
        std::string folder;
        const char* relative;
    };
    const Case cases[] = {
        {folder("Proj/Audio"), "~/Audio/"},
        {folder("Proj"), "~/"},
        {folder(), "../"},
        {folder("Other"), "../Other/"},
        {"/", "../../../../../../"}, // counted below
    };
    for (const Case& c : cases) {
        FNPath path(FPath::kFile);
        path.setName("x.wav");
        path.setFolder(c.folder.c_str());
        out.assign("stale");
        ASSERT_TRUE(path.getRelativeFolder(out)) << c.folder;
        if (c.folder == "/") {
            std::string expected;
            for (const auto& piece : root_ / "Proj")
                if (piece != "/")
                    expected += "../";
            EXPECT_EQ(std::string(out.getText()), expected);
        } else {
            EXPECT_STREQ(out.getText(), c.relative) << c.folder;
        }
    }
    FNPath relative("rel/x.wav", FPath::kFile);
    EXPECT_FALSE(relative.getRelativeFolder(out)); // nothing in common

    FNPath missingBase((folder() + "Missing").c_str(), FPath::kFolder);
    FNPath::relativeBase = &missingBase;
    EXPECT_FALSE(FNPath((folder() + "Missing/x").c_str(), FPath::kFile).getRelativeFolder(out));
    FNPath::relativeBase = nullptr;
}

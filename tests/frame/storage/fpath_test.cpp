// The path value: construction, extensions, descending and ascending, roots, containment at
// component boundaries, equality, and a plain path's refusal to be stored.
#include <gtest/gtest.h>

#include <memory>

#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fpath.h"

namespace {

struct PathText {
    const char* folder;
    const char* name;
};

void pathExpectPath(const FPath& path, PathText expected)
{
    EXPECT_STREQ(path.folder().getText(), expected.folder);
    EXPECT_STREQ(path.getName().getText(), expected.name);
}

} // namespace

TEST(FPath, ConstructorsSplitAndJoinFolderAndName)
{
    pathExpectPath(FPath("x.wav", "/a/", FPath::kFile), {"/a/", "x.wav"});
    pathExpectPath(FPath(nullptr, static_cast<const char*>(nullptr), FPath::kFile), {"", ""});
    pathExpectPath(FPath("/a/Audio/", FPath::kFolder), {"/a/", "Audio"});
    pathExpectPath(FPath("/a/x.wav", FPath::kFile), {"/a/", "x.wav"});
    pathExpectPath(FPath("/", FPath::kFolder), {"/", ""});
    pathExpectPath(FPath("x.wav", FPath::kFile), {"x.wav", ""}); // no separator: all of it is the folder

    const FPath folder("Audio", "/a/", FPath::kFolder);
    pathExpectPath(FPath("x.wav", folder, FPath::kFile), {"/a/Audio/", "x.wav"});
    const FPath file("y.wav", "/a/", FPath::kFile);
    pathExpectPath(FPath("x.wav", file, FPath::kFile), {"/a/", "x.wav"}); // beside a file
    const FPath root(nullptr, "/", FPath::kFolder);
    pathExpectPath(FPath("x.wav", root, FPath::kFile), {"/", "x.wav"});

    FPath copy(folder);
    EXPECT_TRUE(copy.equalsPath(folder));
    EXPECT_EQ(copy.getKind(), FPath::kFolder);
    std::unique_ptr<CmObject> clone(folder.clone());
    EXPECT_TRUE(clone->isEqual(&folder));
    EXPECT_STREQ(folder.fullPath().getText(), "/a/Audio");
}

TEST(FPath, ExtensionsHaveAtMostFiveCharacters)
{
    struct Case {
        const char* name;
        bool hasExtension;
        const char* extension;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"song.wav", true, "wav", "song"},   {"take.", true, "", "take"},
        {"readme", false, "", "readme"},     {"a.b.c", true, "c", "a.b"},
        {"sound.aiffxx", false, "", "sound.aiffxx"}, {".wav", true, "wav", ""},
        {"a.aiffx", true, "aiffx", "a"},
    };
    for (const Case& c : cases) {
        const FPath path(c.name, "/", FPath::kFile);
        CmCString extension("untouched");
        EXPECT_EQ(path.getExtension(extension), c.hasExtension) << c.name;
        EXPECT_STREQ(extension.getText(), c.hasExtension ? c.extension : "untouched") << c.name;
        CmCString stem;
        EXPECT_TRUE(path.getNameWithoutExtension(stem));
        EXPECT_STREQ(stem.getText(), c.withoutExtension) << c.name;
    }
}

TEST(FPath, DescendAndAscendMoveOneLevel)
{
    FPath path("Audio", "/", FPath::kFolder);
    path.descend("x.wav", FPath::kFile);
    pathExpectPath(path, {"/Audio/", "x.wav"});
    EXPECT_TRUE(path.isFile());

    FPath noName(nullptr, "/", FPath::kFolder);
    noName.descend("x", FPath::kFile);
    pathExpectPath(noName, {"/", "x"}); // no empty component

    FPath unclosed("b", "/a", FPath::kFolder);
    unclosed.descend("c", FPath::kFile);
    pathExpectPath(unclosed, {"/a/b/", "c"});

    FPath deep("x.wav", "/a/Audio/Sub/", FPath::kFile);
    deep.ascend();
    pathExpectPath(deep, {"/a/Audio/", "Sub"});
    EXPECT_TRUE(deep.isFolder());
    deep.ascend();
    deep.ascend();
    pathExpectPath(deep, {"/", "a"});
    deep.ascend();
    pathExpectPath(deep, {"/", ""});
    EXPECT_TRUE(deep.isRoot());

    FPath root(nullptr, "/", FPath::kFile);
    root.ascend();
    pathExpectPath(root, {"/", ""});
    EXPECT_TRUE(root.isFolder()); // the kind changes even at the root

    FPath relative("x", "Audio/", FPath::kFile);
    relative.ascend();
    pathExpectPath(relative, {"", "Audio"});
}

TEST(FPath, FoldersRootsAndAbsolutePaths)
{
    FPath path;
    path.setFolder("/a/Audio");
    EXPECT_STREQ(path.folder().getText(), "/a/Audio/");
    path.setFolder("");
    EXPECT_STREQ(path.folder().getText(), "");
    EXPECT_TRUE(path.isAbsolute()); // an empty folder counts as absolute for a plain path
    path.setFolder("rel");
    EXPECT_FALSE(path.isAbsolute());

    EXPECT_TRUE(path.isRootString("/"));
    EXPECT_FALSE(path.isRootString(""));
    EXPECT_FALSE(path.isRootString("//"));
    EXPECT_FALSE(path.isRootString(nullptr));

    CmCString folderText;
    EXPECT_TRUE(path.getFolder(folderText));
    EXPECT_STREQ(folderText.getText(), "rel/");
}

TEST(FPath, ContainsOnlyWholeComponents)
{
    const FPath audio("Audio", "/a/", FPath::kFolder);
    struct Case {
        const char* folder;
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {"/a/Audio/", "x.wav", true},
        {"/a/Audio/Sub/", "x.wav", true},
        {"/a/Audio2/", "x.wav", false}, // a longer sibling name is not inside
        {"/a/", "Audio2", false},
        {"/a/", "Audio", true}, // the folder itself
        {"/a/", "Aud", false},
        {"/b/Audio/", "x.wav", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FPath(c.name, c.folder, FPath::kFile).isInside(audio), c.inside) << c.folder << c.name;

    const FPath root(nullptr, "/", FPath::kFolder);
    EXPECT_TRUE(FPath("x", "/a/", FPath::kFile).isInside(root));
    const FPath asFile("Audio", "/a/", FPath::kFile);
    EXPECT_FALSE(FPath("x.wav", "/a/Audio/", FPath::kFile).isInside(asFile));
    const FPath empty(nullptr, static_cast<const char*>(nullptr), FPath::kFolder);
    EXPECT_FALSE(FPath("x.wav", "/a/", FPath::kFile).isInside(empty));
}

TEST(FPath, EqualityIgnoresKindAndTypeAndPlainPathsAreNotStored)
{
    FPath file("Audio", "/a/", FPath::kFile);
    FPath folder("Audio", "/a/", FPath::kFolder);
    folder.setFileType(FFileType(nullptr, nullptr, "wav"));
    EXPECT_TRUE(file.isEqual(&folder));
    const FPath otherCase("audio", "/a/", FPath::kFile);
    EXPECT_FALSE(file.isEqual(&otherCase));
    FShared other;
    EXPECT_FALSE(file.isEqual(&other));

    EXPECT_FALSE(file.makeUnique());
    FMemoryStream stream;
    FObjectArchive archive(&stream, true);
    EXPECT_FALSE(file.writeTo(archive));
    EXPECT_FALSE(file.readFrom(archive));
    file.addExtension(true);
    EXPECT_STREQ(file.getName().getText(), "Audio");
}

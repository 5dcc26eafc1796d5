// The native file system's streams and error reporting: creating in missing folders, replacing a file
// only when the new one is complete, write-protected files, what cannot be opened, and the codes and
// texts of errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/base/cmstring.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/fref.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fscopedstream.h"
#include "nativefsfixture.h"

namespace {

void writeText(FStream* stream, const char* text)
{
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    ASSERT_EQ(stream->write(text, length), length);
}

} // namespace

using FNFileSystemStreams = NativeFsTest;

TEST_F(FNFileSystemStreams, CreatesInMissingFoldersAndReadsBack)
{
    int32_t error = 1;
    FStream* out = fs->createStream(file("a/b/c/song.xml"), 3, &error);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(out->isKindOf("FFileStream"));
    EXPECT_STREQ(out->getFileType().getExtension().getText(), "xml");
    writeText(out, "hello");
    EXPECT_EQ(fs->getStreamSize(out), 5);
    EXPECT_TRUE(fs->closeStream(out, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(read("a/b/c/song.xml"), "hello");

    FStream* in = fs->openStream(file("a/b/c/song.xml"), 5, &error);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->getFileType().getExtension().isEmpty());
    char buffer[16] = {};
    EXPECT_EQ(in->read(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_TRUE(fs->closeStream(in));
}

TEST_F(FNFileSystemStreams, ReplacesOnlyWhenTheNewFileIsComplete)
{
    write("doc.txt", "old contents");
    ::chmod(at("doc.txt").c_str(), 0640);
    FStream* out = fs->createStream(file("doc.txt"), 2);
    ASSERT_NE(out, nullptr);
    writeText(out, "new");
    // Until the stream is closed the old file stays as it was.
    EXPECT_EQ(read("doc.txt"), "old contents");
    EXPECT_TRUE(fs->closeStream(out));
    EXPECT_EQ(read("doc.txt"), "new");
    struct stat info;
    ASSERT_EQ(::stat(at("doc.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(names(""), std::set<std::string>{"doc.txt"});

    // A write that ends with an exception leaves the old file and no temporary one.
    try {
        FScopedStream scoped(fs->createStream(file("doc.txt"), 2));
        writeText(scoped.get(), "half");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read("doc.txt"), "new");
    EXPECT_EQ(names(""), std::set<std::string>{"doc.txt"});
    {
        FScopedStream scoped(fs->createStream(file("doc.txt"), 2));
        writeText(scoped.get(), "whole");
    }
    EXPECT_EQ(read("doc.txt"), "whole");
}

TEST_F(FNFileSystemStreams, WriteProtectedFiles)
{
    write("locked.txt", "keep");
    ::chmod(at("locked.txt").c_str(), 0444);
    int32_t error = 0;
    CmString text;
    EXPECT_EQ(fs->createStream(file("locked.txt"), 2, &error, &text), nullptr);
    EXPECT_EQ(error, FNFileSystem::kErrorAccess);
    EXPECT_STREQ(text.getText(), "This operation is not allowed.");
    EXPECT_EQ(read("locked.txt"), "keep");

    // With flag 16 the protection is cleared and the file replaced.
    FStream* out = fs->createStream(file("locked.txt"), 2 | 16, &error);
    ASSERT_NE(out, nullptr);
    writeText(out, "changed");
    EXPECT_TRUE(fs->closeStream(out));
    EXPECT_EQ(read("locked.txt"), "changed");
    EXPECT_TRUE(fs->isWritable(file("locked.txt")));
}

TEST_F(FNFileSystemStreams, RefusesWhatCannotBeOpened)
{
    write("sub/x", "x");
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FNPath* path;
        int32_t code;
    } cases[] = {
        {"missing", file("missing.txt"), FNFileSystem::kErrorNotFound},
        {"folder", file("sub"), FNFileSystem::kErrorOther},
        {"pipe", file("pipe"), FNFileSystem::kErrorAccess},
        {"below a file", file("sub/x/y"), FNFileSystem::kErrorNotFound},
        {"null", nullptr, FNFileSystem::kErrorNotFound},
    };
    for (const Case& c : cases) {
        int32_t error = 0;
        EXPECT_EQ(fs->openStream(c.path, 5, &error), nullptr) << c.name;
        EXPECT_EQ(error, c.code) << c.name;
    }
    // A path of another kind is refused too.
    FRef<FPath> plain = FRef<FPath>::adopt(new FPath("/tmp/x", FPath::kFile));
    EXPECT_EQ(fs->openStream(plain.get(), 5), nullptr);
    EXPECT_EQ(fs->createStream(plain.get(), 2), nullptr);

    // A name longer than the system takes.
    int32_t error = 0;
    CmString text;
    EXPECT_EQ(fs->createStream(file(std::string(300, 'n')), 2, &error, &text), nullptr);
    EXPECT_EQ(error, FNFileSystem::kErrorBadName);
    EXPECT_STREQ(text.getText(), "This name is too long.");
    // A file where a folder should be made.
    EXPECT_EQ(fs->createStream(file("sub/x/inner.txt"), 2, &error), nullptr);
    EXPECT_NE(error, 0);
}

TEST_F(FNFileSystemStreams, CloseReportsErrorsAndLeavesForeignStreams)
{
    FStream* out = fs->createStream(file("e.txt"), 2);
    ASSERT_NE(out, nullptr);
    // A read on a write-only stream fails and is kept as the stream's first error.
    char c;
    EXPECT_EQ(out->read(&c, 1), 0);
    int32_t error = 0;
    CmString text;
    EXPECT_FALSE(fs->closeStream(out, &error, &text));
    EXPECT_EQ(error, FNFileSystem::kErrorOther);
    EXPECT_EQ(std::string(text.getText()).rfind("An unexpected error occurred. The system's description is: ", 0), 0u);
    EXPECT_GT(text.getString().getLength(), 60);

    FRef<FStream> memory = FRef<FStream>::adopt(static_cast<FStream*>(FClassRegistry::get()->createObject("FMemoryStream")));
    ASSERT_TRUE(memory);
    EXPECT_FALSE(fs->closeStream(memory.get()));
    EXPECT_EQ(fs->getStreamSize(memory.get()), 0);
    EXPECT_FALSE(fs->closeStream(nullptr));
}

TEST_F(FNFileSystemStreams, SizesBeyondFourGigabytes)
{
    const int64_t size = 5LL * 1024 * 1024 * 1024;
    FStream* out = fs->createStream(file("big.raw"), 2);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(static_cast<FFileStream*>(out)->setLength(size)); // sparse: takes no space
    EXPECT_EQ(fs->getStreamSize(out), size);
    EXPECT_TRUE(fs->closeStream(out));
    EXPECT_EQ(fs->getFileSize(file("big.raw")), size);
    CmCString text;
    EXPECT_TRUE(fs->formatSize(file("big.raw"), text, 0));
    EXPECT_STREQ(text.getText(), "5.000 GB");
}

TEST(FNFileSystemErrors, CodesAndTexts)
{
    struct Case {
        int error;
        int32_t code;
    } cases[] = {{0, 0},         {EIO, -2001},    {ENOENT, -2002}, {ENAMETOOLONG, -2003}, {ENOSPC, -2004},
                 {EROFS, -2005}, {EACCES, -2006}, {EPERM, -2006},  {EBUSY, -2000}};
    for (const Case& c : cases)
        EXPECT_EQ(FNFileSystem::mapError(c.error), c.code) << c.error;

    CmCString text;
    FNFileSystem::formatError(0, &text);
    EXPECT_STREQ(text.getText(), "No error occurred.");
    FNFileSystem::formatError(EBUSY, &text);
    EXPECT_EQ(std::string(text.getText()),
              std::string("An unexpected error occurred. The system's description is: ") + std::strerror(EBUSY));
    FNFileSystem::formatError(EBUSY, nullptr);

    FNFileSystem::getErrorText(-2001, EIO, text);
    EXPECT_STREQ(text.getText(), "A reading/writing error occurred. This disk is not working normaly.");
    FNFileSystem::getErrorText(-2004, ENOSPC, text);
    EXPECT_STREQ(text.getText(), "This disk is full.");
    FNFileSystem::getErrorText(-2005, EROFS, text);
    EXPECT_STREQ(text.getText(), "This disk is read only.");
    FNFileSystem::getErrorText(-2002, ENOENT, text);
    EXPECT_STREQ(text.getText(), "The file/folder could not be found at this location.");
}

TEST(FNFileSystemGlobal, OneGlobalThatOthersDoNotReplace)
{
    ASSERT_NE(gNativeFileSystem, nullptr);
    FNFileSystem* global = gNativeFileSystem;
    {
        FRef<CmObject> made = FRef<CmObject>::adopt(FClassRegistry::get()->createObject("FNFileSystem"));
        ASSERT_TRUE(made);
        FRef<CmObject> copy = FRef<CmObject>::adopt(global->clone());
        EXPECT_TRUE(copy->isKindOf("FNFileSystem"));
    }
    EXPECT_EQ(gNativeFileSystem, global);
    EXPECT_TRUE(global->refresh());
}

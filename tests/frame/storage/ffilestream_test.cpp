// File streams: reading, writing and seeking a real file, the error codes of real failures, lines,
// and replacing a file only when the new one is complete.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fbufferedstream.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnpath.h"

namespace fs = std::filesystem;

namespace {

std::string folder()
{
    const fs::path path = fs::path(std::getenv("OXBEAM_HOME")) / "files";
    fs::create_directories(path);
    return path.string();
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lowers the process's file size limit for its scope, so writes past it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

class SavedValue : public FShared {
    OX_CLASS(SavedValue, FShared)
public:
    bool writeTo(FArchive& archive) override
    {
        return archive.stream->writeBytes(text.data(), static_cast<int32_t>(text.size()));
    }
    std::string text;
};

} // namespace

OX_REGISTER_CLASS(SavedValue, 0)

TEST(FFileStream, ReadWriteSeek)
{
    const std::string path = folder() + "/data.bin";
    FFileStream stream(FFileStream::kRead | FFileStream::kWrite);
    ASSERT_TRUE(stream.create(path.c_str()));
    EXPECT_TRUE(stream.writeLong(0x01020304));
    EXPECT_EQ(stream.write("hello", 5), 5);
    EXPECT_EQ(stream.getFileSize(), 9);
    EXPECT_TRUE(stream.isAtEnd());
    EXPECT_EQ(stream.seek(-5, FSeekMode::kEnd), 4);
    char buffer[8] = {};
    EXPECT_EQ(stream.read(buffer, 8), 5);
    EXPECT_STREQ(buffer, "hello");
    stream.rewind();
    int32_t value = 0;
    EXPECT_TRUE(stream.readLong(&value));
    EXPECT_EQ(value, 0x01020304);
    EXPECT_TRUE(stream.setLength(6));
    EXPECT_EQ(stream.getFileSize(), 6);
    EXPECT_EQ(stream.getPosition(), 4);
    // Positions past 4 GB are plain 64-bit numbers.
    EXPECT_EQ(stream.seek(int64_t(5) << 30, FSeekMode::kSet), int64_t(5) << 30);
    EXPECT_EQ(stream.seek(-1, FSeekMode::kSet), -1);
    EXPECT_EQ(stream.getErrorCode(), FFileStream::kErrorOther);
    EXPECT_TRUE(stream.hasError());
    stream.clearError();
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(stream.read(buffer, 1), 0);
}

TEST(FFileStream, ErrorCodes)
{
    struct Case {
        int error;
        int32_t code;
    } cases[] = {
        {0, 0},          {ENOENT, -2002}, {ENAMETOOLONG, -2003}, {ENOSPC, -2004},
        {EROFS, -2005},  {EACCES, -2006}, {EPERM, -2006},        {EIO, -2001},
        {EISDIR, -2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FFileStream::translateError(c.error), c.code) << c.error;

    FFileStream missing(FFileStream::kRead);
    EXPECT_FALSE(missing.open((folder() + "/no such file").c_str()));
    EXPECT_EQ(missing.getErrorCode(), FFileStream::kErrorNotFound);
    CmCString text;
    missing.getErrorText(text);
    EXPECT_FALSE(text.isEmpty());

    FFileStream longName(FFileStream::kWrite);
    EXPECT_FALSE(longName.create((folder() + "/" + std::string(300, 'n')).c_str()));
    EXPECT_EQ(longName.getErrorCode(), FFileStream::kErrorBadName);

    // A full device: the write comes up short and the first error stays.
    FFileStream full(FFileStream::kWrite);
    ASSERT_TRUE(full.open("/dev/full"));
    EXPECT_EQ(full.write("abc", 3), 0);
    EXPECT_EQ(full.getErrorCode(), FFileStream::kErrorDiskFull);
    full.setError(EIO);
    EXPECT_EQ(full.getErrorCode(), FFileStream::kErrorDiskFull);
    EXPECT_FALSE(full.close());

    // Missing folders are made when asked.
    FFileStream deep(FFileStream::kWrite | FFileStream::kCreateFolders);
    EXPECT_TRUE(deep.create((folder() + "/a/b/c.txt").c_str()));
}

TEST(FFileStream, ReadLineSkipsEmptyLines)
{
    const std::string path = folder() + "/lines.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "\r\nfirst line\r\nsecond\n" << std::string(20, 'x');
    }
    FFileStream stream(FFileStream::kRead);
    ASSERT_TRUE(stream.open(path.c_str()));
    char line[12];
    EXPECT_EQ(stream.readLine(line, sizeof line), 10);
    EXPECT_STREQ(line, "first line");
    EXPECT_EQ(stream.readLine(line, sizeof line), 6);
    EXPECT_STREQ(line, "second");
    // A line longer than the buffer is cut; nothing of it is lost.
    EXPECT_EQ(stream.readLine(line, sizeof line), 11);
    EXPECT_EQ(stream.readLine(line, sizeof line), 9);
    EXPECT_EQ(stream.readLine(line, sizeof line), 0);
}

TEST(FFileStream, ReplacesOnlyWhenComplete)
{
    const std::string path = folder() + "/project.bin";
    {
        std::ofstream out(path, std::ios::binary);
        out << "old project";
    }
    FFileStream stream(FFileStream::kWrite);
    ASSERT_TRUE(stream.createReplacing(path.c_str()));
    EXPECT_EQ(stream.write("new", 3), 3);
    EXPECT_EQ(contents(path), "old project"); // untouched while the new one is written
    EXPECT_TRUE(stream.commit());
    EXPECT_EQ(contents(path), "new");
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().rfind("project.bin.", 0), std::string::npos);

    // An abandoned write leaves the old file and no temporary file.
    const auto before = std::distance(fs::directory_iterator(folder()), fs::directory_iterator());
    {
        FFileStream abandoned(FFileStream::kWrite);
        ASSERT_TRUE(abandoned.createReplacing(path.c_str()));
        abandoned.write("partial", 7);
    }
    EXPECT_EQ(contents(path), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), before);
}

TEST(FFileStream, FullDiskNeverLeavesATruncatedProject)
{
    const std::string path = folder() + "/saved.prj";
    {
        std::ofstream out(path, std::ios::binary);
        out << "the last good save";
    }
    SavedValue value;
    value.text.assign(5000, 'v');
    bool saved = true;
    {
        FileSizeLimit limit(2000);
        FFileStream file(FFileStream::kRead | FFileStream::kWrite);
        ASSERT_TRUE(file.createReplacing(path.c_str()));
        file.swapBytes = 1;
        FBufferedStream buffered(&file, 1024, true);
        FChunkArchive archive(&buffered);
        archive.addRoot("Arrangement1", &value);
        saved = archive.write(FChunkArchive::kProjectForm);
        EXPECT_FALSE(saved); // the failure came when the buffer was passed on to the file
        saved = file.commit() && saved;
        EXPECT_EQ(file.getErrorCode(), FFileStream::kErrorOther); // EFBIG
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(contents(path), "the last good save");
}

TEST(FFileStream, OpensByNativePath)
{
    const std::string text = folder() + "/by path.txt";
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(text.c_str(), FPath::kFile));
    {
        FFileStream stream(FFileStream::kWrite);
        ASSERT_TRUE(stream.create(path.get()));
        EXPECT_EQ(stream.getPath(), path.get());
        EXPECT_EQ(path->getRetainCount(), 2);
        EXPECT_STREQ(stream.getNativePath(), text.c_str());
        EXPECT_EQ(stream.write("abc", 3), 3);
        EXPECT_TRUE(stream.close());
    }
    EXPECT_EQ(path->getRetainCount(), 1);
    FFileStream reader(FFileStream::kRead);
    ASSERT_TRUE(reader.open(path.get()));
    EXPECT_EQ(reader.getFileSize(), 3);
    FFileStream none(FFileStream::kRead);
    EXPECT_FALSE(none.open(static_cast<FNPath*>(nullptr)));
    EXPECT_EQ(none.getErrorCode(), FFileStream::kErrorNotFound);
}

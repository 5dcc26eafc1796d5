// The resource archive: its file layout, compressed entries (checked with Python's zlib), window
// streams, cache copies, compaction (also when killed midway) and crafted archives.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/ffilearchivenode.h"
#include "frame/storage/ffileiterator.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fresourceentry.h"
#include "frame/storage/fstreamproxy.h"
#include "frame/storage/pzlibcompressor.h"
#include "nativefsfixture.h"
#include "support/missingtool.h"

namespace {

std::string resourceArchiveLe32(int32_t value)
{
    std::string out(4, 0);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

int32_t at32(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::string record(int32_t flags, int32_t offset, int32_t size, const std::string& name)
{
    return resourceArchiveLe32(flags) + resourceArchiveLe32(offset) + resourceArchiveLe32(size) + name + std::string(1, '\0');
}

// An archive without engine made of the data and directory records given.
std::string craft(const std::string& data, const std::vector<std::string>& records, const char* tag = "QRFF")
{
    std::string directory;
    for (const std::string& r : records)
        directory += r;
    return std::string(FResourceArchive::kHeader) + data + directory + resourceArchiveLe32(static_cast<int32_t>(directory.size())) +
           resourceArchiveLe32(static_cast<int32_t>(records.size())) + resourceArchiveLe32(16) + tag;
}

std::string resourceArchivePattern(size_t size)
{
    std::string data(size, 0);
    for (size_t i = 0; i < size; ++i)
        data[i] = "resource archive "[i % 17];
    return data;
}

class FResourceArchiveTest : public NativeFsTest {
protected:
    void SetUp() override
    {
        NativeFsTest::SetUp();
        ASSERT_TRUE(PZlibCompressor::registerComponent());
        FResourceArchive::registerFormat();
    }

    // An archive object on a file below the test's folder (released by the holder).
    FRef<FResourceArchive> archiveAt(const std::string& relative)
    {
        return FRef<FResourceArchive>::adopt(new FResourceArchive(file(relative)));
    }

    std::string readEntry(FResourceArchive* archive, const char* path)
    {
        FPath entry(path, FPath::kFile);
        FStream* stream = archive->openStream(&entry, FFileSystem::kRead);
        if (!stream)
            return "<none>";
        std::string out;
        char buffer[4096];
        int32_t got;
        while ((got = stream->read(buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(got));
        archive->closeStream(stream);
        return out;
    }

    void writeEntry(FResourceArchive* archive, const char* path, const std::string& content)
    {
        FPath entry(path, FPath::kFile);
        FStream* stream = archive->createStream(&entry, FFileSystem::kWrite);
        ASSERT_NE(stream, nullptr);
        stream->write(content.data(), static_cast<int32_t>(content.size()));
        ASSERT_TRUE(archive->closeStream(stream));
    }

    bool build(const std::string& folderName, const std::string& archiveName, int32_t flags)
    {
        auto archive = archiveAt(archiveName);
        return archive->createFromFolder(folder(folderName), flags, nullptr) && archive->close();
    }
};

} // namespace

TEST_F(FResourceArchiveTest, LayoutOfSmallArchives)
{
    std::filesystem::create_directories(at("empty"));
    ASSERT_TRUE(build("empty", "e1.qrf", FResourceArchive::kRecursive));
    EXPECT_EQ(read("e1.qrf").size(), 41u);
    ASSERT_TRUE(build("empty", "e2.qrf", FResourceArchive::kRecursive | FResourceArchive::kCompress));
    const std::string withEngine = read("e2.qrf");
    ASSERT_EQ(withEngine.size(), 73u);
    EXPECT_EQ(withEngine.substr(25, 32), "443752F15680439CAC5CB48A13A8D6DE");
    EXPECT_EQ(withEngine.substr(69), "QRF2");

    write("one/a.txt", "abc");
    write("one/empty.txt", "");
    ASSERT_TRUE(build("one", "one.qrf", 0));
    EXPECT_EQ(read("one.qrf"), craft("abc", {record(2, 25, 3, "a.txt")}));

    write("nest/sub/x", "x");
    std::filesystem::create_directories(at("nest/hollow"));
    ASSERT_TRUE(build("nest", "nest.qrf", FResourceArchive::kRecursive));
    const std::string nest = read("nest.qrf");
    EXPECT_EQ(at32(nest, nest.size() - 12), 5); // two folders, a file and two markers
    auto archive = archiveAt("nest.qrf");
    ASSERT_TRUE(archive->open());
    EXPECT_EQ(readEntry(archive.get(), "/SUB/X"), "x"); // names match without regard to case
    FPath hollow("/hollow", FPath::kFolder);
    EXPECT_TRUE(archive->exists(&hollow));
}

TEST_F(FResourceArchiveTest, CompressedEntriesReadBackAndInflateWithPython)
{
    std::string noise(20000, 0);
    uint32_t state = 7;
    for (char& c : noise)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"text.txt", resourceArchivePattern(100000)}, {"small.txt", resourceArchivePattern(300)}, {"sub/deep.txt", resourceArchivePattern(70000) + noise}};
    for (const auto& [name, content] : files)
        write("src/" + name, content);
    write("src/noise.bin", noise);
    ASSERT_TRUE(build("src", "packed.qrf", FResourceArchive::kCompress | FResourceArchive::kRecursive));

    auto archive = archiveAt("packed.qrf");
    ASSERT_TRUE(archive->open());
    EXPECT_EQ(readEntry(archive.get(), "/noise.bin"), noise);
    FPath noisePath("/noise.bin", FPath::kFile);
    EXPECT_EQ(static_cast<FResourceEntry*>(archive->findNode(&noisePath))->flags, FResourceEntry::kFile); // stored
    std::string arguments;
    std::vector<uLong> expected;
    for (const auto& [name, content] : files) {
        const std::string path = "/" + name;
        EXPECT_EQ(readEntry(archive.get(), path.c_str()), content) << name;
        FPath entryPath(path.c_str(), FPath::kFile);
        auto* entry = static_cast<FResourceEntry*>(archive->findNode(&entryPath));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->flags, FResourceEntry::kFile | FResourceEntry::kCompressed) << name;
        FStream* stream = archive->openStream(&entryPath, FFileSystem::kRead);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(archive->getStreamSize(stream), static_cast<int64_t>(content.size()));
        archive->closeStream(stream);
        arguments += " " + std::to_string(entry->offset) + " " + std::to_string(entry->storedSize);
        expected.push_back(crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    }

    if (::access("/usr/bin/python3", X_OK) != 0)
        SKIP_FOR_MISSING_TOOL() << "python3 is not available";
    // Each entry's stored bytes, cut out at its offset, are one whole zlib stream.
    const std::string script = "import sys,zlib; d=open(sys.argv[1],\"rb\").read(); a=[int(x) for x in sys.argv[2:]]; "
                               "[print(zlib.crc32(zlib.decompress(d[o:o+n]))) for o,n in zip(a[::2],a[1::2])]";
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + at("packed.qrf") + "'" + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uLong> inflated;
    char line[64];
    while (std::fgets(line, sizeof line, pipe))
        inflated.push_back(std::stoul(line));
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(inflated, expected);
}

TEST_F(FResourceArchiveTest, WindowStreamsShareTheArchiveStream)
{
    write("w/a", "0123456789");
    write("w/b", "abcdefghij");
    ASSERT_TRUE(build("w", "w.qrf", 0));
    auto archive = archiveAt("w.qrf");
    ASSERT_TRUE(archive->open());
    FPath a("/a", FPath::kFile);
    FPath b("/b", FPath::kFile);
    FStream* first = archive->openStream(&a, FFileSystem::kRead);
    FStream* second = archive->openStream(&b, FFileSystem::kRead);
    ASSERT_TRUE(first && second);
    char x[4] = {};
    char y[4] = {};
    ASSERT_EQ(first->read(x, 3), 3);
    ASSERT_EQ(second->read(y, 3), 3);
    ASSERT_EQ(first->read(x + 3, 1), 1);
    EXPECT_EQ(std::string(x, 4), "0123");
    EXPECT_EQ(std::string(y, 3), "abc");
    EXPECT_EQ(first->seek(-10, FSeekMode::kSet), 0);
    EXPECT_EQ(first->seek(10, FSeekMode::kEnd), 10);
    EXPECT_EQ(first->seek(0, FSeekMode::kEnd), 10);
    EXPECT_EQ(first->read(x, 4), 0);
    EXPECT_EQ(archive->getStreamSize(second), 10);
    EXPECT_TRUE(archive->closeStream(first));
    EXPECT_TRUE(archive->closeStream(second));
}

TEST_F(FResourceArchiveTest, RewrittenAndDeletedEntriesShowTheirCurrentState)
{
    write("c/doc.txt", resourceArchivePattern(30000));
    write("c/gone.txt", resourceArchivePattern(20000));
    write("c/keep.txt", "keep");
    ASSERT_TRUE(build("c", "c.qrf", FResourceArchive::kCompress));
    auto archive = archiveAt("c.qrf");
    ASSERT_TRUE(archive->open());
    writeEntry(archive.get(), "/doc.txt", "rewritten");
    EXPECT_EQ(readEntry(archive.get(), "/doc.txt"), "rewritten");
    FPath doc("/doc.txt", FPath::kFile);
    EXPECT_EQ(archive->getFileSize(&doc), 9);

    FPath gone("/gone.txt", FPath::kFile);
    ASSERT_TRUE(archive->deleteFile(&gone));
    EXPECT_FALSE(archive->exists(&gone));
    EXPECT_EQ(archive->openStream(&gone, FFileSystem::kRead), nullptr);
    FPath root("/", FPath::kFolder);
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(archive->createIterator(&root));
    int32_t listed = 0;
    while (iterator->next())
        ++listed;
    EXPECT_EQ(listed, 3); // deleted entries are still listed

    writeEntry(archive.get(), "/new/inner.txt", "fresh");
    EXPECT_EQ(readEntry(archive.get(), "/new/inner.txt"), "fresh");
    // Entry paths never reach outside the cache folder.
    FPath escape("/../../escape.txt", FPath::kFile);
    EXPECT_EQ(archive->createStream(&escape, FFileSystem::kWrite), nullptr);
    EXPECT_FALSE(archive->rename(&doc, "../x"));
}

TEST_F(FResourceArchiveTest, CompactionKeepsCurrentEntriesAndDropsDeletedOnes)
{
    write("k/a.txt", resourceArchivePattern(40000));
    write("k/b.txt", resourceArchivePattern(50000));
    write("k/c.txt", "ccc");
    ASSERT_TRUE(build("k", "k.qrf", FResourceArchive::kCompress));
    const size_t before = read("k.qrf").size();
    auto archive = archiveAt("k.qrf");
    ASSERT_TRUE(archive->open());
    FPath b("/b.txt", FPath::kFile);
    ASSERT_TRUE(archive->deleteFile(&b));
    writeEntry(archive.get(), "/c.txt", "changed");
    ASSERT_TRUE(archive->compact(FResourceArchive::kCompress, nullptr, nullptr));
    EXPECT_LT(read("k.qrf").size(), before);
    EXPECT_FALSE(archive->exists(&b));
    EXPECT_EQ(readEntry(archive.get(), "/a.txt"), resourceArchivePattern(40000));
    EXPECT_EQ(readEntry(archive.get(), "/c.txt"), "changed");

    auto reread = archiveAt("k.qrf");
    ASSERT_TRUE(reread->open());
    FPath root("/", FPath::kFolder);
    EXPECT_EQ(reread->countEntries(&root, true, true), 2);
}

TEST_F(FResourceArchiveTest, ArchiveSurvivesAKilledCompaction)
{
    for (int i = 0; i < 6; ++i)
        write("big/f" + std::to_string(i), resourceArchivePattern(400000 + 1000 * i));
    ASSERT_TRUE(build("big", "big.qrf", 0));
    const std::string original = read("big.qrf");
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FResourceArchive* archive = new FResourceArchive(file("big.qrf"));
            for (;;) {
                archive->open();
                archive->compact(round % 2 ? FResourceArchive::kCompress : 0, nullptr, nullptr);
            }
        }
        ::usleep(static_cast<useconds_t>(20000 + 30000 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        auto archive = archiveAt("big.qrf");
        ASSERT_TRUE(archive->open()) << round;
        EXPECT_EQ(readEntry(archive.get(), "/f3"), resourceArchivePattern(403000)) << round;
    }
}

TEST_F(FResourceArchiveTest, CraftedArchivesAreRefused)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    const std::string data = "abc";
    const Case cases[] = {
        {"plain", craft(data, {record(2, 25, 3, "a")}), true},
        {"QRF2 tag with a short trailer", craft(data, {record(2, 25, 3, "a")}, "QRF2"), true},
        {"other tag", craft(data, {record(2, 25, 3, "a")}, "ABCD"), false},
        {"bad header", "Quillmark Resource Filx\r\n" + craft(data, {}).substr(25), false},
        {"data beyond the directory", craft(data, {record(2, 25, 400, "a")}), false},
        {"data before the header ends", craft(data, {record(2, 3, 3, "a")}), false},
        {"negative size", craft(data, {record(2, 25, -1, "a")}), false},
        {"name without end", craft(data, {record(2, 25, 3, std::string(300, 'n'))}), false},
        {"count beyond the directory",
         std::string(FResourceArchive::kHeader) + data + record(2, 25, 3, "a") + resourceArchiveLe32(15) + resourceArchiveLe32(1000000) + resourceArchiveLe32(16) + "QRFF",
         false},
        {"unknown engine",
         std::string(FResourceArchive::kHeader) + "00000000000000000000000000000001" + resourceArchiveLe32(0) + resourceArchiveLe32(0) + resourceArchiveLe32(48) + "QRF2",
         false},
    };
    for (const Case& c : cases) {
        write("crafted.qrf", c.bytes);
        auto archive = archiveAt("crafted.qrf");
        EXPECT_EQ(archive->open(), c.opens) << c.what;
    }

    // Names that would lead out of the destination are refused, and nothing is written outside it.
    const std::vector<std::string> escaping = {"..", "../evil", "/evil", "sub/../../evil", "."};
    for (const std::string& name : escaping) {
        write("escape.qrf", craft("evil", {record(1, 0, 0, "dir"), record(2, 25, 4, name), record(1, 0, 0, "..")}));
        auto archive = archiveAt("escape.qrf");
        ASSERT_TRUE(archive->open()) << name;
        std::filesystem::remove_all(at("out"));
        std::filesystem::create_directories(at("out"));
        EXPECT_FALSE(archive->extractAll(folder("out"), nullptr)) << name;
        EXPECT_FALSE(there("evil")) << name;
        EXPECT_FALSE(there("out/evil")) << name;
    }
    // A folder made a link in the destination is not followed.
    write("linked.qrf", craft("evil", {record(1, 0, 0, "dir"), record(2, 25, 4, "evil"), record(1, 0, 0, "..")}));
    std::filesystem::remove_all(at("out"));
    std::filesystem::create_directories(at("out"));
    std::filesystem::create_directories(at("elsewhere"));
    std::filesystem::create_directory_symlink(at("elsewhere"), at("out/dir"));
    auto linked = archiveAt("linked.qrf");
    ASSERT_TRUE(linked->open());
    EXPECT_FALSE(linked->extractAll(folder("out"), nullptr));
    EXPECT_FALSE(there("elsewhere/evil"));
    std::filesystem::remove(at("out/dir"));
    EXPECT_TRUE(linked->extractAll(folder("out"), nullptr));
    EXPECT_EQ(read("out/dir/evil"), "evil");
}

TEST_F(FResourceArchiveTest, FilesBeginningWithTheHeaderLineHaveTheArchiveType)
{
    write("skin.dat", craft("", {}));
    EXPECT_TRUE(file("skin.dat")->getFileType().isEqual(FResourceArchive::getFileType()));
    write("other.dat", "not an archive at all, but long enough");
    EXPECT_FALSE(file("other.dat")->getFileType().isEqual(FResourceArchive::getFileType()));
}

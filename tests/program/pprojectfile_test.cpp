// Project files: a new project saved and read back byte for byte, its chunks as an independent reader
// lists them, the format check, backups and their rotation, saves that cannot replace the old file,
// and a saving process killed at random moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/pdevice.h"
#include "devices/pdrummappool.h"
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "project/pappversion.h"
#include "project/pprojectfile.h"
#include "support/missingtool.h"

namespace fs = std::filesystem;

namespace {

// A device whose state is two numbers.
class TwoNumbers : public PDevice {
public:
    TwoNumbers(const char* name, int32_t first, int32_t second) : PDevice(name), first_(first), second_(second) {}
    bool writeTo(FArchive& archive) override
    {
        return archive.stream->writeInt32(first_) && archive.stream->writeInt32(second_);
    }

private:
    int32_t first_, second_;
};

std::string runPython(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    if (::pclose(pipe) != 0)
        output += "(failed)";
    return output;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        MProject::setInstance(project_);
        char pattern[] = "/tmp/oxbeam-projectfile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
        MProject::setInstance(nullptr);
        project_->release();
    }
    FRef<PArrangement> newProject(const char* author = "")
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        document->author = author;
        return document;
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }

    MProject* project_ = new MProject;
    fs::path folder_;
};

TEST_F(ProjectFiles, SavedProjectReopensAndSavesTheSameBytes)
{
    FRef<PArrangement> document = newProject("Ann");
    document->getSetup()->sampleRate = 48000.0f;
    const std::string file = path("Song.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    EXPECT_FALSE(document->needsSaving());

    projectfile::ReadResult read = projectfile::read(file.c_str());
    ASSERT_EQ(read.status, projectfile::ReadResult::kOpened);
    EXPECT_EQ(std::string(read.document->author.getText()), "Ann");
    EXPECT_EQ(read.document->getSetup()->sampleRate, 48000.0f);
    EXPECT_EQ(read.document->getRoot()->getSampleRate(), 48000.0f);

    const std::string again = path("Again.opr");
    ASSERT_EQ(projectfile::save(*read.document, again.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    EXPECT_EQ(readBytes(again), readBytes(file));
    // Only the saved file remains: no temporary is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// A short struct-based reader, independent of ours: the form type and each root's name and the size
// of its "ARCH" chunk.
TEST_F(ProjectFiles, IndependentReaderSeesTheRootsOurReaderSees)
{
    if (std::system("python3 -c 'import struct' 2>/dev/null") != 0)
        SKIP_FOR_MISSING_TOOL();
    FRef<PArrangement> document = newProject();
    const std::string file = path("Song.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    const std::string script = path("chunks.py");
    std::ofstream(script) << R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[0:4] == b'RIFF', data[0:4]
print(data[8:12].decode())
pos, name = 12, None
while pos + 8 <= len(data):
    cid, size = struct.unpack('>4sI', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + size]
    if cid == b'ROOT':
        n = struct.unpack('>I', body[0:4])[0]
        name = body[4:4 + n].decode()
    elif cid == b'ARCH':
        print(name, size)
    pos += 8 + size
)";
    FILE* pipe = ::popen(("python3 " + script + " " + file).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listed;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        listed += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << listed;

    FMemoryStream stream;
    stream.swapBytes = 1;
    const std::string bytes = readBytes(file);
    ASSERT_EQ(stream.write(bytes.data(), int32_t(bytes.size())), int32_t(bytes.size()));
    stream.rewind();
    FChunkArchive archive(&stream);
    ASSERT_TRUE(archive.open(FChunkArchive::kProjectForm));
    std::string ours = "PLRA\n";
    for (int32_t i = 0; i < archive.countRoots(); ++i) {
        FChunkRootEntry* entry = archive.getRootEntry(i);
        ASSERT_TRUE(stream.seek(entry->dataPosition + 4, FSeekMode::kSet) >= 0);
        int32_t size = 0;
        ASSERT_TRUE(stream.readInt32(&size));
        ours += entry->name + " " + std::to_string(size) + "\n";
    }
    EXPECT_EQ(listed, ours);
    // A new project has no device list and no window layouts.
    EXPECT_EQ(archive.countRoots(), 2);
    EXPECT_EQ(std::string(archive.getRootName(0)), "Arrangement1");
    EXPECT_EQ(std::string(archive.getRootName(1)), "Version");
}

TEST_F(ProjectFiles, IndependentReaderListsTheDevicesAndTheirBigEndianValues)
{
    if (std::system("python3 -c 'import struct' 2>/dev/null") != 0)
        SKIP_FOR_MISSING_TOOL();
    PStudio& studio = PStudio::getInstance();
    studio.addDevice(new TwoNumbers("Synth 2", 0x01020304, 7), PDeviceDescription::kProjectDevice);
    studio.addDevice(new TwoNumbers("Not in projects", 1, 2), 0);
    studio.addDevice(new TwoNumbers("Synth 3", -2, 0x0A0B0C0D), PDeviceDescription::kProjectDevice);
    auto* states = new FMemoryStream;
    states->swapBytes = 1;
    {
        FObjectArchive archive(states, true);
        ASSERT_TRUE(studio.writeProjectDevices(archive));
    }
    states->rewind();
    FRef<PArrangement> document = newProject();
    document->setDevices(states);
    const std::string file = path("Devices.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    (void)studio.removeAll();

    // The "Devices" root's archive ends with the data: its length, then a count and per device a
    // name (with its terminator) and a block, each after its big-endian length.
    const std::string script = path("devices.py");
    std::ofstream(script) << R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
pos, name, body = 12, None, None
while pos + 8 <= len(data):
    cid, size = struct.unpack('>4sI', data[pos:pos + 8])
    chunk = data[pos + 8:pos + 8 + size]
    if cid == b'ROOT':
        n = struct.unpack('>I', chunk[0:4])[0]
        name = chunk[4:4 + n].decode()
    elif cid == b'ARCH' and name == 'Devices':
        body = chunk
    pos += 8 + size

def parse(devices):
    count, at, found = struct.unpack('>i', devices[0:4])[0], 4, []
    for _ in range(count):
        n = struct.unpack('>i', devices[at:at + 4])[0]
        label = devices[at + 4:at + 4 + n]
        at += 4 + n
        m = struct.unpack('>i', devices[at:at + 4])[0]
        found.append((label, devices[at + 4:at + 4 + m]))
        at += 4 + m
    if at != len(devices) or any(not label.endswith(b'\0') for label, _ in found):
        raise ValueError
    return found

for k in range(len(body) - 4):
    if struct.unpack('>i', body[k:k + 4])[0] != len(body) - k - 4:
        continue
    try:
        entries = parse(body[k + 4:])
    except (ValueError, struct.error):
        continue
    for label, block in entries:
        print(label[:-1].decode(), len(block), *struct.unpack('>%di' % (len(block) // 4), block))
    break
)";
    const std::string listed = runPython("python3 " + script + " " + file + " 2>&1");
    EXPECT_EQ(listed, "Synth 2 8 16909060 7\nSynth 3 8 -2 168496141\n");
}

// A project file with the given version record (none: no "Version" root).
void writeWithVersion(PArrangement& document, const std::string& file, int32_t format)
{
    FMemoryStream stream;
    stream.swapBytes = 1;
    PAppVersion* record = PAppVersion::makeCurrent();
    record->format = format;
    record->version = "Version 9.9";
    {
        FChunkArchive archive(&stream);
        ASSERT_TRUE(archive.addRoot("Arrangement1", &document));
        if (format > 0) {
            ASSERT_TRUE(archive.addRoot("Version", record));
        }
        ASSERT_TRUE(archive.write(FChunkArchive::kProjectForm));
    }
    record->release();
    std::ofstream(file, std::ios::binary).write(stream.getBuffer(), stream.getSize());
}

TEST_F(ProjectFiles, FormatCheckAndDamagedFiles)
{
    FRef<PArrangement> document = newProject();
    struct Case {
        int32_t format;
        projectfile::ReadResult::Status status;
    };
    const Case cases[] = {{101, projectfile::ReadResult::kOpened},
                          {102, projectfile::ReadResult::kTooNew},
                          {0, projectfile::ReadResult::kOpened}};
    for (const Case& c : cases) {
        const std::string file = path(("f" + std::to_string(c.format) + ".opr").c_str());
        writeWithVersion(*document, file, c.format);
        projectfile::ReadResult read = projectfile::read(file.c_str());
        EXPECT_EQ(read.status, c.status) << c.format;
        if (c.status == projectfile::ReadResult::kTooNew) {
            EXPECT_EQ(std::string(read.versionText.getText()), "Version 9.9");
            EXPECT_FALSE(read.document);
        }
    }
    EXPECT_EQ(projectfile::read(path("missing.opr").c_str()).status, projectfile::ReadResult::kCannotOpen);
    std::ofstream(path("junk.opr")) << "RIFF....nonsense";
    EXPECT_EQ(projectfile::read(path("junk.opr").c_str()).status, projectfile::ReadResult::kInvalid);
    // Every cut of a good file is refused or read, never more.
    const std::string good = readBytes(path("f101.opr"));
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        std::ofstream(path("cut.opr"), std::ios::binary).write(good.data(), std::streamsize(cut));
        EXPECT_NE(projectfile::read(path("cut.opr").c_str()).status, projectfile::ReadResult::kOpened) << cut;
    }
}

// The roots in file order, as our reader lists them.
std::vector<std::string> rootsOf(const std::string& file)
{
    const std::string bytes = readBytes(file);
    FMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()));
    stream.swapBytes = 1;
    FChunkArchive archive(&stream);
    std::vector<std::string> names;
    if (archive.open(FChunkArchive::kProjectForm))
        for (int32_t i = 0; i < archive.countRoots(); ++i)
            names.emplace_back(archive.getRootName(i));
    return names;
}

// Window layouts travel as their own root before "Version" and come back on the root; drum maps
// come back with the root, and a root stored without any gets an empty pool.
TEST_F(ProjectFiles, LayoutsAndDrumMapsComeBackWithTheRoot)
{
    constexpr uint32_t kDrumMaps = mFourCC("DMAP");
    FRef<PArrangement> document = newProject("L");
    // Any stored object stands in for the window manager's layout list.
    (void)document->getRoot()->getAttributes().setObject(projectfile::kLayoutsId, new PDrumMapPool(false),
                                                         FIntIDAttributeTable::kOwned, true);
    const std::string file = path("Layouts.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    EXPECT_EQ(rootsOf(file), (std::vector<std::string>{"Arrangement1", "WindowLayouts", "Version"}));

    projectfile::ReadResult read = projectfile::read(file.c_str());
    ASSERT_EQ(read.status, projectfile::ReadResult::kOpened);
    MRoot* root = read.document->getRoot();
    FIntIDAttribute* layouts = root->getAttributes().find(projectfile::kLayoutsId);
    ASSERT_NE(layouts, nullptr);
    EXPECT_NE(dynamic_cast<PDrumMapPool*>(layouts->getObject()), nullptr);
    FIntIDAttribute* maps = root->getAttributes().find(kDrumMaps);
    ASSERT_NE(maps, nullptr);
    ASSERT_NE(dynamic_cast<PDrumMapPool*>(maps->getObject()), nullptr);
    EXPECT_EQ(static_cast<PDrumMapPool*>(maps->getObject())->countMaps(), 1);
    const std::string again = path("Again.opr");
    ASSERT_EQ(projectfile::save(*read.document, again.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    EXPECT_EQ(readBytes(again), readBytes(file));

    (void)read.document->getRoot()->getAttributes().setObject(kDrumMaps, nullptr, FIntIDAttributeTable::kOwned);
    const std::string bare = path("Bare.opr");
    ASSERT_EQ(projectfile::save(*read.document, bare.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    projectfile::ReadResult withoutMaps = projectfile::read(bare.c_str());
    ASSERT_EQ(withoutMaps.status, projectfile::ReadResult::kOpened);
    maps = withoutMaps.document->getRoot()->getAttributes().find(kDrumMaps);
    ASSERT_NE(maps, nullptr);
    ASSERT_NE(dynamic_cast<PDrumMapPool*>(maps->getObject()), nullptr);
    EXPECT_EQ(static_cast<PDrumMapPool*>(maps->getObject())->countMaps(), 0);
}

TEST_F(ProjectFiles, ReadOnlyFileOpens)
{
    FRef<PArrangement> document = newProject("R");
    const std::string file = path("ReadOnly.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    projectfile::ReadResult read = projectfile::read(file.c_str());
    ASSERT_EQ(read.status, projectfile::ReadResult::kOpened);
    EXPECT_EQ(std::string(read.document->author.getText()), "R");
}

TEST_F(ProjectFiles, BackupsRotateAndANewerOneIsRenamed)
{
    FRef<PArrangement> document = newProject("first");
    const std::string file = path("Song.opr");
    ASSERT_EQ(projectfile::save(*document, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    document->setModified();
    const std::string backup = projectfile::backupPathOf(file);
    EXPECT_EQ(backup, path("Song.bak"));
    ASSERT_TRUE(projectfile::writeBackup(*document, backup));
    document->author = "second";
    ASSERT_TRUE(projectfile::writeBackup(*document, backup));
    EXPECT_TRUE(document->needsSaving()); // a backup is no save
    EXPECT_TRUE(fs::exists(path("#Song.bak")));
    EXPECT_EQ(std::string(projectfile::read(path("#Song.bak").c_str()).document->author.getText()), "first");

    // Written in the same second: not newer. A later second: newer.
    const auto now = fs::last_write_time(file);
    fs::last_write_time(backup, now);
    EXPECT_FALSE(projectfile::hasNewerBackup(file));
    fs::last_write_time(backup, now + std::chrono::seconds(2));
    EXPECT_TRUE(projectfile::hasNewerBackup(file));

    const std::string projectBytes = readBytes(file);
    std::ofstream(path("Song-01.opr")) << "taken";
    std::string renamed;
    ASSERT_TRUE(projectfile::renameBackupAsProject(file, renamed));
    EXPECT_EQ(renamed, path("Song-02.opr"));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(readBytes(file), projectBytes);
    EXPECT_EQ(std::string(projectfile::read(renamed.c_str()).document->author.getText()), "second");

    // A backup that cannot be rotated is skipped quietly and changes nothing.
    ASSERT_TRUE(projectfile::writeBackup(*document, backup));
    fs::remove(path("#Song.bak"));
    fs::create_directory(path("#Song.bak"));
    std::ofstream(path("#Song.bak/keep")) << "x";
    EXPECT_FALSE(projectfile::writeBackup(*document, backup));
    EXPECT_EQ(document->getPath(), nullptr);
}

TEST_F(ProjectFiles, FailedSavesKeepTheOldFile)
{
    FRef<PArrangement> document = newProject("new");
    std::string error;
    EXPECT_EQ(projectfile::save(*document, path("no/such/folder.opr").c_str(), nullptr, &error),
              projectfile::SaveResult::kFailed);
    EXPECT_FALSE(error.empty());

    // A target that cannot be replaced (a folder of that name): the new file is kept beside it.
    fs::create_directory(path("Busy.opr"));
    std::ofstream(path("Busy.opr/inside")) << "x";
    std::string newFile;
    EXPECT_EQ(projectfile::save(*document, path("Busy.opr").c_str(), &newFile, &error),
              projectfile::SaveResult::kStoredAsNewFile);
    EXPECT_EQ(newFile, path("Busy-01.opr"));
    EXPECT_EQ(projectfile::read(newFile.c_str()).status, projectfile::ReadResult::kOpened);
    EXPECT_TRUE(fs::exists(path("Busy.opr/inside")));
}

TEST_F(ProjectFiles, TemplatesKeepTheProjectModified)
{
    FRef<PArrangement> document = newProject("t");
    ASSERT_TRUE(document->needsSaving());
    const std::string templates = path("templates");
    EXPECT_EQ(projectfile::saveTemplate(*document, templates, "Demo"), 1);
    EXPECT_TRUE(document->needsSaving());
    EXPECT_EQ(projectfile::read((templates + "/Demo.opr").c_str()).status, projectfile::ReadResult::kOpened);
    EXPECT_EQ(projectfile::saveTemplate(*document, templates, "../Escape"), -1);
    EXPECT_FALSE(fs::exists(path("Escape.opr")));
    EXPECT_EQ(projectfile::saveTemplate(*document, path("Song.opr/templates"), "X"), -1);
}

TEST(TemplateNames, OnlyPlainFileNames)
{
    const std::pair<std::string, bool> cases[] = {
        {"Demo", true},   {"My Song 2", true}, {"", false},         {".", false},
        {"..", false},    {"a/b", false},      {"/etc/x", false},   {std::string("a\0b", 3), false},
        {"...", true},    {".hidden", true},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(projectfile::isValidTemplateName(name.data(), name.size()), valid) << name;
}

// A child saves two different projects over one file in a loop; killed at random moments, it always
// leaves one of the two whole.
TEST_F(ProjectFiles, KilledSaveLeavesOldOrNewFileWhole)
{
    FRef<PArrangement> a = newProject("aaaa");
    FRef<PArrangement> b = newProject("bbbbbbbb");
    const std::string file = path("Loop.opr");
    ASSERT_EQ(projectfile::save(*a, file.c_str(), nullptr, nullptr), projectfile::SaveResult::kSaved);
    std::mt19937 random(46);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                (void)projectfile::save(i % 2 ? *a : *b, file.c_str(), nullptr, nullptr);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        projectfile::ReadResult read = projectfile::read(file.c_str());
        ASSERT_EQ(read.status, projectfile::ReadResult::kOpened) << "round " << round;
        const std::string author = read.document->author.getText();
        EXPECT_TRUE(author == "aaaa" || author == "bbbbbbbb") << author;
    }
}

} // namespace

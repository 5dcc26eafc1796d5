// Files, streams and paths as a plug-in uses them: everything reached by class id or from the file
// system object, called only through the interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fhostclasses.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/fhostinterfaces.h"
#include "frame/base/fref.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

namespace {

template <class Interface>
Interface* query(IUnknown* unknown, const CmIID& id)
{
    void* object = nullptr;
    if (!unknown || unknown->queryInterface(id.data(), &object) != cmresult::kOk)
        return nullptr;
    return static_cast<Interface*>(object);
}

template <class Interface>
Interface* create(const CmIID& id)
{
    IUnknown* unknown = FHostClassEntry::createInstance(id.data());
    Interface* object = query<Interface>(unknown, id);
    if (unknown)
        unknown->release();
    return object;
}

// A plug-in's own stream and path: the host must refuse them, never take them for its own.
struct ForeignStream : CmStreamInterface {
    int32_t queryInterface(const uint8_t*, void** object) override { *object = nullptr; return cmresult::kNoInterface; }
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    int32_t read(void*, int32_t, int32_t*) override { return 0; }
    int32_t write(const void*, int32_t, int32_t*) override { return 0; }
    int32_t seek(int64_t, int32_t, int64_t*) override { return 0; }
    int32_t tell(int64_t*) override { return 0; }
};

struct ForeignPath : CmPathInterface {
    int32_t queryInterface(const uint8_t*, void** object) override { *object = nullptr; return cmresult::kNoInterface; }
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    int32_t getFullPath(char*) override { return 0; }
    int32_t setPath(const char*, int32_t) override { return 0; }
    int32_t setName(const char*) override { return 0; }
    int32_t getName(char*) override { return 0; }
    int32_t getFolder(char*) override { return 0; }
    int32_t getKind(int32_t*) override { return 0; }
    int32_t descend(const char*, int32_t) override { return 0; }
    int32_t ascend() override { return 0; }
    int32_t getFileType(CmPlugFileType*) override { return 0; }
    int32_t setFileType(const CmPlugFileType*) override { return 0; }
};

class PlugFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!FHostClassEntry::createInstance(kCmLanguageIID.data()))
            registerFHostClasses();
    }
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::string(std::getenv("OXBEAM_HOME")) + "/plugfs-" + test->name();
        std::filesystem::create_directories(root);
        files = create<CmFileSystemInterface>(kCmFileSystemIID);
        ASSERT_NE(files, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    CmPathInterface* pathTo(const std::string& name, int32_t kind = 0)
    {
        CmPathInterface* path = create<CmPathInterface>(kCmPathIID);
        EXPECT_NE(path, nullptr);
        EXPECT_EQ(path->setPath((root + "/" + name).c_str(), kind), cmresult::kOk);
        return path;
    }

    std::string root;
    CmFileSystemInterface* files = nullptr;
};

} // namespace

TEST_F(PlugFilesTest, WriteCloseReopenAndRead)
{
    CmPathInterface* path = pathTo("take.bin");
    CmStreamInterface* stream = nullptr;
    ASSERT_EQ(files->createStream(path, 0xF2, &stream), cmresult::kOk); // only the low four bits count
    int32_t written = -1;
    EXPECT_EQ(stream->write("hello plug-in", 13, &written), cmresult::kOk);
    EXPECT_EQ(written, 13);
    EXPECT_EQ(files->closeStream(stream), cmresult::kOk);

    bool present = false;
    EXPECT_EQ(files->exists(path, &present), cmresult::kOk);
    EXPECT_TRUE(present);

    ASSERT_EQ(files->openStream(path, 5, &stream), cmresult::kOk);
    char buffer[32] = {};
    int32_t got = -1;
    EXPECT_EQ(stream->read(buffer, sizeof buffer, &got), cmresult::kOk); // short reads succeed
    EXPECT_EQ(got, 13);
    EXPECT_STREQ(buffer, "hello plug-in");
    int64_t position = -1;
    EXPECT_EQ(stream->seek(0, 0, &position), cmresult::kFalse); // at the start counts as not moved
    EXPECT_EQ(position, 0);
    EXPECT_EQ(stream->seek(10, 0, &position), cmresult::kOk);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(stream->seek(-3, 2, nullptr), cmresult::kOk);
    EXPECT_EQ(stream->tell(&position), cmresult::kOk);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(stream->seek(1, 1, &position), cmresult::kOk);
    EXPECT_EQ(position, 11);
    EXPECT_EQ(stream->tell(nullptr), cmresult::kFalse);
    EXPECT_EQ(stream->read(nullptr, 4, &got), cmresult::kInvalidArgument);
    EXPECT_EQ(stream->read(buffer, -1, &got), cmresult::kInvalidArgument);
    EXPECT_EQ(files->closeStream(stream), cmresult::kOk);
    path->release();
}

TEST_F(PlugFilesTest, AStreamReleasedWithoutClosingKeepsItsData)
{
    CmPathInterface* path = pathTo("unclosed.txt");
    CmStreamInterface* stream = nullptr;
    ASSERT_EQ(files->createStream(path, 2, &stream), cmresult::kOk);
    stream->write("kept", 4, nullptr);
    EXPECT_EQ(stream->release(), 0u);
    std::ifstream in(root + "/unclosed.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    path->release();
}

TEST_F(PlugFilesTest, AClosedStreamStillHeldAnswersFalse)
{
    CmPathInterface* path = pathTo("held.bin");
    CmStreamInterface* stream = nullptr;
    ASSERT_EQ(files->createStream(path, 2, &stream), cmresult::kOk);
    stream->addRef(); // the plug-in keeps a second reference past closeStream
    EXPECT_EQ(files->closeStream(stream), cmresult::kOk);
    char byte = 0;
    int32_t count = -1;
    int64_t position = -1;
    EXPECT_EQ(stream->read(&byte, 1, &count), cmresult::kFalse);
    EXPECT_EQ(stream->write(&byte, 1, &count), cmresult::kFalse);
    EXPECT_EQ(stream->seek(5, 0, &position), cmresult::kFalse);
    EXPECT_EQ(stream->tell(&position), cmresult::kFalse);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(files->closeStream(stream), cmresult::kInvalidArgument); // closed once only
    EXPECT_EQ(stream->release(), 0u);
    path->release();
}

TEST_F(PlugFilesTest, FileSystemFailuresAndBadArguments)
{
    CmPathInterface* missing = pathTo("missing.bin");
    CmStreamInterface* stream = reinterpret_cast<CmStreamInterface*>(&missing);
    std::ofstream(root + "/plain") << "a file, not a folder";
    CmPathInterface* insideAFile = pathTo("plain/x.bin");
    EXPECT_EQ(files->createStream(insideAFile, 2, &stream), cmresult::kFalse);
    EXPECT_EQ(stream, nullptr);
    insideAFile->release();
    EXPECT_EQ(files->openStream(missing, 5, &stream), cmresult::kFalse);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(files->openStream(nullptr, 5, &stream), cmresult::kInvalidArgument);
    EXPECT_EQ(files->openStream(missing, 5, nullptr), cmresult::kInvalidArgument);
    EXPECT_EQ(files->deleteFile(missing), cmresult::kFalse);
    EXPECT_EQ(files->rename(missing, "other.bin"), cmresult::kFalse);
    EXPECT_EQ(files->rename(missing, nullptr), cmresult::kInvalidArgument);
    bool present = true;
    EXPECT_EQ(files->exists(missing, &present), cmresult::kOk);
    EXPECT_FALSE(present);
    EXPECT_EQ(files->exists(missing, nullptr), cmresult::kInvalidArgument);
    EXPECT_EQ(files->closeStream(nullptr), cmresult::kInvalidArgument);
    EXPECT_EQ(files->move(missing, nullptr, 0), cmresult::kInvalidArgument);
    EXPECT_EQ(files->deleteFile(nullptr), cmresult::kInvalidArgument);

    ForeignPath foreignPath;
    ForeignStream foreignStream;
    bool flag = false;
    EXPECT_EQ(files->deleteFile(&foreignPath), cmresult::kInvalidArgument);
    EXPECT_EQ(files->exists(&foreignPath, &flag), cmresult::kInvalidArgument);
    EXPECT_EQ(files->createStream(&foreignPath, 2, &stream), cmresult::kInvalidArgument);
    EXPECT_EQ(files->move(missing, &foreignPath, 0), cmresult::kInvalidArgument);
    EXPECT_EQ(files->closeStream(&foreignStream), cmresult::kInvalidArgument);
    missing->release();
}

TEST_F(PlugFilesTest, RenameMoveAndDelete)
{
    std::ofstream(root + "/a.txt") << "a";
    std::filesystem::create_directories(root + "/sub");
    CmPathInterface* path = pathTo("a.txt");
    EXPECT_EQ(files->rename(path, "b.txt"), cmresult::kOk);
    EXPECT_TRUE(std::filesystem::exists(root + "/b.txt"));
    char name[kCmTextBufferSize];
    path->getName(name);
    EXPECT_STREQ(name, "b.txt"); // the path follows the file
    CmPathInterface* target = pathTo("sub/b.txt");
    EXPECT_EQ(files->move(path, target, 0), cmresult::kOk);
    EXPECT_TRUE(std::filesystem::exists(root + "/sub/b.txt"));
    EXPECT_EQ(files->move(path, target, 0), cmresult::kFalse); // the source is gone
    EXPECT_EQ(files->deleteFile(target), cmresult::kOk);
    EXPECT_FALSE(std::filesystem::exists(root + "/sub/b.txt"));
    path->release();
    target->release();
}

TEST_F(PlugFilesTest, MakeValidName)
{
    char name[kCmTextBufferSize] = "what?.txt";
    EXPECT_EQ(files->makeValidName(name), cmresult::kOk);
    EXPECT_STREQ(name, "what_.txt");
    char plain[kCmTextBufferSize] = "Letters";
    EXPECT_EQ(files->makeValidName(plain), cmresult::kFalse);
    EXPECT_STREQ(plain, "Letters");
    EXPECT_EQ(files->makeValidName(nullptr), cmresult::kInvalidArgument);
}

TEST_F(PlugFilesTest, PathsFromUrls)
{
    struct Case {
        const char* url;
        int32_t result;
        const char* fullPath;
    } cases[] = {
        {"file:///home/user/My%20Song.wav", cmresult::kOk, "/home/user/My Song.wav"},
        {"file://localhost/tmp/a%2fb", cmresult::kOk, "/tmp/a/b"},
        {"/plain/path%41", cmresult::kOk, "/plain/pathA"},
        {"/odd/100%", cmresult::kOk, "/odd/100%"},
        {"file:///cut%00here", cmresult::kInvalidArgument, ""},
        {"file://hostonly", cmresult::kInvalidArgument, ""},
        {"", cmresult::kInvalidArgument, ""},
    };
    for (const Case& c : cases) {
        CmPathInterface* path = reinterpret_cast<CmPathInterface*>(&files);
        EXPECT_EQ(files->createPathFromUrl(c.url, &path), c.result) << c.url;
        if (c.result != cmresult::kOk) {
            EXPECT_EQ(path, nullptr);
            continue;
        }
        char text[kCmTextBufferSize];
        path->getFullPath(text);
        EXPECT_STREQ(text, c.fullPath);
        EXPECT_EQ(path->release(), 0u);
    }
    EXPECT_EQ(files->createPathFromUrl(nullptr, nullptr), cmresult::kInvalidArgument);
}

TEST_F(PlugFilesTest, SelectFileAsksTheEnvironment)
{
    struct Chooser : FHostEnvironment {
        FNPath* selectFile(bool save, const char*, const FFileType& type) override
        {
            lastExtension = type.getExtension().getText();
            return save ? new FNPath("/chosen/out.wav", FPath::kFile) : nullptr;
        }
        std::string lastExtension;
    } chooser;
    FHostEnvironment::set(&chooser);
    CmPlugFileType wave{FFileType::makeTypeCode("WAVE"), "wav", "audio/wav"};
    CmPathInterface* path = nullptr;
    EXPECT_EQ(files->selectFile(false, "Open", &wave, &path), cmresult::kFalse);
    EXPECT_EQ(path, nullptr);
    ASSERT_EQ(files->selectFile(true, "Save", &wave, &path), cmresult::kOk);
    EXPECT_EQ(chooser.lastExtension, "wav");
    char name[kCmTextBufferSize];
    path->getName(name);
    EXPECT_STREQ(name, "out.wav");
    EXPECT_EQ(path->release(), 0u);
    FHostEnvironment::set(nullptr);
    EXPECT_EQ(files->selectFile(true, "Save", &wave, &path), cmresult::kFalse);
}

TEST_F(PlugFilesTest, PathOperations)
{
    CmPathInterface* path = create<CmPathInterface>(kCmPathIID);
    ASSERT_NE(path, nullptr);
    char text[kCmTextBufferSize];
    int32_t kind = -1;
    path->setPath("/music/drums", 1);
    path->getKind(&kind);
    EXPECT_EQ(kind, 1);
    path->descend("kick.wav", 0);
    path->getFullPath(text);
    EXPECT_STREQ(text, "/music/drums/kick.wav");
    path->getKind(&kind);
    EXPECT_EQ(kind, 0);
    path->getFolder(text);
    EXPECT_STREQ(text, "/music/drums/");
    path->setName("snare.wav");
    path->getName(text);
    EXPECT_STREQ(text, "snare.wav");
    path->ascend();
    path->getName(text);
    EXPECT_STREQ(text, "drums");
    path->getKind(&kind);
    EXPECT_EQ(kind, 1);
    path->setPath("/music/link", 2);
    path->getKind(&kind);
    EXPECT_EQ(kind, 2);
    path->setPath("/music/odd", 9); // unknown kinds are files
    path->getKind(&kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(path->setPath(nullptr, 0), cmresult::kInvalidArgument);
    EXPECT_EQ(path->getKind(nullptr), cmresult::kOk);

    // Longer than a caller buffer holds: the empty text, never an overrun.
    path->setPath(("/" + std::string(300, 'x')).c_str(), 0);
    std::strcpy(text, "old");
    path->getFullPath(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(path->release(), 0u);
}

TEST_F(PlugFilesTest, FileTypeRecordsAreCutToTheirFields)
{
    CmPathInterface* path = pathTo("clip.aiff");
    CmPlugFileType record;
    std::memset(&record, 'z', sizeof record); // unterminated fields
    record.type = FFileType::makeTypeCode("AIFF");
    EXPECT_EQ(path->setFileType(&record), cmresult::kOk);
    CmPlugFileType back{};
    EXPECT_EQ(path->getFileType(&back), cmresult::kOk);
    EXPECT_EQ(back.type, record.type);
    EXPECT_STREQ(back.extension, "zzzzzzz");
    EXPECT_EQ(std::strlen(back.mimeType), 63u);

    FRef<FNPath> native = FRef<FNPath>::adopt(new FNPath("/a/long.type", FPath::kFile));
    FFileType longMime(FFileType::makeTypeCode("LONG"));
    longMime.setExtension("longext");
    longMime.setMimeTypes(("application/" + std::string(58, 'm')).c_str(), nullptr);
    native->setFileType(longMime);
    IUnknown* unknown = FHostClassEntry::createInterfaceFor(native.get());
    CmPathInterface* wrapped = query<CmPathInterface>(unknown, kCmPathIID);
    unknown->release();
    ASSERT_NE(wrapped, nullptr);
    wrapped->getFileType(&back);
    EXPECT_EQ(std::string(back.mimeType), ("application/" + std::string(51, 'm')));
    EXPECT_STREQ(back.extension, "longext");
    EXPECT_EQ(path->getFileType(nullptr), cmresult::kInvalidArgument);
    wrapped->release();
    path->release();
}

TEST_F(PlugFilesTest, ProvidersWrapHostObjects)
{
    char block[60] = {};
    FRef<FMemoryStream> memory = FRef<FMemoryStream>::adopt(new FMemoryStream(block, sizeof block));
    IUnknown* unknown = FHostClassEntry::createInterfaceFor(memory.get());
    CmStreamInterface* stream = query<CmStreamInterface>(unknown, kCmStreamIID);
    unknown->release();
    ASSERT_NE(stream, nullptr);
    char data[100];
    std::memset(data, 'd', sizeof data);
    int32_t written = -1;
    EXPECT_EQ(stream->write(data, 100, &written), cmresult::kFalse);
    EXPECT_EQ(written, 60);
    // A borrowed host stream is not the plug-in's to close.
    EXPECT_EQ(files->closeStream(stream), cmresult::kInvalidArgument);
    EXPECT_EQ(stream->release(), 0u);
    EXPECT_EQ(memory->getRetainCount(), 1);
    EXPECT_EQ(memory->getSize(), 60);

    EXPECT_EQ(FHostClassEntry::createInterfaceFor(gNativeFileSystem), static_cast<IUnknown*>(files));
    FRef<FShared> other = FRef<FShared>::adopt(new FShared);
    EXPECT_EQ(FHostClassEntry::createInterfaceFor(other.get()), nullptr);
}

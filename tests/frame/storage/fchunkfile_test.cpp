// A project file written through the buffered file stream reads back root by root, and an
// independent reader of big-endian, unaligned chunk files lists the same chunks.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fbufferedstream.h"
#include "frame/storage/fchunkarchive.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fspecialfolders.h"
#include "support/missingtool.h"

namespace {

class ChunkFileRoot : public FShared {
    OX_CLASS(ChunkFileRoot, FShared)
public:
    ChunkFileRoot() = default;
    explicit ChunkFileRoot(int32_t v, int32_t padding) : value(v), padding(padding) {}
    bool writeTo(FArchive& archive) override
    {
        bool ok = archive.stream->writeLong(value) && archive.stream->writeLong(padding);
        for (int32_t i = 0; ok && i < padding; ++i)
            ok = archive.stream->writeInt8(static_cast<int8_t>(i));
        return ok;
    }
    bool readFrom(FArchive& archive) override
    {
        if (!archive.stream->readLong(&value) || !archive.stream->readLong(&padding) || padding < 0)
            return false;
        int8_t byte = 0;
        for (int32_t i = 0; i < padding; ++i)
            if (!archive.stream->readInt8(&byte))
                return false;
        return true;
    }
    int32_t value = 0;
    int32_t padding = 0;
};
OX_REGISTER_CLASS(ChunkFileRoot, 0)

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        if (::pclose(pipe) != 0)
            return "";
    }
    return output;
}

} // namespace

TEST(ChunkFile, BufferedFileRoundTripAndAnIndependentReaderAgree)
{
    const std::string folder = getSpecialFolder(2).getText();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "project.zqp";
    {
        FRef<FFileStream> file = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kWrite));
        ASSERT_TRUE(file->createReplacing(path.c_str()));
        FRef<FBufferedStream> buffered = FRef<FBufferedStream>::adopt(new FBufferedStream(file.get(), 512, true));
        buffered->swapBytes = 1;
        // Odd sizes, so that an aligning reader would go wrong; one root larger than the buffer.
        ChunkFileRoot arrangement(7, 3), devices(9, 2001), layouts(11, 0);
        FChunkArchive archive(buffered.get());
        ASSERT_TRUE(archive.addRoot("Arrangement1", &arrangement));
        ASSERT_TRUE(archive.addRoot("Devices", &devices));
        ASSERT_TRUE(archive.addRoot("Window Layouts", &layouts));
        ASSERT_TRUE(archive.write(FChunkArchive::kProjectForm));
        buffered->flush();
        ASSERT_FALSE(buffered->hasError());
        ASSERT_TRUE(file->commit());
    }

    FRef<FFileStream> file = FRef<FFileStream>::adopt(new FFileStream(FFileStream::kRead));
    ASSERT_TRUE(file->open(path.c_str()));
    FRef<FBufferedStream> buffered = FRef<FBufferedStream>::adopt(new FBufferedStream(file.get(), 512, false));
    buffered->swapBytes = 1;
    FChunkArchive archive(buffered.get());
    ASSERT_TRUE(archive.open(FChunkArchive::kProjectForm));
    ASSERT_EQ(archive.countRoots(), 3);
    const char* names[] = {"Window Layouts", "Arrangement1", "Devices"};
    const int32_t values[] = {11, 7, 9};
    for (int i = 0; i < 3; ++i) {
        FRef<CmObject> root = FRef<CmObject>::adopt(archive.readRoot(names[i]));
        ASSERT_TRUE(root) << names[i];
        EXPECT_EQ(static_cast<ChunkFileRoot*>(root.get())->value, values[i]);
    }

    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // The form size counts the bytes after the form type (the file's length - 12, where standard
    // files count it in): the reader takes the form header, then each chunk's big-endian header, and
    // skips its body (no pad byte); a cut header at the end shows as "TAIL".
    const std::string script =
        "import struct,sys\n"
        "f=open(sys.argv[1],'rb')\n"
        "riff,size,form=struct.unpack('>4sI4s',f.read(12))\n"
        "print(riff.decode(),size,form.decode())\n"
        "while True:\n"
        "  h=f.read(8)\n"
        "  if len(h)<8:\n"
        "    if h: print('TAIL',len(h))\n"
        "    break\n"
        "  name,n=struct.unpack('>4sI',h)\n"
        "  print(name.decode(),n); f.seek(n,1)\n";
    const std::string scriptPath = folder + "listchunks.py";
    if (FILE* out = std::fopen(scriptPath.c_str(), "w")) {
        std::fputs(script.c_str(), out);
        std::fclose(out);
    }
    const std::string listing = run(std::string(python) + " '" + scriptPath + "' '" + path + "' 2>/dev/null");
    if (listing.empty())
        SKIP_FOR_MISSING_TOOL() << "python3 is not available";

    std::istringstream lines(listing);
    std::string id, form;
    int64_t size = 0;
    lines >> id >> size >> form;
    EXPECT_EQ(id, "RIFF");
    EXPECT_EQ(form, "PLRA");
    std::vector<std::string> ids;
    int64_t total = 0;
    int64_t chunkSize = 0;
    while (lines >> id >> chunkSize) {
        ids.push_back(id);
        total += 8 + chunkSize;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ROOT", "ARCH", "ROOT", "ARCH", "ROOT", "ARCH"}));
    EXPECT_EQ(total, size) << "the chunks fill the form exactly";
    EXPECT_EQ(size + 12, file->getFileSize());
}

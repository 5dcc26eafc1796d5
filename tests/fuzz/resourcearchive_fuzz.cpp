// Fuzz target: resource archive files, opened, walked folder by folder and every entry read.
#include "frame/base/fref.h"
#include "fuzzsupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/storage/ffileiterator.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fresourcearchive.h"
#include "frame/storage/fstream.h"
#include "frame/storage/pzlibcompressor.h"

namespace {

bool registered()
{
    static const bool done = PZlibCompressor::registerComponent() && (FResourceArchive::registerFormat(), true);
    return done;
}

void readAll(FResourceArchive& archive, FPath* folder, int depth)
{
    if (depth > 8)
        return;
    FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(archive.createIterator(folder));
    if (!iterator)
        return;
    for (int count = 0; count < 64; ++count) {
        FPath* entry = iterator->next();
        if (!entry)
            break;
        if (entry->isFolder()) {
            readAll(archive, entry, depth + 1);
            continue;
        }
        if (FStream* stream = archive.openStream(entry, FFileSystem::kRead)) {
            char buffer[4096];
            int64_t total = 0;
            int32_t got = 0;
            while ((got = stream->read(buffer, sizeof buffer)) > 0 && total < (int64_t(16) << 20))
                total += got;
            archive.closeStream(stream);
        }
    }
}

} // namespace

void fuzz::makeSeeds()
{
    registered();
    const std::filesystem::path source = std::filesystem::path(home()) / "source";
    std::filesystem::create_directories(source / "sub");
    std::ofstream(source / "a.txt") << "abc";
    std::ofstream(source / "empty.txt");
    std::ofstream(source / "sub" / "b.bin") << std::string(3000, 'b');
    for (int32_t flags : {int32_t(FResourceArchive::kRecursive), int32_t(FResourceArchive::kRecursive | FResourceArchive::kCompress)}) {
        const std::string file = (std::filesystem::path(home()) / "seed.qrf").string();
        std::filesystem::remove(file);
        {
            FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(fAdopt(new FNPath(file.c_str(), FPath::kFile)).get()));
            FRef<FNPath> folder = FRef<FNPath>::adopt(new FNPath(source.string().c_str(), FPath::kFolder));
            archive->createFromFolder(folder.get(), flags, nullptr);
            archive->close();
        }
        std::ifstream in(file, std::ios::binary);
        addSeed(flags & FResourceArchive::kCompress ? "compressed" : "stored",
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!registered())
        return 0;
    const std::string file = fuzz::writeFile("input.qrf", data, size);
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(file.c_str(), FPath::kFile));
    FRef<FResourceArchive> archive = FRef<FResourceArchive>::adopt(new FResourceArchive(path.get()));
    if (archive->open()) {
        FPath root("/", FPath::kFolder);
        readAll(*archive, &root, 0);
        archive->close();
    }
    return 0;
}

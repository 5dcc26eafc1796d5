// Fuzz target: paths and names given to a writable virtual file system mounted on a folder. Every
// operation must stay inside the mount: a file beside it and the folder itself are checked after
// each input, and the program stops when either moved or changed.
#include "frame/base/fref.h"
#include "fuzzsupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/storage/ffileiterator.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fvfilesystem.h"

namespace fs = std::filesystem;

namespace {

fs::path base() { return fs::path(fuzz::home()) / "vfs"; }

void layOut()
{
    std::error_code ignored;
    fs::remove_all(base(), ignored);
    fs::create_directories(base() / "mount" / "sub");
    std::ofstream(base() / "mount" / "a.txt") << "a";
    std::ofstream(base() / "mount" / "sub" / "b.txt") << "b";
    std::ofstream(base() / "outside.txt") << "outside";
}

// Only the mount and the file beside it stand in the base folder, and the file is unchanged.
void checkNothingEscaped()
{
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(base())) {
        ++entries;
        const std::string name = entry.path().filename().string();
        if (name != "mount" && name != "outside.txt")
            std::abort();
    }
    std::ifstream in(base() / "outside.txt");
    std::string text;
    in >> text;
    if (entries != 2 || text != "outside")
        std::abort();
}

} // namespace

void fuzz::makeSeeds()
{
    // An operation byte, the virtual path, a zero byte and the second argument.
    addSeed("rename", std::string("\x05/a.txt\0b.txt", 14));
    addSeed("read", std::string("\x01/sub/b.txt\0", 12));
    addSeed("list", std::string("\x03/sub\0", 6));
    addSeed("move", std::string("\x06/a.txt\0/sub/c.txt", 19));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    layOut();
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string pathText = rest.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : rest.substr(split + 1);
    const int16_t kind = (data[0] & 0x80) ? FPath::kFolder : FPath::kFile;

    FRef<FNPath> mountPath = FRef<FNPath>::adopt(new FNPath((base() / "mount").string().c_str(), FPath::kFolder));
    FRef<FVFileSystem> vfs = FRef<FVFileSystem>::adopt(new FVFileSystem(mountPath.get(), false));
    FRef<FPath> path = FRef<FPath>::adopt(new FPath(pathText.c_str(), kind));
    FRef<FPath> other = FRef<FPath>::adopt(new FPath(second.c_str(), kind));
    switch (data[0] & 0x7F) {
    case 0:
        vfs->exists(path.get());
        break;
    case 1:
        if (FStream* stream = vfs->openStream(path.get(), FFileSystem::kRead))
            vfs->closeStream(stream);
        break;
    case 2:
        if (FStream* stream = vfs->createStream(path.get(), FFileSystem::kWrite)) {
            stream->write("new", 3);
            vfs->closeStream(stream);
        }
        break;
    case 3:
        if (FRef<FFileIterator> iterator = FRef<FFileIterator>::adopt(vfs->createIterator(path.get()))) {
            for (int i = 0; i < 16 && iterator->next(); ++i) {
            }
        }
        break;
    case 4:
        vfs->deleteFile(path.get());
        break;
    case 5:
        vfs->rename(path.get(), second.c_str());
        break;
    case 6:
        vfs->move(path.get(), other.get(), 0);
        break;
    case 7:
        vfs->removeFolder(path.get(), true);
        break;
    default:
        if (FPath* mapped = vfs->mapPath(path.get())) {
            if (FPath* back = vfs->unmapPath(mapped))
                back->release();
            mapped->release();
        }
        break;
    }
    checkNothingEscaped();
    return 0;
}

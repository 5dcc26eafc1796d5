// The common start of every fuzz target: a private OXBEAM_HOME, and --make-seeds=<folder>, which
// writes the target's seed corpus with our writers and ends the program.
#include "fuzzsupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frame/storage/fmemorystream.h"

namespace fuzz {
namespace {

std::string gHome;
std::string gSeedFolder;

void removeHome()
{
    std::error_code ignored;
    if (!gHome.empty())
        std::filesystem::remove_all(gHome, ignored);
}

} // namespace

const std::string& home() { return gHome; }

void addSeed(const std::string& name, const void* data, size_t size)
{
    std::ofstream out(gSeedFolder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s\n", name.c_str());
        std::exit(1);
    }
}

void addSeed(const std::string& name, const std::string& bytes) { addSeed(name, bytes.data(), bytes.size()); }

void addSeed(const std::string& name, const FMemoryStream& stream)
{
    addSeed(name, stream.getBuffer(), static_cast<size_t>(stream.getSize()));
}

std::string writeFile(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = std::filesystem::path(gHome) / relative;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "oxbeam-fuzz-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data())) {
        fuzz::gHome = made;
        ::setenv("OXBEAM_HOME", made, 1);
        std::atexit(fuzz::removeHome);
    }
    // libFuzzer ignores arguments that begin with "--", which leaves this one to us.
    constexpr const char* kSeedsFlag = "--make-seeds=";
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], kSeedsFlag, std::strlen(kSeedsFlag)) != 0)
            continue;
        fuzz::gSeedFolder = (*argv)[i] + std::strlen(kSeedsFlag);
        std::error_code ignored;
        std::filesystem::create_directories(fuzz::gSeedFolder, ignored);
        fuzz::makeSeeds();
        std::exit(0);
    }
    return 0;
}

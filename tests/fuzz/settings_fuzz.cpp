// Fuzz target: settings files in the settings folder, the XML form (first byte even) and the binary
// form (odd), each restoring an attribute set.
#include "fuzzsupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frame/storage/fattributes.h"
#include "frame/storage/fbinarysettings.h"
#include "frame/storage/fsettingsfiles.h"

namespace {

constexpr const char* kXmlName = "Fuzz Settings";
constexpr const char* kDocument = "FuzzSettings";
constexpr const char* kBinaryName = "Fuzz Settings.bin";

FAttributes* sampleSet()
{
    auto* set = new FAttributes;
    set->setInt64("modifier", 4);
    set->setCString("name", "settings");
    auto* inner = new FAttributes;
    inner->setFloat("value", 1.5);
    set->setAttributes("inner", inner);
    set->appendInt("keys", 1);
    set->appendInt("keys", 2);
    return set;
}

// Where the writers put a file of that name: found by writing one.
std::string locate(const std::string& fileName)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fuzz::home()))
        if (entry.path().filename() == fileName)
            return entry.path().string();
    return std::string();
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Files {
    std::string xml, binary;
};

const Files& files()
{
    static const Files found = [] {
        FAttributes* set = sampleSet();
        saveXmlSettings(kXmlName, kDocument, *set);
        saveBinarySettings(kBinaryName, *set);
        set->release();
        return Files{locate(std::string(kXmlName) + ".xml"), locate(kBinaryName)};
    }();
    return found;
}

} // namespace

void fuzz::makeSeeds()
{
    addSeed("xml", std::string(1, '\0') + readAll(files().xml));
    addSeed("binary", std::string(1, '\1') + readAll(files().binary));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool binary = data[0] & 1;
    const std::string& path = binary ? files().binary : files().xml;
    if (path.empty())
        __builtin_trap(); // the writers no longer write where they did
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    auto* set = new FAttributes;
    if (binary)
        loadBinarySettings(kBinaryName, *set);
    else
        loadXmlSettings(kXmlName, kDocument, *set);
    set->release();
    return 0;
}

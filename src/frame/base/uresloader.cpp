// The resource folder as the program's resources: files found by type and id, read whole.
#include "frame/base/uresloader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UResLoader, 0)

namespace {
// The largest resource read into memory; anything bigger is not one of ours.
constexpr long kMaxResourceSize = 64L << 20;

struct ResourceData {
    std::vector<uint8_t> bytes;
};

bool isFile(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

UResLoader& UResLoader::getDefault()
{
    static UResLoader loader;
    return loader;
}

void UResLoader::setModule(const std::string& folder)
{
    module_ = folder;
    if (!module_.empty() && module_.back() != '/')
        module_ += '/';
}

std::string UResLoader::findFile(int16_t type, int32_t id) const
{
    if (module_.empty())
        return std::string();
    const uint16_t number = uint16_t(type == kBitmap ? id + kBitmapIdOffset : id);
    switch (type) {
    case kBitmap:
    case kCursor: {
        const std::string path = module_ + (type == kBitmap ? "bitmaps/" : "cursors/") + std::to_string(number) + ".png";
        return isFile(path) ? path : std::string();
    }
    case kData: {
        const std::string folder = module_ + "data/";
        const std::string prefix = std::to_string(number) + "-";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return std::string();
        std::string found;
        while (dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 && isFile(folder + entry->d_name)) {
                // The first in name order, so the choice does not depend on the folder's order.
                if (found.empty() || found > entry->d_name)
                    found = entry->d_name;
            }
        }
        ::closedir(dir);
        return found.empty() ? std::string() : folder + found;
    }
    default:
        return std::string();
    }
}

void* UResLoader::load(int16_t type, int32_t id) const
{
    const std::string path = findFile(type, id);
    if (path.empty())
        return nullptr;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    auto* data = new ResourceData;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxResourceSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        data->bytes.resize(size_t(size));
        ok = size == 0 || std::fread(data->bytes.data(), 1, size_t(size), file) == size_t(size);
    }
    std::fclose(file);
    if (!ok) {
        delete data;
        return nullptr;
    }
    return data;
}

uint32_t UResource::getSize()
{
    if (size_ || type_ != UResLoader::kData)
        return size_;
    if (void* handle = load()) {
        size_ = uint32_t(static_cast<ResourceData*>(handle)->bytes.size());
        free(handle);
    }
    return size_;
}

const uint8_t* UResource::lock(void* handle)
{
    if (!handle)
        return nullptr;
    auto* data = static_cast<ResourceData*>(handle);
    // An empty block still has an address, so a reader of size 0 is not told "missing".
    static const uint8_t kEmpty = 0;
    return data->bytes.empty() ? &kEmpty : data->bytes.data();
}

void UResource::free(void* handle) const { delete static_cast<ResourceData*>(handle); }

// Finding an icon's PNG file in the icon theme folders and reading it into a bitmap.
#include "frame/gui/core/ficontheme.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upngpicture.h"
#include "frame/gui/core/upoint.h"
#include "frame/storage/fnativefiles.h"

namespace {

constexpr const char* kThemes[] = {"Adwaita", "hicolor"};
constexpr const char* kSizeFolder = "16x16";
// Icons larger than this are no small icons: refused rather than read.
constexpr int32_t kMaxSide = 256;

std::vector<std::string> iconFolders()
{
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/icons");
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share/icons");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.push_back(dir + "/icons");
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

std::string findIconFile(const char* name)
{
    for (const char* theme : kThemes) {
        for (const std::string& base : iconFolders()) {
            const std::string sizeFolder = base + "/" + theme + "/" + kSizeFolder;
            std::vector<std::string> contexts;
            if (!fnativefiles::listNames(sizeFolder.c_str(), contexts))
                continue;
            for (const std::string& context : contexts) {
                const std::string file = sizeFolder + "/" + context + "/" + name + ".png";
                if (fnativefiles::exists(file.c_str()))
                    return file;
            }
        }
    }
    return std::string();
}

} // namespace

namespace ficontheme {

UBitmap* load(const char* name)
{
    if (!name || !*name || std::strchr(name, '/'))
        return nullptr;
    const std::string file = findIconFile(name);
    if (file.empty())
        return nullptr;
    return readPngPicture(file.c_str(), kMaxSide);
}

} // namespace ficontheme

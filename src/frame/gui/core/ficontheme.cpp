// Finding an icon's PNG file in the icon theme folders and reading it into a bitmap through cairo.
#include "frame/gui/core/ficontheme.h"

#include <cairo/cairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/gui/core/ubitmap.h"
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
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* pixels = cairo_image_surface_get_data(image);
    UDIBitmap* bitmap = nullptr;
    if (pixels && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
        cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
        bitmap = new UDIBitmap(UPoint(width, height), 32);
        uint8_t* bits = bitmap->getBits();
        const int32_t rowBytes = bitmap->getRowBytes();
        // Cairo's rows run top-down, the bitmap's bottom-up; both hold blue, green, red, alpha bytes.
        for (int y = 0; bits && y < height; ++y)
            std::memcpy(bits + static_cast<size_t>(height - 1 - y) * rowBytes, pixels + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(width) * 4);
    }
    cairo_surface_destroy(image);
    return bitmap;
}

} // namespace ficontheme

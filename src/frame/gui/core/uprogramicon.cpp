// The program's icon read from its resources into the window system's icon layout.
#include "frame/gui/core/uprogramicon.h"

#include <cstring>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/upngpicture.h"
#include "frame/gui/core/uresourcefiles.h"

std::vector<uint32_t> readProgramIcon()
{
    std::vector<uint32_t> pictures;
    for (int32_t size : {16, 32, 48}) {
        const std::string path = findResourceFile("bitmaps/program-icon-" + std::to_string(size) + ".png");
        if (path.empty())
            continue;
        FRef<UDIBitmap> picture = FRef<UDIBitmap>::adopt(readPngPicture(path.c_str(), 256));
        if (!picture || picture->getDepth() != 32 || !picture->getBits())
            continue;
        picture->unpremultiplyAlpha();
        const int32_t width = picture->getWidth(), height = picture->getHeight();
        pictures.push_back(uint32_t(width));
        pictures.push_back(uint32_t(height));
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = picture->getBits() + size_t(y) * size_t(picture->getRowBytes());
            for (int32_t x = 0; x < width; ++x) {
                uint32_t pixel = 0; // the bitmap's pixels are 0xAARRGGBB words in the machine's order
                std::memcpy(&pixel, row + size_t(x) * 4, 4);
                pictures.push_back(pixel);
            }
        }
    }
    return pictures;
}

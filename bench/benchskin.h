// The skin the skin benchmarks read: 300 bitmaps (PNG files) and 100 templates of ten pictured
// sliders each, written into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/fmemorystream.h"

namespace benchskin {

constexpr int kBitmaps = 300;
constexpr int kTemplates = 100;

inline std::string pngOf(int w, int h, uint8_t shade)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(w, h), 32));
    uint8_t* bits = bitmap->getBits();
    for (int i = 0; i < w * h * 4; ++i)
        bits[i] = static_cast<uint8_t>(shade + i);
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PngFileHandler handler;
    (void)handler.writeBitmap(bitmap.get(), stream.get());
    return std::string(stream->getBuffer(), static_cast<size_t>(stream->getSize()));
}

// Writes skin.xml and its images/ into the folder, made when missing.
inline void writeSkin(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "images");
    std::string xml = "<skin>\n<header><info name=\"Skin-Name\" value=\"Bench\"/></header>\n<resources>\n";
    for (int i = 0; i < kBitmaps; ++i) {
        const std::string file = "images/b" + std::to_string(i) + ".png";
        std::ofstream(folder / file, std::ios::binary) << pngOf(32, 24, static_cast<uint8_t>(i));
        xml += "  <bitmap name=\"b" + std::to_string(i) + "\" path=\"" + file + "\" mask=\"#FF00FF\"/>\n";
    }
    xml += "</resources>\n<scheme><color name=\"buttonface\" value=\"#404850\"/></scheme>\n<templates>\n";
    for (int t = 0; t < kTemplates; ++t) {
        xml += "  <template name=\"T" + std::to_string(t) + "\" title=\"Panel " + std::to_string(t) + "\" background=\"b" +
               std::to_string(t) + "\">\n";
        for (int c = 0; c < 10; ++c)
            xml += "    <slider name=\"s" + std::to_string(c) + "\" size=\"" + (c ? "s" + std::to_string(c - 1) + ".right+4" : "4") +
                   ",4,20,100\" style=\"vertical\" handle=\"b" + std::to_string((t + c) % kBitmaps) + "\" background=\"b" +
                   std::to_string((t * 3 + c) % kBitmaps) + "\"/>\n";
        xml += "    <row><label title=\"Name\"/><edit name=\"e\" size=\"0,0,80,20\"/></row>\n  </template>\n";
    }
    xml += "</templates>\n</skin>\n";
    std::ofstream(folder / "skin.xml", std::ios::binary) << xml;
}

} // namespace benchskin

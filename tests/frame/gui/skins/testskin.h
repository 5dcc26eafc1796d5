// A small skin written to a scratch folder for the skin tests: skin.xml with every element the
// reader knows, an include, a translation table and pictures drawn here, plus a delegate that
// hands out one value per control name.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>

#include "frame/base/fcast.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapcollection.h"
#include "frame/gui/core/urect.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/controls/upngfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/values/uvalue.h"
#include "frame/storage/fmemorystream.h"

// Rectangles compare and print in the checks.
inline bool operator==(const URect& a, const URect& b) { return a.isEqual(b); }
inline void PrintTo(const URect& r, std::ostream* out) { *out << r.left << "," << r.top << "," << r.right << "," << r.bottom; }

namespace skintest {

// A picture of w x h whose pixel colour (0xRRGGBB) the function gives, as PNG bytes.
inline std::string drawPng(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(w, h), 32));
    uint8_t* bits = bitmap->getBits();
    const int32_t rowBytes = bitmap->getRowBytes();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // Rows are kept bottom-up.
            uint8_t* p = bits + (h - 1 - y) * rowBytes + x * 4;
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF, p[3] = 0xFF;
        }
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    PngFileHandler handler;
    if (!handler.writeBitmap(bitmap.get(), stream.get()))
        return {};
    return std::string(stream->getBuffer(), static_cast<size_t>(stream->getSize()));
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The knob film strip: 32 frames of 40 x 40 stacked vertically, a pointer turning round a disc.
inline uint32_t knobFrame(int32_t x, int32_t y)
{
    const int32_t frame = y / 40, fy = y % 40;
    const double dx = x - 19.5, dy = fy - 19.5, r = std::sqrt(dx * dx + dy * dy);
    if (r > 19)
        return 0x202830;
    const double angle = -2.356 + frame * (4.712 / 31);
    const double px = std::sin(angle), py = -std::cos(angle);
    const double along = dx * px + dy * py, across = std::fabs(dx * py - dy * px);
    if (along > 4 && along < 17 && across < 2.5)
        return 0xF0C040;
    return r > 16 ? 0x8090A0 : 0x405060;
}

constexpr const char* kSkinXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a test skin -->
<skin version="1">
  <header>
    <info name="Application" value="Oxbeam ZQ"/>
    <info name="Skin-Name" value="Test &amp; Check"/>
    <bitmap name="Preview-Bitmap" path="images/preview.png"/>
    <include file="parts/more.xml"/>
    <include file="never.xml" condition="NeverDefined AND Wide"/>
    <translations file="lang.xml"/>
  </header>
  <resources>
    <bitmap name="panel" path="images/panel.png">
      <section name="handle" rect="236,188,260,200"/>
      <area bitmap="panel" offset="1,2" attach="left|bottom"/>
    </bitmap>
    <bitmap name="track" path="images\track.png" mask="#FF00FF" alpha="#80"/>
    <filmstrip name="knobstrip" path="Images/Knob.PNG" framecount="32" framealign="vertical"/>
    <collection name="arrows">
      <bitmap name="up" path="images/arrow.png"/>
      <bitmap name="down" path="images/arrow.png"/>
    </collection>
    <cursor name="hand" path="cursors/hand.cur"/>
    <animation name="pulse" bitmap="knobstrip" mode="repeat|forward"/>
    <shape name="round"/>
    <area bitmap="dropped"/>
    <pen name="ignored"><bitmap name="notread" path="images/none.png"/></pen>
  </resources>
  <scheme>
    <color name="buttonface" value="#336699"/>
    <size name="buttonheight" value="26"/>
    <font name="label" face="Sans" size="11"/>
    <cursor name="arrow" path="cursors/arrow.cur"/>
  </scheme>
  <templates>
    <template name="Mixer" title="Mixer" buttons="ok|cancel" help="mixer" background="panel">
      <font face="Sans" size="10">
        <label title="Mixer" size="12,172,150,16" just="left"/>
      </font>
      <slider name="Level" size="20,32,24,130" style="vertical|jump" tip="Level"/>
      <slider name="Pan" size="Level.right+16,32,24,130" style="vertical" handle="handle" background="track"/>
      <knob name="Gain" size="Pan.right+20,40,40,40" style="popup-slider" cursor="hand"/>
      <knob name="Drive" bitmap="knobstrip" size="Gain.right+20,40,0,0"/>
      <switch name="Mute" bitmap="panel" size="Gain.left,100,40,20"/>
      <row margin="4" attach="bottom">
        <text name="Readout" size="0,0,60,18" style="border"/>
      </row>
      <variant condition="Wide">
        <view name="extra" size="0,0,10,10"/>
      </variant>
      <group name="Page" title="Page" style="floating"/>
      <frame name="not read"/>
    </template>
    <template name="AllKinds">
      <view name="plain" size="0,0,20,20"/>
      <control name="Level" class="USlider" size="0,0,20,80" unknown="kept"/>
      <control name="Lost" class="NoSuchClass"/>
      <groupview name="Pages"/>
      <button name="Ok" title="OK"/>
      <helpbutton locator="help"/>
      <switch name="Mute" bitmap="panel"/>
      <checkbox name="Solo" title="Solo" bitmap="panel"/>
      <radiobutton name="Choice" title="One"/>
      <radiogroup align="horiz" spacing="4"/>
      <scrollbar name="Scroll" style="vertical"/>
      <titlebar title="Title" size="0,0,100,20"/>
      <slider name="Pan" size="0,0,80,20" style="horizontal"/>
      <knob name="Gain" size="0,0,32,32"/>
      <text name="Readout"/>
      <edit name="Name"/>
      <valuebox name="Tempo" defaultval="120"/>
      <rationalbox name="Ratio"/>
      <updownbox name="Step" style="updown"/>
      <optmenu name="Mode"/>
      <opttoggle name="Toggle"/>
      <image bitmap="track"/>
      <label title="Caption"/>
      <expandable title="More" expandtemplate="Panel:Small"/>
      <rowcol style="vertical" spacing="1,2,3,4"/>
      <rack/>
      <bitmapscale name="Meter" bitmap="track" background="panel" size="0,0,40,10"/>
      <bitmapdisplay name="Picture" bitmap="track"/>
      <decor style="groupframe" size="0,0,50,50"/>
      <listbox name="List" size="0,0,100,60"/>
      <progressbar name="Progress" size="0,0,100,10"/>
      <bitmapradiobutton name="Radio"/>
    </template>
    <template name="Panel:Small" size="0,0,100,50"/>
    <template name="Panel:Large" size="0,0,200,100"/>
  </templates>
</skin>
)";

constexpr const char* kMoreXml = R"(<skin>
  <header><info name="Skin-Name" value="not taken"/></header>
  <resources><bitmap name="extra" path="images/arrow.png"/></resources>
  <template name="FromInclude"><button name="Ok" title="OK"/></template>
</skin>
)";

constexpr const char* kLangXml = R"(<?xml version="1.0" encoding="UTF-8" ?>
<LanguageTable>
  <language key="us">American English</language>
  <language key="de">Deutsch</language>
</LanguageTable>
<StringTable>
  <String Key="Mixer">
    <de>Mischpult</de>
  </String>
</StringTable>
)";

// A 32 x 32 monochrome cursor file with its hot spot at (3, 4).
inline std::string cursorFile()
{
    std::string file = {0, 0, 2, 0, 1, 0, 32, 32, 2, 0, 3, 0, 4, 0, 0x30, 1, 0, 0, 22, 0, 0, 0};
    const char header[] = {40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 1, 0};
    file.append(header, sizeof header);
    file.resize(22 + 48, 0);
    file.append(128, 0x0F);
    file.append(128, static_cast<char>(0xF0));
    return file;
}

// Writes the skin into folder (made when missing).
inline void writeSkin(const std::filesystem::path& folder)
{
    writeFile(folder / "skin.xml", kSkinXml);
    writeFile(folder / "parts" / "more.xml", kMoreXml);
    writeFile(folder / "lang.xml", kLangXml);
    writeFile(folder / "cursors" / "hand.cur", cursorFile());
    writeFile(folder / "cursors" / "arrow.cur", cursorFile());
    writeFile(folder / "images" / "panel.png", drawPng(260, 200, [](int32_t x, int32_t y) {
                  // The slider handle sits in the bottom right corner.
                  if (x >= 236 && y >= 188)
                      return y == 194 ? 0x202020u : 0xD8DCE0u;
                  return (x / 10 + y / 10) % 2 ? 0x3A4450u : 0x34404Cu;
              }));
    writeFile(folder / "images" / "track.png", drawPng(24, 130, [](int32_t x, int32_t) {
                  return x == 11 || x == 12 ? 0x101010u : x < 4 || x > 19 ? 0xFF00FFu : 0x707C88u;
              }));
    writeFile(folder / "images" / "knob.png", drawPng(40, 40 * 32, knobFrame));
    writeFile(folder / "images" / "arrow.png", drawPng(12, 12, [](int32_t x, int32_t y) { return x > y ? 0xFFFFFFu : 0u; }));
    writeFile(folder / "images" / "preview.png", drawPng(8, 8, [](int32_t, int32_t) { return 0x00FF00u; }));
}

// A folder of its own under the system's temporary folder, removed with the object.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder()
    {
        path = std::filesystem::temp_directory_path() / ("oxbeam-skin-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    static int& counter()
    {
        static int n = 0;
        return n;
    }
};

// One integer value per control name, made on first request.
struct ValueDelegate : USkinDelegate {
    std::map<std::string, FRef<UIntValue>> values;
    std::map<std::string, bool> flags;
    UValue* getValue(const char* name) override
    {
        FRef<UIntValue>& value = values[name];
        if (!value)
            value = FRef<UIntValue>::adopt(new UIntValue(0, 100));
        return value.get();
    }
    bool hasFlag(const char* name) override { return flags[name]; }
};

} // namespace skintest

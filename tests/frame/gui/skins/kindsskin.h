// A second small test skin with the switch, check box, up-down, toggle, display and group view
// kinds, an animated switch, a window shape, fonts and background colours, and pictures in JPEG
// and BMP beside PNG.
#pragma once

#include <filesystem>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapfilehandler.h"
#include "frame/gui/controls/ujpegfilehandler.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/fmemorystream.h"
#include "testskin.h"

namespace skintest {

// A picture of w x h through a handler that writes it (JPEG, BMP).
inline std::string drawWith(UGraphicFileHandler& handler, int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    FRef<UDIBitmap> bitmap = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(w, h), 24));
    uint8_t* bits = bitmap->getBits();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = bits + (h - 1 - y) * bitmap->getRowBytes() + x * 3;
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
        }
    FRef<FMemoryStream> stream = FRef<FMemoryStream>::adopt(new FMemoryStream);
    if (!handler.writeBitmap(bitmap.get(), stream.get()))
        return {};
    return std::string(stream->getBuffer(), static_cast<size_t>(stream->getSize()));
}

constexpr const char* kKindsXml = R"(<skin>
  <resources>
    <bitmap name="led" path="images/led.png"/>
    <bitmap name="icon" path="images/icon.bmp" mask="#FF00FF"/>
    <bitmap name="photo" path="images/photo.jpg"/>
    <bitmap name="bmRadioButton" path="images/radio.png"/>
    <filmstrip name="spin" path="images/spin.png" framecount="8" framealign="vertical" interval="40"/>
    <animation name="pulse" bitmap="spin" mode="repeat|forward|interrupt"/>
    <shape name="badge">
      <area bitmap="icon" offset="2,3" attach="right"/>
      <area bitmap="photo"/>
      <area bitmap="nosuch"/>
    </shape>
    <shape name="plain"><area bitmap="photo"/></shape>
    <shape name="empty"/>
  </resources>
  <scheme>
    <font name="label" face="Liberation Sans, Sans" size="15" style="bold"/>
  </scheme>
  <templates>
    <template name="Kinds" title="Kinds">
      <col margin="6">
        <row>
          <switch name="Power" bitmap="led" style="onoff" tip="Power"/>
          <switch name="Arm" bitmap="led" icon="icon" style="onoff"/>
          <switch name="Rec" bitmap="led" blink="Running" style="onoff"/>
          <switch name="Play" bitmap="led" style="onoff|immediate" onMouseover="pulse" onMousedown="blend"/>
          <switch name="Loop" title="Loop" style="onoff"/>
          <switch name="Caption" title="CaptionText" style="onoff"/>
        </row>
        <row>
          <checkbox name="Solo" title="Solo" style="cross"/>
          <checkbox name="Link" title="Link" bitmap="led"/>
          <checkbox name="Only" title="Only" style="cross|radio"/>
          <checkbox name="Plain" title="Plain"/>
          <bitmapradiobutton name="Pick" title="Pick"/>
        </row>
        <row>
          <updownbox name="Step" style="updown" size="0,0,16,24"/>
          <opttoggle name="Mode" title="Mode" style="border" size="0,0,90,20" bgcolor="#FFE080"/>
          <bitmapdisplay name="Meter" bitmap="spin" size="0,0,40,40"/>
          <image bitmap="photo"/>
          <font face="Liberation Serif" size="18" style="italic">
            <text name="Readout" style="border" size="0,0,120,24" bgcolor="#204060"/>
          </font>
          <decor style="solidrect" size="0,0,30,24" bgcolor="#C04020"/>
          <helpbutton title="Help" locator="kinds"/>
          <control name="Custom" class="AppOnly" size="0,0,20,20"/>
          <slider name="Fader" handle="led" background="led" stripcolor="#FF0000" style="vertical"/>
          <bitmapscale name="Level" bitmap="led" background="led" segmentsize="4"/>
        </row>
        <groupview name="Dock" style="horizontal|resize" size="0,0,420,90">
          <group name="Tools" title="Tool Box" style="hideable|dragable" sizelimit="40,30,400,200">
            <button name="Go" title="Go"/>
          </group>
          <group name="Both" style="hideable">
            <label title="Left" size="0,0,40,16"/>
            <label title="Right" size="0,20,40,16"/>
          </group>
        </groupview>
      </col>
    </template>
    <template name="Ask" title="Ask" shape="badge">
      <checkbox name="Agree" title="I agree"/>
      <switch name="Loop" title="Loop" style="onoff" size="0,30,60,20"/>
    </template>
    <template name="Dock:Wide" size="0,0,300,120">
      <groupview name="Dock" style="horizontal" size="0,0,300,100">
        <group name="Tools" title="Tools"><button name="Go" title="Go"/></group>
        <group name="Both"><label title="Both"/></group>
      </groupview>
    </template>
    <template name="Dock:Tall" size="0,0,160,260">
      <groupview name="Dock" style="vertical" size="0,0,150,250">
        <group name="Tools" title="Tools"><button name="Go" title="Go"/></group>
        <group name="Both"><label title="Both"/></group>
      </groupview>
    </template>
  </templates>
</skin>
)";

// Writes the kinds skin into folder.
inline void writeKindsSkin(const std::filesystem::path& folder)
{
    JpegFileHandler jpeg;
    UBitmapFileHandler bmp;
    writeFile(folder / "skin.xml", kKindsXml);
    // Two states of two frames each (off, off pressed, on, on pressed), 24 x 16 each.
    writeFile(folder / "images" / "led.png", drawPng(24, 64, [](int32_t x, int32_t y) {
                  const bool on = y >= 32, pressed = (y / 16) % 2 == 1;
                  if (x < 2 || x > 21 || y % 16 < 2 || y % 16 > 13)
                      return 0x303030u;
                  return on ? (pressed ? 0x30A030u : 0x40F040u) : (pressed ? 0x505050u : 0x707070u);
              }));
    writeFile(folder / "images" / "icon.bmp", drawWith(bmp, 12, 12, [](int32_t x, int32_t y) {
                  return (x - 6) * (x - 6) + (y - 6) * (y - 6) < 25 ? 0xFFFFFFu : 0xFF00FFu;
              }));
    writeFile(folder / "images" / "photo.jpg", drawWith(jpeg, 32, 24, [](int32_t x, int32_t y) {
                  return static_cast<uint32_t>((x * 8) << 16 | (y * 10) << 8 | 0x80);
              }));
    writeFile(folder / "images" / "radio.png", drawPng(13, 78, [](int32_t x, int32_t y) {
                  const int32_t fy = y % 13;
                  return (x - 6) * (x - 6) + (fy - 6) * (fy - 6) < (y >= 39 ? 30 : 10) ? 0x202020u : 0xE0E0E0u;
              }));
    writeFile(folder / "images" / "spin.png", drawPng(40, 40 * 8, [](int32_t x, int32_t y) {
                  return knobFrame(x, (y / 40) * 4 * 40 + y % 40);
              }));
}

} // namespace skintest

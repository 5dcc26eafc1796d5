// Two skin packs for the skin preference tests, written below a scratch skins folder: "Blue" (a
// "mailto:" contact, no preview) and "Green" (a plain address and a preview picture), each with a
// template "Page" of its own size.
#pragma once

#include <filesystem>
#include <string>

#include "frame/gui/skins/fskinmanager.h"
#include "frame/gui/skins/testskin.h"

namespace skinpacks {

inline std::string packXml(const char* application, const char* name, const char* contact, const char* preview,
                           const char* pageSize)
{
    std::string xml = std::string("<skin>\n  <header>\n    <info name=\"Application\" value=\"") + application + "\"/>\n" +
                      "    <info name=\"Skin-Name\" value=\"" + name + "\"/>\n    <info name=\"Author\" value=\"" + name +
                      " Studio\"/>\n    <info name=\"Contact\" value=\"" + contact + "\"/>\n";
    if (preview)
        xml += std::string("    <bitmap name=\"Preview-Bitmap\" path=\"") + preview + "\"/>\n";
    xml += std::string("  </header>\n  <scheme><color name=\"buttonface\" value=\"#") + (name[0] == 'B' ? "305080" : "308050") +
           "\"/></scheme>\n  <templates>\n    <template name=\"Page\" size=\"" + pageSize + "\">\n      <label title=\"" + name +
           "\" size=\"4,4,80,16\"/>\n    </template>\n  </templates>\n</skin>\n";
    return xml;
}

// The two packs' skin files, in the manager's order (by path).
struct Packs {
    std::filesystem::path blue, green;
};

inline Packs writePacks(const std::filesystem::path& skins, const char* application)
{
    Packs packs{skins / "Blue" / "Blue.xml", skins / "Green" / "skin.xml"};
    skintest::writeFile(packs.blue, packXml(application, "Blue", "mailto:blue@example.org", nullptr, "0,0,200,100"));
    skintest::writeFile(packs.green, packXml(application, "Green", "green@example.org", "preview.png", "0,0,300,120"));
    skintest::writeFile(skins / "Green" / "preview.png", skintest::drawPng(120, 60, [](int32_t x, int32_t y) {
                            return (x / 12 + y / 12) % 2 ? 0x40A060u : 0xE0F0E0u;
                        }));
    return packs;
}

} // namespace skinpacks

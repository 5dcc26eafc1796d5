// platform::listFontFamilies: the font families installed on the system, as fontconfig lists them,
// and the family that fontconfig substitutes for a requested name.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FontFamily {
    std::string name;
    bool fixedPitch = false; // every glyph equally wide
};

// Gives the font caches (cairo's and fontconfig's) back at exit, so leak checks see only the
// program's own allocations; whatever touches fonts first calls it.
void releaseFontCachesAtExit();

// Every installed family once, in fontconfig's order. Main thread (fontconfig's default config).
std::vector<FontFamily> listFontFamilies();
// The installed family fontconfig picks for a name (its aliases map "Arial" onto a metric twin);
// empty when there is no font at all.
std::string matchFontFamily(const std::string& requested);

} // namespace platform

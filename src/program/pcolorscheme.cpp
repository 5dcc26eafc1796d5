// PeloraScheme: its metrics table and font colours.
#include "program/pcolorscheme.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PeloraScheme, 0)

namespace {
constexpr int32_t kMetrics[UScheme::kMetricCount] = {6, 23, 80, 20, 80, 2, 16, 17, 20, 20, 2, 2, 20, 50, 2};
// Font index to scheme colour; -1 marks standard colour 3, and fonts 10 to 13 keep the base colours.
constexpr int32_t kFontColors[10] = {22, 16, -1, 16, 10, 10, 10, 22, 22, 25};
} // namespace

int32_t PeloraScheme::getMetric(int32_t index) const
{
    return index >= 0 && index < kMetricCount ? kMetrics[index] : 0;
}

bool PeloraScheme::loadColors()
{
    const bool loaded = UScheme::loadColors();
    applyFontColors();
    return loaded;
}

bool PeloraScheme::resetFonts()
{
    const bool reset = UScheme::resetFonts();
    applyFontColors();
    return reset;
}

void PeloraScheme::applyFontColors()
{
    for (int32_t font = 0; font < 10; ++font) {
        UFont changed = getFont(font);
        changed.setColor(kFontColors[font] < 0 ? UColor(3) : getColor(kFontColors[font]));
        setFont(font, changed);
    }
}

// PeloraScheme: the program's colour scheme, with its own metrics and the colours of its fonts.
#pragma once

#include "frame/gui/core/uscheme.h"

// Made by class name and held by whoever installs it; main thread.
class PeloraScheme : public UScheme {
    OX_CLASS(PeloraScheme, UScheme)
public:
    PeloraScheme() = default;
    PeloraScheme(const PeloraScheme& other) = default;

    // Answered from the program's own table; setMetric still writes the shared table it never reads.
    int32_t getMetric(int32_t index) const override;
    // The base colours and fonts, then the fonts take the program's colours.
    bool loadColors() override;
    bool resetFonts() override;

private:
    void applyFontColors();
};

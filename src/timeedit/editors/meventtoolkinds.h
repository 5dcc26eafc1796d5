// MEventToolKinds: what the event images make of a tool of the editors' tool set, which lies above
// them: the tools library installs the answer at static initialisation. Without it every such tool
// is of no kind.
#pragma once

#include <cstdint>

class GTool;

// Installed once before the program runs; read on the main thread.
class MEventToolKinds {
public:
    static constexpr uint32_t kCurve = 0x01;       // the curve tool, in any mode
    static constexpr uint32_t kTimeCurve = 0x02;   // the time editors' curve tool itself
    static constexpr uint32_t kDrawsEvents = 0x04; // a curve tool in the mode that draws events
    static constexpr uint32_t kSplits = 0x08;      // the split tool
    static constexpr uint32_t kGlues = 0x10;       // the glue tool

    using Classifier = uint32_t (*)(const GTool* tool);
    static void install(Classifier classifier);
    // The kinds of the tool; 0 for null.
    static uint32_t of(const GTool* tool);
};

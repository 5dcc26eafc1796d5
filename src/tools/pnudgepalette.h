// PNudgePalette, the editors' nudge strip: six buttons that trim the start, move, or trim the end of
// the selected events one step left or right through the "Nudge" commands.
#pragma once

#include <cstdint>

#include "frame/gui/controls/udecor.h"

// A view of the tool bar, owned by its parent. The button pictures are shared by every palette and
// live from start-up to shut-down. Main thread.
class PNudgePalette : public UFrame {
    OX_CLASS(PNudgePalette, UFrame)
public:
    // Button tags, in the order of the strip.
    static constexpr int32_t kStartLeft = 1000;
    static constexpr int32_t kStartRight = 1001;
    static constexpr int32_t kMoveLeft = 1002;
    static constexpr int32_t kMoveRight = 1003;
    static constexpr int32_t kEndLeft = 1004;
    static constexpr int32_t kEndRight = 1005;

    PNudgePalette() = default;
    // 200 x 30 at the position; the owner is not used.
    PNudgePalette(const UPoint& position, CmObject* owner);

    // A pressed button executes its "Nudge" command; its release does nothing.
    void update(CmObject* sender, int32_t code) override;
    // The palette has no frame of its own.
    bool drawFrame(const URect& update) override;

    // The translated tooltip of a button, null for another tag.
    static const char* getButtonTitle(int32_t tag);
    // The "Nudge" command name of a button, null for another tag.
    static const char* getCommandName(int32_t tag);

    // The shared button pictures and the "Nudge" commands (start-up), and their release (shut-down).
    static bool loadResources();
    static bool releaseResources();
};

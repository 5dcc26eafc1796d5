// MColorCommand: an event's own colour set as an index or as an RGB value, or removed.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;
class UColor;

// Reference-counted command, main thread; holds no references to its event and node (which may be
// null). Swaps the held colour with the event's "Farb" (index) or "Colr" (RGB) attribute.
class MColorCommand : public MCommand {
    OX_CLASS(MColorCommand, MCommand)
public:
    enum ColorFlags : uint16_t { kRemove = 0x8, kIndex = 0x10 };
    static const uint32_t kIndexKey; // "Farb"
    static const uint32_t kRgbKey;   // "Colr"

    // A negative index removes the colour.
    explicit MColorCommand(MEvent* event = nullptr, int32_t colorIndex = -1, MDataNode* node = nullptr);
    MColorCommand(MEvent* event, const UColor& color, MDataNode* node);

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    // Widens the changed ranges of everything the event contains, depth first.
    static void extendContentRanges(MEvent* event);

    int32_t getColorIndex() const { return colorIndex_; }
    uint32_t getRGB() const { return rgb_; }

private:
    MEvent* event_;
    MDataNode* node_;
    int32_t colorIndex_;
    uint32_t rgb_;
};

// UColorCell, a small control showing one packed colour that reports clicks to its value's target,
// and UColorCellArray, the two rows of the 33 standard colours whose value is the clicked index.
#pragma once

#include <cstdint>

#include "frame/gui/core/ucontrol.h"

class UColor;

// A view like every control: reference counted, owned by the view tree it is added to. Its value is
// an integer holding 0x00RRGGBB, shared with whoever made it. Main thread.
class UColorCell : public UControl {
    OX_CLASS(UColorCell, UControl)
public:
    static constexpr uint16_t kOffscreen = 0x01;  // kept for stored styles: windows compose off-screen anyway
    static constexpr uint16_t kFramed = 0x02;     // bevelled frame and selection outline
    static constexpr uint16_t kSelectOnly = 0x04; // a single click only selects

    UColorCell() = default;
    // Its own 0..2147483647 value holding the colour.
    UColorCell(const URect& rect, const UColor& color, uint16_t style);
    // The value is retained.
    UColorCell(const URect& rect, UValue* value, uint16_t style);

    void setColor(const UColor& color);
    // One colour shared by all cells, overwritten by every call: copy it at once.
    UColor& getColor() const;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    uint16_t getCellStyle() const { return cellStyle_; }

    // "Wheel" is refused: the wheel never changes a colour.
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    // Sends "ColorCell Selected" to the value's target.
    bool onMouseDown(const UPoint& where) override;

private:
    bool selected_ = false;
    uint16_t cellStyle_ = 0;
};

// The standard colours 0..15 in the first row and 16..32 in the second, each in a frame. Its value
// is the index; a click makes a user change of it. Owned like every view; main thread.
class UColorCellArray : public UControl {
    OX_CLASS(UColorCellArray, UControl)
public:
    UColorCellArray() = default;
    UColorCellArray(const URect& rect, UValue* value);

    int32_t getCellWidth() const { return cellWidth_; }
    // The standard colour index under a point of the client area.
    int32_t indexAt(const UPoint& where) const;
    bool onMouseDown(const UPoint& where) override;

private:
    int32_t cellWidth_ = 0;
};

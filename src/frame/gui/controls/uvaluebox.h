// UValueBox: the numeric field: the value's text with arrows and an optional value bar, changed by
// typing, the arrows, dragging, clicking, the wheel and the keys, as the mouse mode says.
#pragma once

#include <cstdint>

#include "frame/gui/controls/utextedit.h"

// Reference counted like every view; main thread. The gestures run nested loops of the controller
// until the mouse buttons are released.
class UValueBox : public UTextDisplay {
    OX_CLASS(UValueBox, UTextDisplay)
public:
    // Style bits besides those of the text display.
    static constexpr int32_t kNoArrows = 0x1000;
    static constexpr int32_t kClickSlider = 0x2000;
    static constexpr int32_t kNoAltSlider = 0x4000;
    static constexpr int32_t kEditBracket = 0x8000;
    static constexpr int32_t kValueBar = 0x10000;
    static constexpr int32_t kBarFromMiddle = 0x20000;
    // Mouse modes.
    static constexpr int32_t kTextOnClick = 0, kClickSteps = 1, kDragSteps = 2;

    UValueBox();
    // Without a value, a 0..100 integer value of its own.
    UValueBox(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    // Its own integer value in min..max, set to `initial`.
    UValueBox(const URect& rect, int32_t style, int32_t initial, int32_t min, int32_t max, const char* name,
              int32_t margin);
    UValueBox(const UValueBox& other);
    ~UValueBox() override;

    void update(CmObject* sender, int32_t code) override;
    bool initialize() override;
    // The wheel steps the value (consumed also while it is disabled).
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    bool wantsFocus() const override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool showFocus(bool show) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void updateClientRect() override;
    bool onFrameMouseDown(const UPoint& where) override;
    void setValueObject(UValue* value) override;

    void setDefaultValue(int32_t value) { defaultValue_ = value; }
    int32_t getDefaultValue() const { return defaultValue_; }
    static int32_t getMouseMode();
    static void setMouseMode(int32_t mode);
    // Changes the value by n steps: wide ranges move by 1 % of the range per step.
    void step(int32_t n);
    // Opens the popup slider beside the box and lets it follow the mouse until release.
    void showPopupSlider(bool horizontal);
    UTextEditCell& getCell() { return cell_; }

private:
    int32_t arrowWidth() const { return (getStyle() & kLed) ? 6 : 10; }
    bool hasArrows() const { return !(getStyle() & kNoArrows); }
    void beginEdit();
    void endEdit();
    // Ctrl held: the default value is set (when it differs); true.
    bool resetOnCtrl();
    bool onBar(const UPoint& where) const;
    void middleDrag(const UPoint& where);
    void clickRepeat();
    void leftDrag(const UPoint& where);
    void arrowRepeat(int32_t zone);
    // The zone of the arrows under a point in frame coordinates: 1 upper, 2 lower, 0 none.
    int32_t arrowZone(const UPoint& frame) const;
    URect arrowColumn() const;
    void drawArrows(UDrawPort& port, int32_t highlight);
    void drawValueBar(UDrawPort& port);
    URect frameArea() const;

    UTextEditCell cell_;
    int32_t defaultValue_ = 0;
};

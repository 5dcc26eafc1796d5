// UOptionMenu: a text control showing the current choice of a menu (or of any value's texts) with a
// drop-down arrow, choosing another through a popup menu, the wheel or keys; and the arrow glyph.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/controls/utextdisplay.h"

class UDrawPort;
class UMenu;

// Reference counted like every view; holds one reference to its menu and one to its value. Main
// thread; a click runs the popup menu's own loop.
class UOptionMenu : public UTextDisplay {
    OX_CLASS(UOptionMenu, UTextDisplay)
public:
    // Style bits read by the option menu (besides those of UTextDisplay).
    static constexpr int32_t kNoFocus = 0x2;
    static constexpr int32_t kLabelLeft = 0x4;
    static constexpr int32_t kNoAutoWidth = 0x20;
    static constexpr int32_t kFlat = 0x40;
    static constexpr int32_t kNoClient = 0x200;
    static constexpr int32_t kNoArrow = 0x1000;
    static constexpr int32_t kOpenBelow = 0x2000;
    static constexpr int32_t kTitleMode = 0x4000;
    static constexpr int32_t kResendCurrent = 0x8000;
    static constexpr int32_t kUpdateStates = 0x10000;
    static constexpr int32_t kColumns = 0x20000;
    // State bits.
    static constexpr uint8_t kFocusOnClick = 0x04;
    static constexpr uint8_t kPressed = 0x10;

    // Text display default, left alignment, no menu (creation by class name).
    UOptionMenu();
    // Over a menu: a UMenuValue of its entries (by index or tag) that the control alone holds.
    UOptionMenu(const URect& rect, int32_t style, UMenu* menu, const char* name, int32_t margin, bool byTag);
    // Over any value; a UMenuValue brings its menu and mode.
    UOptionMenu(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    UOptionMenu(const UOptionMenu& other);
    ~UOptionMenu() override;

    virtual UMenu* getMenu() const { return menu_.get(); }
    // A new UMenuValue by index over the menu, keeping the old value's target and tag; it starts at 0.
    virtual void setMenu(UMenu* menu);

    int32_t handleMessage(FMessage& message) override;
    // A change of the value is drawn and shown by the window.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onFrameMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool showFocus(bool show) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void updateClientRect() override;
    void getText(CmCString& out) override;

    uint8_t getState() const { return state_; }
    void setStateBits(uint8_t bits, bool on) { state_ = on ? (state_ | bits) : (state_ & ~bits); }
    int32_t getArrowWidth() const { return (getStyle() & kFlat) ? 6 : 12; }

private:
    void applyNameRule(const char* name);
    void drawArrowArea(UDrawPort& port);
    void drawPressedState();
    void popupMenu(const UPoint& at);
    void popupValueTexts(const UPoint& at);

    FRef<UMenu> menu_;
    bool byTag_ = false;
    uint8_t state_ = 0;
};

// A small solid triangle centred in the rectangle: direction 0 left, 1 right, 2 up, 3 down.
void drawArrowGlyph(UDrawPort& port, const URect& rect, int32_t direction);

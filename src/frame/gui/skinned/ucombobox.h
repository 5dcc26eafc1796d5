// UPasswordDisplay, a text field that shows one star per character, and UComboBox, a text field with
// a drop-down button that offers suggested texts from a menu.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/controls/utextedit.h"

class UMenu;
class UUpDownBox;

// A text edit in password mode. Drawing always shows stars; getText gives the real text unless the
// owner set style bit kMaskText. Reference counted like every view; main thread.
class UPasswordDisplay : public UTextEdit {
    OX_CLASS(UPasswordDisplay, UTextEdit)
public:
    static constexpr int32_t kMaskText = 0x1000;

    UPasswordDisplay();
    // Its own text value with the initial text.
    UPasswordDisplay(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin);
    UPasswordDisplay(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    UPasswordDisplay(const UPasswordDisplay& other) = default;

    void getText(CmCString& out) override;
    void drawText(UDrawPort& port, const URect& rect) override;
};

// A text display whose text lives in a child text edit, with a drop-down button (an up-down box)
// beside it. Holds one reference to its menu (never null after construction with arguments); the
// children live as its child views. Reference counted like every view; main thread.
class UComboBox : public UTextDisplay {
    OX_CLASS(UComboBox, UTextDisplay)
public:
    static constexpr int32_t kButtonTag = 1;

    // No menu and no children until initialize (creation by class name).
    UComboBox() = default;
    // Null menu: an empty one. The edit starts with the combo box's name as its text.
    UComboBox(const URect& rect, int32_t style, const char* name, UMenu* menu);
    UComboBox(const UComboBox& other);
    ~UComboBox() override;

    // Builds the edit and the button; true.
    bool initialize() override;
    // The button's value (tag 1) pressed: pops up the menu; a chosen entry's text goes to the edit.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onIdle() override;
    bool moved() override;
    void setFont(const UFont& font) override;
    void setAlignment(int32_t alignment) override;
    void setBrush(const UBrush& brush) override;
    void setStyle(int32_t style) override;
    void getText(CmCString& out) override;
    bool setText(const char* text) override;

    UMenu* getMenu() const { return menu_.get(); }
    UTextEdit* getEdit() const { return edit_; }
    UUpDownBox* getButton() const { return button_; }

private:
    FRef<UMenu> menu_;
    UTextEdit* edit_ = nullptr;
    UUpDownBox* button_ = nullptr;
};

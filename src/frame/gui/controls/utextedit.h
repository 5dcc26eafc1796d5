// UTextEditCell: the edit field a text field opens over itself while it has the focus, and hands
// the typed text to its value when it closes; UTextEdit: the text display that embeds one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frame/gui/controls/unativeedit.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/ukeycode.h"

class UValue;
class UView;

// Embedded in the field that owns it (a text edit, a value box); it neither retains its owner nor
// its value, which the owner keeps. Main thread.
class UTextEditCell : public CmObject {
    OX_CLASS(UTextEditCell, CmObject)
public:
    static constexpr uint8_t kMoveOn = 0x01;   // Return and Tab move to the next field in any window
    static constexpr uint8_t kPassword = 0x02; // the text is masked and never leaves the field
    static constexpr uint8_t kClosing = 0x04;

    UTextEditCell() = default;
    // A copy has no edit field of its own.
    UTextEditCell(const UTextEditCell& other);
    ~UTextEditCell() override;

    int32_t handleMessage(FMessage& message) override;

    void init(UView* owner, UValue* value);
    void setValue(UValue* value);
    // With the field open it gets the text; else the value reads it and its text is kept.
    void setText(const char* text);
    // The open field's text (all of it), else the kept one.
    std::string getText() const;
    const std::string& getCellText() const { return text_; }
    void setSelection(int32_t start, int32_t end);
    // Opens the edit field over the owner's client area.
    void activate(const UFont& font, const UBrush& brush, int32_t alignment);
    // Closes the field and hands its text to the value.
    void deactivate();
    bool handleKey(const UKeyCode& key);
    bool onKeyUp(const UKeyCode&) { return true; }
    // A press on an unfocused owner gives it the focus; on the open field it places the caret.
    bool onMouseDown(const UPoint& where);
    bool onMouseMove(const UPoint& where);
    // Draws the open field (true); false when the owner draws itself.
    bool draw(const URect& rect);
    // Reads the value's text again; true when the open field took it.
    bool refresh();
    bool isFull() const;
    // Moves the focus away from the owner: to the next field of a dialog, else to an ancestor.
    void leaveField();

    bool isOpen() const { return edit_ != nullptr; }
    UNativeEdit* getEdit() const { return edit_.get(); }
    void setFlags(uint8_t flags) { cellFlags_ = flags; }
    uint8_t getFlags() const { return cellFlags_; }
    void setMoveOn(bool on) { cellFlags_ = on ? (cellFlags_ | kMoveOn) : (cellFlags_ & ~kMoveOn); }
    void setPassword(bool on) { cellFlags_ = on ? (cellFlags_ | kPassword) : (cellFlags_ & ~kPassword); }
    bool isPassword() const { return (cellFlags_ & kPassword) != 0; }
    void setMaxLength(int32_t length) { maxLength_ = length; }
    int32_t getMaxLength() const { return maxLength_; }

private:
    void readValue();
    void wipeKept();
    URect editRectInOwner() const;

    UView* owner_ = nullptr;
    UValue* value_ = nullptr;
    std::string text_;
    UBrush editBrush_;
    std::unique_ptr<UNativeEdit> edit_;
    uint8_t cellFlags_ = 0;
    int32_t maxLength_ = -1;
    // The press that moved the focus here also reaches the field: it must not undo the selection.
    bool openedByPress_ = false;
    UPoint openedAt_;
};

// Reference counted like every view; main thread.
class UTextEdit : public UTextDisplay {
    OX_CLASS(UTextEdit, UTextDisplay)
public:
    UTextEdit();
    // Its own text value holding `text`.
    UTextEdit(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin);
    UTextEdit(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    UTextEdit(const UTextEdit& other);
    ~UTextEdit() override;

    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onIdle() override { return false; }
    bool moved() override;
    void removed(UView* parent) override;
    void attached(UView* parent) override;
    void setValueObject(UValue* value) override;
    void setStyle(int32_t style) override;
    void getText(CmCString& out) override;
    bool setText(const char* text) override;
    // A password is drawn masked also while it is not edited.
    void drawText(UDrawPort& port, const URect& rect) override;

    const std::string& getCellText() const { return cell_.getCellText(); }
    void setSelection(int32_t start, int32_t end) { cell_.setSelection(start, end); }
    void leaveField() { cell_.leaveField(); }
    void setPassword(bool on) { cell_.setPassword(on); }
    void setMaxLength(int32_t length) { cell_.setMaxLength(length); }
    UTextEditCell& getCell() { return cell_; }

protected:
    UTextEditCell cell_;
};

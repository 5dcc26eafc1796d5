// TTimeControl: the control that shows a time value as text in its display format and edits it
// field by field: digits typed into the current field, arrows, the wheel, clicks on the upper and
// lower zones, clicks with either button, or vertical dragging.
#pragma once

#include <memory>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"
#include "transport/ttimevalue.h"

// Made by its parent view, which owns it; main thread. It retains its value and is a dependent of
// it; while editing it keeps the text being typed and commits it when editing ends.
class UModalDialog;
class UStringValue;
class UTextEditCell;

class TTimeControl : public UView {
    OX_CLASS(TTimeControl, UView)
public:
    TTimeControl();
    TTimeControl(const URect& size, TTimeValue* value, const char* name);
    TTimeControl(const TTimeControl& other);
    ~TTimeControl() override;

    TTimeValue* getValue() const { return value_.get(); }
    void setValue(TTimeValue* value);
    void setFont(int32_t size, bool bold) { fontSize_ = size, bold_ = bold; }

    // The time's text; while editing field by field, the text being typed.
    std::string getText() const;
    // The value parses the text as a user's change; false when the value is disabled.
    bool setText(const char* text);

    // The fields of the display format, counting subframes only when they are shown.
    int32_t countFields() const;
    int32_t getFieldDigits(int32_t field) const;
    // The characters [start, end) of a field in a text (after a leading "-").
    void getFieldSpan(const std::string& text, int32_t field, int32_t& start, int32_t& end) const;
    int32_t fieldAtPoint(const UPoint& where);
    void selectField(int32_t field);
    static int32_t getCurrentField();
    bool isFieldMode() const { return fieldMode_; }
    // Steps a field by count units, carrying into its neighbours; with report a user's change.
    void stepField(int32_t field, int32_t count, bool report);
    // Sets the typed text into the value as a user's change.
    void commitEdit();
    // Leaves field mode; with commit the typed text becomes the value.
    void endEditing(bool commit);

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    bool onDragEnter(UDragPack* pack, const UPoint& where) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    // Copies the value's time to the clipboard; pastes a time from it (false when it holds none).
    void copyTime();
    bool pasteTime();
    // Whole-text entry: an edit field over the control whose text the value parses when it closes.
    void openTextEntry();
    void closeTextEntry();
    bool isTextEntryOpen() const;
    UTextEditCell* getTextEntry() const { return textEntry_.get(); }
    // The "Add" (add true) or "Subtract" popup: a small dialog with a time control whose time is
    // added to or subtracted from this control's value when it is committed.
    void openPopup(bool add);
    static UModalDialog* getPopup();
    void onFocusGained() override;
    void onFocusLost() override;
    void removed(UView* parent) override;
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

private:
    int32_t formatKind() const;
    char separatorAfter(int32_t field) const;
    void typeDigit(int32_t digit);
    void typeBack();
    void beginFieldMode();
    int32_t zoneOf(const UPoint& where) const;
    void repeatSteps(int32_t count, int32_t firstDelay, int32_t secondDelay, int32_t laterDelay);

    void leaveFieldMode();
    void applyPopupTime(const TTime& time);

    FRef<TTimeValue> value_;
    std::unique_ptr<UTextEditCell> textEntry_;
    FRef<UStringValue> entryText_; // the edit field's text while it is open
    FRef<TTimeValue> popupValue_; // the popup's time while it is open
    bool popupAdds_ = false;
    std::string editText_;
    int8_t typedCount_ = 0;
    bool fieldMode_ = false;
    bool barOnly_ = false;
    bool dragging_ = false;
    int32_t dragY_ = 0;
    int32_t dragAccumulator_ = 0;
    bool dragStepped_ = false;
    int32_t fontSize_ = 12;
    bool bold_ = false;
};

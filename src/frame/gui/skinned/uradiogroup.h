// Radio groups: the radio button, the group view that links its buttons and reports the selected
// index, the control that builds one button per named item of its value, and the view-less group
// that keeps at most one of several values on.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/controls/udialogcontrol.h"

class UBitmapCollection;
class UIntValue;

// A control hosting a native radio button (drawn by the program): the user switches it on, never
// off. Reference counted like every view; holds one reference to its value. Main thread.
class URadioButton : public UDialogControl {
    OX_CLASS(URadioButton, UDialogControl)
public:
    URadioButton() = default;
    // A null value makes a boolean value of the button's own. The title is the view's name.
    URadioButton(const URect& rect, UValue* value, const char* title);
    URadioButton(const URadioButton& other) : UDialogControl(other) {}

    bool isChecked() const { return native_ && native_->pressed; }

    void update(CmObject* sender, int32_t code) override;
    bool drawFrame(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void removed(UView* parent) override;
    void attached(UView* parent) override;
};

// A view whose control children are linked radio buttons; its own value holds the selected index and
// tells a bound target. Reference counted like every view; main thread. It listens to its buttons'
// values only while attached.
class URadioGroup : public UView {
    OX_CLASS(URadioGroup, UView)
public:
    URadioGroup();
    explicit URadioGroup(const URect& rect);
    URadioGroup(const URadioGroup& other);
    ~URadioGroup() override;

    void setTarget(CmObject* target, int32_t tag);
    void setSelected(int32_t index);
    int32_t getSelected() const;
    void setEnabled(bool enable);
    UControl* getButton(int32_t index) const;
    UControl* findButton(int32_t tag) const;
    UIntValue* getOwnValue() const { return value_.get(); }

    bool addView(UView* child) override;
    bool removeView(UView* child) override;
    void attached(UView* parent) override;
    void removed(UView* parent) override;
    void update(CmObject* sender, int32_t code) override;

private:
    bool isBound() const;
    void listen(bool on);

    FRef<UIntValue> value_;
    bool listening_ = false;
};

// A control whose value is a list of named items; builds one radio button per item and keeps value
// and buttons in step. Reference counted like every view; main thread.
class URadioGroupControl : public UControl {
    OX_CLASS(URadioGroupControl, UControl)
public:
    static constexpr int16_t kSideBySide = 0x200;

    URadioGroupControl();
    explicit URadioGroupControl(UValue* value);
    // A bitmap collection asks for bitmap switches, which this program has not yet: radio buttons
    // stand in for them.
    URadioGroupControl(const URect& rect, int16_t flags, UValue* value, UBitmapCollection* bitmaps);
    URadioGroupControl(const URadioGroupControl& other) : UControl(other), flags_(other.flags_) {}
    ~URadioGroupControl() override;

    void update(CmObject* sender, int32_t code) override;
    int32_t countItems() const;
    UControl* getItem(int32_t index) const;

private:
    int16_t flags_ = 0;
};

// Links boolean values so that at most one of them is on. Reference counted (one reference at
// construction); holds one reference to each value and is its dependent. Main thread.
class URadioValueGroup : public FShared {
    OX_CLASS(URadioValueGroup, FShared)
public:
    URadioValueGroup() = default;
    URadioValueGroup(const URadioValueGroup& other);
    ~URadioValueGroup() override;

    void addValue(UValue* value);
    void update(CmObject* sender, int32_t code) override;

private:
    std::vector<UValue*> values_;
};

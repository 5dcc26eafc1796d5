// UListBox: a control that shows every value of its value's range as a row of a string list and makes
// the selected row the value.
#pragma once

#include <cstdint>

#include "frame/gui/core/ucontrol.h"

class UStringList;

// Reference counted like every view; holds one reference to its value. The list is its child view
// (owned by the view tree) and it is the list's dependent. Main thread.
class UListBox : public UControl {
    OX_CLASS(UListBox, UControl)
public:
    UListBox() = default;
    // A named list box shows its name in a column header.
    UListBox(const URect& rect, int32_t style, const char* name, UValue* value);
    UListBox(const UListBox& other);
    ~UListBox() override;

    UStringList* getList() const { return list_; }
    void update(CmObject* sender, int32_t code) override;

private:
    void refill();

    UStringList* list_ = nullptr;
    bool echo_ = false; // set while the box itself sets its value from the list
};

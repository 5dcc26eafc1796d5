// The list box: rows from the value's range and texts, the selected row as the value.
#include "frame/gui/skinned/ulistbox.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/ustringlist.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UListBox, 0)

UListBox::UListBox(const URect& rect, int32_t style, const char* name, UValue* value) : UControl(rect, name, value)
{
    list_ = new UStringList(URect(0, 0, getWidth(), getHeight()), style | 0x200000, name);
    list_->setAttachment(0xf00);
    addView(list_);
    list_->addDependent(this);
    update(getValueObject(), 1);
}

// A copy has no list of its own: it shows its value only once a list is given, like one made by name.
UListBox::UListBox(const UListBox& other) : UControl(other) {}

UListBox::~UListBox()
{
    if (list_)
        list_->removeDependent(this);
}

void UListBox::refill()
{
    UValue* value = getValueObject();
    UView* window = getWindow();
    UWindow* shown = fCast<UWindow>(window);
    if (shown)
        shown->setDeferDrawing(true);
    value->setNotifying(false);
    const int32_t min = value->getMin();
    const int64_t n = int64_t(value->getMax()) - min + 1;
    const int32_t current = value->getValue();
    const int32_t c = list_->countStrings();
    CmCString text;
    if (n > c) {
        for (int32_t i = 0; i < c; ++i) {
            value->setValue(min + i);
            value->getText(text);
            if (std::strcmp(text.getText(), list_->getString(i)) != 0)
                list_->setString(i, text.getText());
        }
        for (int64_t i = c; i < n; ++i) {
            value->setValue(static_cast<int32_t>(min + i));
            value->getText(text);
            list_->addString(text.getText());
        }
    } else {
        list_->removeAll();
        for (int64_t i = 0; i < n; ++i) {
            value->setValue(static_cast<int32_t>(min + i));
            value->getText(text);
            list_->addString(text.getText());
        }
    }
    value->setValue(current);
    value->setNotifying(true);
    list_->selectRow(current - min);
    list_->invalidateRow(current - min);
    if (shown) {
        shown->setDeferDrawing(false);
        shown->paint(true);
    }
}

void UListBox::update(CmObject* sender, int32_t code)
{
    if (list_ && sender == list_ && code == 1) {
        const int32_t row = list_->getFirstSelectedRow();
        UValue* value = getValueObject();
        // Only a real change sets the echo flag: an unchanged value sends no notification that
        // would clear it, and the next outside change would then be taken for the echo.
        if (row >= 0 && value->getMin() + row != value->getValue()) {
            echo_ = true;
            value->setValue(value->getMin() + row);
            changed(1);
        }
        UControl::update(sender, code);
        return;
    }
    if (list_ && sender == getValueObject() && code == 1) {
        if (echo_) {
            echo_ = false;
            return;
        }
        refill();
    }
    UControl::update(sender, code);
}

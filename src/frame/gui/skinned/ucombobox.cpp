// The password display and the combo box: stars in place of the text, and the edit with its
// drop-down button and menu of suggestions.
#include "frame/gui/skinned/ucombobox.h"

#include <string>

#include "frame/base/fclass.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UPasswordDisplay, 0)
OX_REGISTER_CLASS(UComboBox, 0)

// ---- password display

UPasswordDisplay::UPasswordDisplay() { setPassword(true); }

UPasswordDisplay::UPasswordDisplay(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin)
    : UTextEdit(rect, style, text, name, margin)
{
    setPassword(true);
}

UPasswordDisplay::UPasswordDisplay(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UTextEdit(rect, style, value, name, margin)
{
    setPassword(true);
}

void UPasswordDisplay::getText(CmCString& out)
{
    UTextEdit::getText(out);
    if (getStyle() & kMaskText)
        out.assign(std::string(static_cast<size_t>(out.getLength()), '*').c_str());
}

void UPasswordDisplay::drawText(UDrawPort& port, const URect& rect)
{
    // The edit draws a password field masked whatever the style bit says.
    UTextEdit::drawText(port, rect);
}

// ---- combo box

UComboBox::UComboBox(const URect& rect, int32_t style, const char* name, UMenu* menu)
    : UTextDisplay(rect, style, nullptr, name, -1), menu_(FRef<UMenu>::retain(menu))
{
    if (!menu_)
        menu_ = FRef<UMenu>::adopt(new UMenu(nullptr, 0x80));
    UComboBox::initialize();
}

UComboBox::UComboBox(const UComboBox& other) : UTextDisplay(other), menu_(other.menu_)
{
}

UComboBox::~UComboBox() = default;

bool UComboBox::initialize()
{
    if (edit_)
        return true;
    updateClientRect();
    // The whole control: the text display's label area is not used.
    const int32_t w = getSize().getWidth(), h = getSize().getHeight();
    edit_ = new UTextEdit(URect(0, 0, w - h - 3, h), 1, getName(), nullptr, 0);
    edit_->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
    edit_->setAlignment(1);
    addView(edit_);
    button_ = new UUpDownBox(URect(w - h + 1, 1, w - 2, h - 2), UUpDownBox::kArrowDown, nullptr, nullptr);
    button_->setTarget(this, kButtonTag);
    button_->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
    addView(button_);
    setWantsFocus(true);
    return true;
}

void UComboBox::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!sender || !sender->isKindOf<UValue>() || !button_ || sender != button_->getValueObject())
        return;
    auto* value = static_cast<UValue*>(sender);
    if (value->getValue() == 0 || value->getTag() != kButtonTag || !menu_ || !edit_)
        return;
    UPoint corner(0, edit_->getSize().getHeight());
    edit_->localToScreen(corner);
    const int32_t index = UNestedLoop::get().popupMenu(menu_.get(), corner, nullptr);
    if (index < 0 || index >= menu_->countItems())
        return;
    if (UMenuItem* item = menu_->getItem(index)) {
        edit_->setText(item->getText().getText());
        edit_->invalidate();
    }
}

bool UComboBox::draw(const URect& update) { return UView::draw(update); }
bool UComboBox::redraw(const URect&) { return true; }

bool UComboBox::onMouseDown(const UPoint& where)
{
    if (edit_) {
        const URect& r = edit_->getSize();
        if (where.x >= r.left && where.x < r.right && where.y >= r.top && where.y < r.bottom) {
            UPoint inner(where);
            edit_->parentToLocal(inner);
            return edit_->onMouseDown(inner);
        }
    }
    return UView::onMouseDown(where);
}

bool UComboBox::onKeyDown(const UKeyCode& key) { return edit_ ? edit_->onKeyDown(key) : false; }
bool UComboBox::onKeyUp(const UKeyCode& key) { return edit_ ? edit_->onKeyUp(key) : false; }

void UComboBox::onFocusGained()
{
    if (edit_)
        edit_->onFocusGained();
}

void UComboBox::onFocusLost()
{
    if (edit_)
        edit_->onFocusLost();
}

bool UComboBox::onIdle() { return edit_ ? edit_->onIdle() : false; }

bool UComboBox::moved()
{
    if (edit_)
        edit_->onFocusLost(); // typing ends when the box moves
    return UTextDisplay::moved();
}

void UComboBox::setFont(const UFont& font)
{
    if (edit_)
        edit_->setFont(font);
}

void UComboBox::setAlignment(int32_t alignment)
{
    if (edit_)
        edit_->setAlignment(alignment);
}

void UComboBox::setBrush(const UBrush& brush)
{
    if (edit_)
        edit_->setBrush(brush);
}

void UComboBox::setStyle(int32_t style)
{
    if (edit_)
        edit_->setStyle(style);
    else
        UTextDisplay::setStyle(style);
}

void UComboBox::getText(CmCString& out)
{
    if (edit_)
        edit_->getText(out);
    else
        out.assign("");
}

bool UComboBox::setText(const char* text) { return edit_ ? edit_->setText(text) : false; }

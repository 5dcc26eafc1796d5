// The text edit cell and the text edit: editing in place while the field has the focus.
#include "frame/gui/controls/utextedit.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeytable.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UTextEditCell, 0)
OX_REGISTER_CLASS(UTextEdit, 0)

namespace {
constexpr int32_t kReturnPressesDefault = static_cast<int32_t>(0x80000000u);

std::string textEditTextOf(const UValue* value)
{
    CmCString text;
    value->getText(text);
    return text.getText() ? text.getText() : "";
}

void textEditWipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

// The X11 key symbol behind a framework key: the named key's, or the character's (ASCII and
// Latin-1 characters are their own key symbols).
uint32_t keySymOf(const UKeyCode& key)
{
    if (key.code)
        return UKeyTable::keySymFor(key.code);
    uint32_t sym = key.character;
    if (sym >= 'A' && sym <= 'Z')
        sym += 'a' - 'A';
    return sym;
}

void invalidateWhole(UView* view) { view->invalidate(URect(0, 0, view->getWidth(), view->getHeight())); }

std::string masked(const std::string& text)
{
    size_t characters = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return std::string(characters, '*');
}
} // namespace

// ---- The cell ----------------------------------------------------------------------------------

UTextEditCell::UTextEditCell(const UTextEditCell& other)
    : CmObject(other), owner_(other.owner_), value_(other.value_), text_(other.text_),
      editBrush_(other.editBrush_), cellFlags_(other.cellFlags_ & ~kClosing), maxLength_(other.maxLength_)
{
}

UTextEditCell::~UTextEditCell()
{
    if (edit_) {
        // The owner is being destroyed: the field closes without asking anyone.
        if (UController::get()->getTextEditView() == owner_)
            UController::get()->setTextEditView(nullptr);
        edit_.reset();
    }
    wipeKept();
}

int32_t UTextEditCell::handleMessage(FMessage& message)
{
    // The idle tick is taken and ignored; the cell handles nothing else.
    (void)message;
    return 0;
}

void UTextEditCell::wipeKept() { std::fill(text_.begin(), text_.end(), '\0'); }

void UTextEditCell::readValue()
{
    wipeKept();
    text_ = value_ ? textEditTextOf(value_) : std::string();
}

void UTextEditCell::init(UView* owner, UValue* value)
{
    owner_ = owner;
    value_ = value;
    if (value_)
        readValue();
}

void UTextEditCell::setValue(UValue* value)
{
    value_ = value;
    readValue();
}

void UTextEditCell::setText(const char* text)
{
    if (edit_) {
        edit_->setText(text ? text : "");
        return;
    }
    wipeKept();
    text_ = text ? text : "";
    if (value_ && value_->isEnabled()) {
        value_->setText(text_.c_str());
        readValue();
    }
}

std::string UTextEditCell::getText() const { return edit_ ? edit_->getText() : text_; }

void UTextEditCell::setSelection(int32_t start, int32_t end)
{
    if (edit_) {
        edit_->setSelection(start, end);
        if (owner_)
            invalidateWhole(owner_);
    }
}

URect UTextEditCell::editRectInOwner() const
{
    if (!edit_ || !owner_)
        return URect();
    UPoint offset;
    owner_->localToWindowOffset(offset);
    URect r(edit_->rect);
    r.offset(-offset.x, -offset.y);
    return r;
}

void UTextEditCell::activate(const UFont& font, const UBrush& brush, int32_t alignment)
{
    editBrush_ = brush;
    if (!owner_ || !value_ || !value_->isEnabled() || (cellFlags_ & kClosing))
        return;
    if (!owner_->getWindow() || edit_)
        return;
    readValue();
    UPoint offset;
    owner_->localToWindowOffset(offset);
    URect rect(offset.x, offset.y, offset.x + owner_->getWidth(), offset.y + owner_->getHeight());
    auto* display = dynamic_cast<UTextDisplay*>(owner_);
    if ((alignment & 0x01) && display && (display->getStyle() & UTextDisplay::kFramed))
        rect.left += 3;
    URect line;
    UOffscreen::getTextBoundsForFont(font, "MgMgMg", line);
    rect.top += (owner_->getHeight() - line.getHeight()) / 2;
    rect.bottom = rect.top + line.getHeight();
    const int32_t align = alignment == 2 ? UNativeEdit::kAlignRight
                          : alignment == 1 ? UNativeEdit::kAlignLeft
                                           : UNativeEdit::kAlignCentre;
    edit_ = std::make_unique<UNativeEdit>(rect, text_, align, isPassword());
    edit_->id = UDialogControl::nextControlId();
    edit_->font = font;
    edit_->background = brush;
    edit_->setLimit(maxLength_);
    // A press that gave the focus opened the field: it selects all and places no caret.
    openedByPress_ = true;
    openedAt_ = UController::get()->getLastClickPosition();
    UController::get()->setTextEditView(owner_);
    edit_->setSelection(0, -1);
    invalidateWhole(owner_);
}

void UTextEditCell::deactivate()
{
    if (!edit_)
        return;
    cellFlags_ |= kClosing;
    // The whole text is taken: a field has no length limit unless its maxLength says so.
    std::string typed = edit_->getText();
    edit_.reset();
    UController* controller = UController::get();
    if (controller->getTextEditView() == owner_)
        controller->setTextEditView(nullptr);
    if (value_ && value_->isEnabled()) {
        if (typed != text_)
            setText(typed.c_str());
        else if (controller->getModifiers() != 0 && value_->getTarget())
            value_->getTarget()->update(value_, 1);
    }
    textEditWipe(typed);
    // A password is the value's alone once it is committed.
    if (isPassword())
        textEditWipe(text_);
    if (owner_) {
        owner_->changed(1);
        invalidateWhole(owner_);
    }
    cellFlags_ &= ~kClosing;
}

bool UTextEditCell::handleKey(const UKeyCode& key)
{
    switch (key.code) {
    case UKeys::kTab:
    case UKeys::kPageUp:
    case UKeys::kPageDown: return false;
    case UKeys::kReturn:
    case UKeys::kEnter: {
        if (!owner_)
            return true;
        owner_->retain();
        // The focus moves on first, so that the next field is found from this one; losing the
        // focus commits. Where it cannot move, the field closes here.
        leaveField();
        if (edit_)
            owner_->onFocusLost();
        auto* dialog = dynamic_cast<UModalDialog*>(owner_->getWindow());
        if (dialog && (dialog->getStyle() & kReturnPressesDefault))
            dialog->onKeyDown(key);
        owner_->release();
        return true;
    }
    case UKeys::kEscape:
        if (value_ && owner_) {
            // The typed text is dropped: the value is deaf and disabled while the field closes.
            owner_->retain();
            UValue* value = value_;
            value->retain();
            value->setNotifying(false);
            value->setEnabled(false);
            leaveField();
            if (edit_)
                owner_->onFocusLost();
            value->setEnabled(true);
            value->setNotifying(true);
            value->release();
            invalidateWhole(owner_);
            owner_->release();
        }
        return true;
    case UKeys::kUp:
    case UKeys::kDown:
        if (value_ && (value_->getStyle() & 0x03)) {
            if (key.code == UKeys::kUp)
                value_->increment();
            else
                value_->decrement();
            refresh();
            return true;
        }
        return false;
    default: break;
    }
    if (!edit_)
        return false;
    openedByPress_ = false;
    if ((key.modifiers & ~UKeyCode::kShift) == 0 && key.code == 0 && isFull())
        return true;
    edit_->handleKey(keySymOf(key), key.modifiers);
    if (owner_)
        invalidateWhole(owner_);
    return true;
}

bool UTextEditCell::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    if (edit_ && openedByPress_) {
        openedByPress_ = false;
        const UPoint& click = controller->getLastClickPosition();
        if (click.x == openedAt_.x && click.y == openedAt_.y)
            return true;
    }
    if (edit_) {
        const URect r = editRectInOwner();
        const int32_t x = where.x - r.left;
        if (controller->getClickButton() == 2) {
            edit_->pastePrimary(x);
        } else {
            edit_->pressAt(x, (controller->getModifiers() & UKeyCode::kShift) != 0);
            // Waiting for a second click runs the loop, which may close the field meanwhile.
            if (controller->detectDoubleClick() && edit_)
                edit_->setSelection(0, -1);
        }
        invalidateWhole(owner_);
        return true;
    }
    if (owner_ && controller->getFocusView() == owner_)
        return false;
    if (owner_)
        controller->setFocusView(owner_);
    return true;
}

bool UTextEditCell::onMouseMove(const UPoint& where)
{
    if (!edit_ || !(UController::get()->getMouseButtons() & 1))
        return false;
    edit_->dragTo(where.x - editRectInOwner().left);
    invalidateWhole(owner_);
    return true;
}

bool UTextEditCell::draw(const URect& rect)
{
    if (!edit_ || !owner_)
        return false;
    UDrawPort port(owner_);
    port.setBrush(editBrush_);
    port.fillRect(rect);
    UFont font(edit_->font);
    const UColor selection(0xA8C8F0u); // a light blue behind the selected characters
    edit_->draw(port, editRectInOwner(), font.getColor(), selection);
    return true;
}

bool UTextEditCell::refresh()
{
    readValue();
    if (!edit_)
        return false;
    edit_->setText(text_);
    return true;
}

bool UTextEditCell::isFull() const
{
    if (maxLength_ < 0)
        return false;
    const std::string text = getText();
    int32_t characters = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    return characters >= maxLength_;
}

void UTextEditCell::leaveField()
{
    if (!owner_)
        return;
    UView* window = owner_->getWindow();
    if (!window)
        return;
    UController* controller = UController::get();
    if ((window->isKindOf<UModalDialog>() || window->isKindOf<UDialog>()) && !(cellFlags_ & kMoveOn)) {
        owner_->retain();
        const bool wanted = owner_->wantsFocus();
        owner_->setWantsFocus(false);
        controller->moveFocus(true);
        owner_->setWantsFocus(wanted);
        owner_->release();
        return;
    }
    for (UView* up = owner_->getParent(); up; up = up->getParent()) {
        if (up->acceptsFocus()) {
            controller->setFocusView(up);
            return;
        }
    }
    controller->suspendFocus();
    if (auto* w = dynamic_cast<UWindow*>(window))
        w->setFocusView(nullptr);
}

// ---- The text edit ----------------------------------------------------------------------------

UTextEdit::UTextEdit() { cell_.init(this, getValueObject()); }

UTextEdit::UTextEdit(const URect& rect, int32_t style, const char* text, const char* name, int32_t margin)
    : UTextEdit(rect, style, static_cast<UValue*>(nullptr), name, margin)
{
    // The text is where the field starts, not a change by the user.
    if (auto* own = dynamic_cast<UStringValue*>(getValueObject()))
        own->setString(text ? text : "");
    cell_.refresh();
}

UTextEdit::UTextEdit(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
    : UTextDisplay(rect, style, value, name, margin)
{
    setWantsFocus(!(style & kNeverFocused));
    cell_.init(this, getValueObject());
    if (!(style & kStretch))
        autoSize(0, 0);
}

UTextEdit::UTextEdit(const UTextEdit& other) : UTextDisplay(other), cell_(other.cell_)
{
    cell_.init(this, getValueObject());
}

UTextEdit::~UTextEdit()
{
    if (cell_.isOpen())
        cell_.deactivate();
}

int32_t UTextEdit::handleMessage(FMessage& message)
{
    if (message.isName("Wheel"))
        return UControl::handleMessage(message);
    return UTextDisplay::handleMessage(message);
}

void UTextEdit::drawText(UDrawPort& port, const URect& rect)
{
    if (!cell_.isPassword()) {
        UTextDisplay::drawText(port, rect);
        return;
    }
    CmCString text;
    getText(text);
    std::string shown = masked(text.getText() ? text.getText() : "");
    port.setBrush(getBackgroundBrush());
    port.setFont(getDrawFont());
    port.drawText(shown.c_str(), rect, getAlignment(), getAlignment() == kLeft && isFramed() ? 3 : 1);
}

bool UTextEdit::draw(const URect& update)
{
    if (cell_.draw(URect(0, 0, getWidth(), getHeight())))
        return true;
    // A closed field shows what its value holds now, also after a program change; a password keeps
    // no copy, so it is read only where it is drawn.
    if (!cell_.isPassword())
        cell_.refresh();
    return UTextDisplay::draw(update);
}

bool UTextEdit::redraw(const URect& rect)
{
    if (cell_.isOpen()) {
        cell_.refresh();
        invalidateWhole(this);
        return true;
    }
    return UTextDisplay::redraw(rect);
}

bool UTextEdit::onMouseDown(const UPoint& where)
{
    if ((getStyle() & kNeverFocused) && !UController::get()->detectDoubleClick())
        return false;
    return cell_.onMouseDown(where);
}

bool UTextEdit::onMouseMove(const UPoint& where) { return cell_.onMouseMove(where); }

bool UTextEdit::onKeyDown(const UKeyCode& key) { return cell_.handleKey(key); }

bool UTextEdit::onKeyUp(const UKeyCode& key) { return cell_.onKeyUp(key); }

void UTextEdit::onFocusGained()
{
    cell_.setMoveOn((getStyle() & kReturnMovesOn) != 0);
    cell_.activate(getDrawFont(), getBackgroundBrush(), getAlignment());
}

void UTextEdit::onFocusLost() { cell_.deactivate(); }

bool UTextEdit::moved()
{
    // The field would no longer lie over the text: it closes, and what was typed counts.
    if (cell_.isOpen())
        cell_.deactivate();
    return UTextDisplay::moved();
}

void UTextEdit::removed(UView* parent)
{
    if (cell_.isOpen())
        onFocusLost();
    UTextDisplay::removed(parent);
}

void UTextEdit::attached(UView* parent)
{
    cell_.refresh();
    UTextDisplay::attached(parent);
}

void UTextEdit::setValueObject(UValue* value)
{
    cell_.setValue(value);
    UTextDisplay::setValueObject(value);
    cell_.setValue(getValueObject());
}

void UTextEdit::setStyle(int32_t style)
{
    UTextDisplay::setStyle(style);
    setWantsFocus(!(style & kNeverFocused));
}

void UTextEdit::getText(CmCString& out)
{
    if (!valueShown()) {
        out.assign("");
        return;
    }
    out.assign(cell_.isOpen() ? cell_.getText().c_str() : cell_.getCellText().c_str());
    if (!cell_.isOpen() && cell_.isPassword() && cell_.getCellText().empty())
        getValueObject()->getText(out);
}

bool UTextEdit::setText(const char* text)
{
    cell_.setText(text);
    return true;
}

// Text switches: the caption on a strip frame or a scheme-drawn face, its auto-size, the in-place
// editor opened by a double click, and the two texts of the state text switch.
#include "frame/gui/skinned/utextswitch.h"

#include <cstring>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UTextSwitch, 0)
OX_REGISTER_CLASS(UStateTextSwitch, 0)

namespace {
constexpr const char* kRemoveEditor = "Remove EditControl";

UFont schemeFont(int32_t index)
{
    UFont font = UScheme::getDefaultScheme()->getFont(index);
    font.setColor(UColor(0));
    font.mode = 0; // transparent background
    return font;
}
} // namespace

// ---- text switch

UTextSwitch::UTextSwitch() : captionValue_(FRef<UValue>::adopt(new UStringValue(""))) { setCaptionFont(); }

UTextSwitch::UTextSwitch(const URect& rect, UBitmap* bitmap, const char* caption, int16_t mode)
    : UTextSwitch(rect, bitmap, caption, mode, nullptr)
{
}

UTextSwitch::UTextSwitch(const URect& rect, UBitmap* bitmap, const char* caption, int16_t mode, UValue* value)
    : USwitch(rect, value, bitmap, mode), captionValue_(FRef<UValue>::adopt(new UStringValue(caption)))
{
    UView::setName(caption);
    setCaptionFont();
}

UTextSwitch::UTextSwitch(const URect& rect, UBitmap* bitmap, int16_t mode, UValue* value, UValue* captionValue)
    : USwitch(rect, value, bitmap, mode),
      captionValue_(captionValue ? FRef<UValue>::retain(captionValue) : FRef<UValue>::adopt(new UStringValue("")))
{
    CmCString text;
    captionValue_->getText(text);
    UView::setName(text.getText());
    setCaptionFont();
}

UTextSwitch::UTextSwitch(const UTextSwitch& other)
    : USwitch(other), font_(other.font_), offset_(other.offset_), captionValue_(other.captionValue_)
{
}

UTextSwitch::~UTextSwitch()
{
    FMessenger::cancelMessages(this);
    if (editor_)
        editor_->removeDependent(this);
}

void UTextSwitch::setCaptionFont() { font_ = schemeFont(2); }

bool UTextSwitch::isPressedLook() const
{
    const UValue* value = getValueObject();
    const bool atMax = value->getValue() == value->getMax();
    const int32_t mode = getModeNumber();
    if (mode == kToggle || mode == kOnOnly)
        return atMax != isHilited();
    return atMax || isHilited();
}

bool UTextSwitch::draw(const URect&)
{
    UDrawPort port(this);
    if (bitmap_) {
        drawStripFrame(port);
    } else {
        UScheme* scheme = getScheme();
        const URect face(0, 0, getWidth(), getHeight());
        const bool pressed = isPressedLook();
        if (getModeNumber() == kToggle && pressed) {
            port.setBrush(scheme->getBrush(1));
            port.fillRect(face);
            scheme->drawFrame(port, face, 4, nullptr);
        } else {
            port.setBrush(scheme->getBrush(0));
            port.fillRect(face);
            scheme->drawFrame(port, face, pressed ? 5 : 4, nullptr);
        }
        if (hasFocus())
            drawFocusMark(port);
    }
    const UValue* value = getValueObject();
    if (!value->isEnabled() && !(mode_ & kDrawDisabledCaption))
        return true;
    URect box(0, 0, getWidth(), getHeight());
    box.offset(offset_.x, offset_.y);
    const int32_t mode = getModeNumber();
    if ((mode == kMomentary || mode == kMomentaryQuiet) && isPressedLook())
        box.offset(1, 1);
    UFont font = font_;
    font.mode = 0;
    if (!value->isEnabled())
        font.setColor(getScheme()->getColor(17));
    port.setFont(font);
    const int32_t align = (offset_.x != 0 ? 1 : 0) | (offset_.y != 0 ? 0x10 : 0);
    port.drawText(getName() ? getName() : "", box, align, 0);
    return true;
}

void UTextSwitch::setName(const char* name)
{
    const char* old = getName() ? getName() : "";
    if (std::strcmp(old, name ? name : "") == 0)
        return;
    UView::setName(name);
    redraw(getClientRect());
}

void UTextSwitch::autoSize(int32_t, int32_t)
{
    const char* caption = getName();
    if (bitmap_ || !caption || !*caption)
        return;
    const int32_t needed = UOffscreen::getTextWidthForFont(font_, caption) + 25;
    URect r = getSize();
    if (r.getWidth() >= needed)
        return;
    const uint32_t attach = getAttachment();
    const bool left = (attach & kAttachLeft) != 0, right = (attach & kAttachRight) != 0;
    if (left && !right) {
        r.right = r.left + needed;
    } else if (right && !left) {
        r.left = r.right - needed;
    } else {
        r.left = (r.left + r.right - needed) / 2;
        r.right = r.left + needed;
    }
    if (UView* parent = getParent())
        parent->setChildSize(this, r, isVisible());
    else
        setSize(r, true);
}

bool UTextSwitch::onMouseDown(const UPoint& where)
{
    if (!getValueObject()->isEnabled())
        return true;
    if (mode_ & kEditable) {
        UController* controller = UController::get();
        if (controller && controller->detectDoubleClick()) {
            openEditor();
            return true;
        }
    }
    return USwitch::onMouseDown(where);
}

void UTextSwitch::openEditor()
{
    if (editor_ || !getValueObject()->isEnabled())
        return;
    editor_ = new UTextEdit(URect(0, 0, getWidth(), getHeight()), 0x40, captionValue_.get(), nullptr, 0);
    editor_->setFont(font_);
    editor_->setBrush(UBrush(1));
    editor_->setAlignment(1);
    editor_->addDependent(this);
    addView(editor_); // the child list holds the editor
    if (UController* controller = UController::get())
        controller->setFocusView(editor_);
}

void UTextSwitch::update(CmObject* sender, int32_t code)
{
    if (editor_ && sender == editor_) {
        // Not inside the editor's own notification: the editor goes when the message arrives.
        if (!FMessenger::hasPending(this))
            FMessenger::postMessage(this, new FMessage(kRemoveEditor));
        return;
    }
    USwitch::update(sender, code);
}

int32_t UTextSwitch::handleMessage(FMessage& message)
{
    if (message.isName(kRemoveEditor)) {
        if (editor_) {
            UTextEdit* editor = editor_;
            editor_ = nullptr;
            editor->removeDependent(this);
            if (UController* controller = UController::get(); controller && controller->getFocusView() == editor)
                controller->setFocusView(nullptr);
            removeView(editor);
            editor->release();
        }
        CmCString text;
        captionValue_->getText(text);
        setName(text.getText());
        return 1;
    }
    return USwitch::handleMessage(message);
}

// ---- state text switch

UStateTextSwitch::UStateTextSwitch(const URect& rect, UBitmap* bitmap, const char* offText, const char* onText,
                                   int16_t mode)
    : UStateTextSwitch(rect, bitmap, offText, onText, nullptr, mode)
{
}

UStateTextSwitch::UStateTextSwitch(const URect& rect, UBitmap* bitmap, const char* offText, const char* onText,
                                   UValue* value, int16_t mode)
    : USwitch(rect, value, bitmap, mode), offText_(offText ? offText : ""), onText_(onText ? onText : ""),
      offFont_(schemeFont(6)), onFont_(schemeFont(6)), textRect_(0, 0, rect.getWidth(), rect.getHeight())
{
}

const char* UStateTextSwitch::getShownText() const
{
    switch (mode_) {
    case 0:
    case 3:
        return getSubFrame() != 0 ? onText_.c_str() : offText_.c_str();
    case 1:
    case 2: {
        const int32_t frame = getFrameIndex();
        return frame == 1 || frame == 2 ? onText_.c_str() : offText_.c_str();
    }
    default:
        return nullptr;
    }
}

bool UStateTextSwitch::draw(const URect&)
{
    UDrawPort port(this);
    drawStripFrame(port);
    if (!getValueObject()->isEnabled())
        return true;
    const char* text = getShownText();
    if (!text || !*text)
        return true;
    port.setFont(text == onText_.c_str() ? onFont_ : offFont_);
    port.drawText(text, textRect_, 0, 0);
    return true;
}

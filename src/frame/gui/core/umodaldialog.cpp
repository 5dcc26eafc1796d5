// The modal dialog: its window, the standard buttons, Return and Esc, and keeping its place.
#include "frame/gui/core/umodaldialog.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/uskindelegate.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UModalDialog, 0)

namespace {
constexpr int32_t kAddedStyle = 0x02 | 0x10 | 0x20 | 0x40 | 0x80 | 0x40000;
constexpr int32_t kCaptionBits = 0x80 | 0x40 | 0x20 | 0x10;
constexpr int32_t kCaptionOnlyStyle = 0x40040;
constexpr uint8_t kModalDialogReturnKey = 4;
constexpr uint8_t kEscKey = 6;
constexpr int32_t kDialogBack = 14;
UTranslatableString gCancelText("Cancel");
UTranslatableString gOkText("OK");
} // namespace

int32_t UModalDialog::windowStyle(int32_t style)
{
    if (style == kCaptionOnly)
        return kCaptionOnlyStyle;
    int32_t result = style | kAddedStyle;
    if (style & kNoDialogFrame)
        result &= ~kCaptionBits;
    return result;
}

UModalDialog::UModalDialog() = default;

UModalDialog::UModalDialog(const UModalDialog& other) : UDialogWindow(other) {}

UModalDialog::UModalDialog(const URect& rect, int32_t style, const char* title)
    : UDialogWindow(rect, windowStyle(style), title)
{
    updateSize();
    updateClientRect();
    UScheme::getDialogScheme()->applyBackground(*this, kDialogBack);
    center();
}

UModalDialog::~UModalDialog()
{
    UView::removed(nullptr);
    // The dialog is going: the button is let go without being told that it stops being the default.
    defaultButton_.reset();
}

bool UModalDialog::runModal()
{
    if (UController* controller = UController::get())
        controller->runModal(this);
    return true;
}

void UModalDialog::addOkCancelButtons(int32_t okResult, int32_t cancelResult, UPoint* okPlace)
{
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), h = scheme->getMetric(1), w = scheme->getMetric(2);
    URect rect(getWidth() - m - w, getHeight() - m - h, getWidth() - m, getHeight() - m);
    if (getStyle() & kButtonsLeftOfScrollBar)
        rect.offset(-scheme->getMetric(6), 0);
    UControl* cancel = nullptr;
    if (cancelResult != kNoCancel) {
        cancel = scheme->createControl(UScheme::kPushButton, rect, 1, nullptr, gCancelText.getText());
        cancel->setAttachment(kAttachRight | kAttachBottom);
        cancel->setTarget(this, cancelResult);
        rect.offset(-(w + m), 0);
    }
    UControl* ok = scheme->createControl(UScheme::kPushButton, rect, 1, nullptr, gOkText.getText());
    ok->setAttachment(kAttachRight | kAttachBottom);
    ok->setTarget(this, okResult);
    setDefaultButton(ok);
    addView(ok);
    if (cancel)
        addView(cancel);
    if (okPlace)
        *okPlace = UPoint(rect.left, rect.top);
}

namespace {
UModalDialog::HelpButtonMaker gHelpButtonMaker = nullptr;
}

void UModalDialog::setHelpButtonMaker(HelpButtonMaker maker) { gHelpButtonMaker = maker; }

void UModalDialog::addHelpButton(const char* topic)
{
    if (!gHelpButtonMaker)
        return;
    UScheme* scheme = getScheme();
    const int32_t m = scheme->getMetric(0), h = scheme->getMetric(1), w = scheme->getMetric(2);
    if (UControl* button = gHelpButtonMaker(URect(m, getHeight() - m - h, m + w, getHeight() - m), topic)) {
        button->setAttachment(kAttachLeft | kAttachBottom);
        addView(button);
    }
}

void UModalDialog::setDefaultButton(UControl* button)
{
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = FRef<UControl>::retain(button);
    if (defaultButton_)
        defaultButton_->setDefault(true);
}

void UModalDialog::update(CmObject* sender, int32_t code)
{
    if (USkinDelegate* controller = getController())
        if (CmObject* owner = controller->getOwner())
            owner->update(sender, code);
}

UScheme* UModalDialog::getScheme() { return UScheme::getDialogScheme(); }

bool UModalDialog::onKeyDown(const UKeyCode& key)
{
    if (defaultButton_ && key.code == kModalDialogReturnKey) {
        UValue* value = defaultButton_->getValueObject();
        value->setUserValue(value->getMax());
        return true;
    }
    if (key.code == kEscKey) {
        onCloseRequest();
        return true;
    }
    return UDialogWindow::onKeyDown(key);
}

bool UModalDialog::close()
{
    if (FDefaultPool* pool = FDefaultPool::get()) {
        const char* section = getBaseViewName();
        if (!section)
            section = "";
        if (getStyle() & kStoreSize) {
            auto* size = new UPoint;
            getClientSize(*size);
            pool->setObject(section, "Size", size, getSettingsVersion());
        }
        if (getStyle() & kStoreLocation) {
            auto* where = new UPoint;
            getPosition(*where);
            pool->setObject(section, "Location", where, getSettingsVersion());
        }
    }
    if (UController* controller = UController::get())
        controller->endModal(this);
    return true;
}

// The non-modal dialog window: style, background, tooltip control, message forwarding, activation.
#include "frame/gui/core/udialog.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/utooltipcontrol.h"

OX_REGISTER_CLASS(UDialog, 0)

namespace {
constexpr int32_t kDialogBackground = 14;
} // namespace

UDialog::UDialog(const URect& rect, int32_t style, const char* name) : UDocWindow(rect, style | kDialogStyle, name)
{
    if (getHWND())
        tooltip_ = new UTooltipControl;
    if (!(getStyle() & kKeepBrush))
        UScheme::getDialogScheme()->applyBackground(*this, kDialogBackground);
}

UDialog::~UDialog()
{
    UView::removed(nullptr);
    if (tooltip_)
        tooltip_->close();
    tooltip_ = nullptr;
}

int32_t UDialog::handleMessage(FMessage& message)
{
    if (const int32_t answer = UWindow::handleMessage(message))
        return answer;
    UWindow* owner = getOwnerWindow();
    UDesktop* desktop = UDesktop::get();
    if (owner && !(desktop && static_cast<UView*>(owner) == static_cast<UView*>(desktop)))
        return owner->handleMessage(message);
    return 0;
}

UScheme* UDialog::getScheme() { return UScheme::getDialogScheme(); }

bool UDialog::onActivate()
{
    if (!isFrontWindow()) {
        bringToFront();
        if (UController* controller = UController::get())
            if (UView* focus = checkFocusView())
                controller->setFocusView(focus);
    }
    return true;
}

// The tooltip window: sized to its text, placed below the pointer, drawn as a framed note.
#include "frame/gui/core/utooltipcontrol.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upopupwindow.h"
#include "frame/gui/core/uscheme.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UTooltipControl, 0)

namespace {
constexpr unsigned kNoteColour = 0xffffe1;
constexpr int32_t kBelowPointer = 20;
constexpr int32_t kTextHeight = 14;
} // namespace

UTooltipControl::UTooltipControl() : UWindow(URect(0, 0, 20, 16), kPopupKind, "Tooltip")
{
    createLayerWindow(true);
    updateSize();
    updateClientRect();
    setBackgroundBrush(UBrush(UColor(kNoteColour)));
}

UTooltipControl::~UTooltipControl() { UView::removed(nullptr); }

void UTooltipControl::showFor(UView* view, const char* text)
{
    shownView_ = view;
    text_.assign(text ? text : "");
    UScheme* scheme = UScheme::getDefaultScheme();
    const UFont& font = scheme->getFont(1);
    const int32_t width = UOffscreen::getTextWidthForFont(font, text_.getText() ? text_.getText() : "") + 2 * kMargin + 2;
    const int32_t height = kTextHeight + 2 * kMargin;
    UPoint at = UNestedLoop::get().getMousePosition();
    at.y += kBelowPointer;
    UView::setSize(URect(0, 0, width, height), true);
    placeLayerWindow(URect(0, 0, width, height));
    UPopupWindow::placeOnScreen(*this, at);
    show();
    // Above the window it serves, which may have come to the front after the tip was made; the tip
    // is never activated.
    if (platform::WindowSystem* layer = getLayer(); layer && getLayerWindow())
        layer->bringToTop(static_cast<platform::WindowHandle>(getLayerWindow()));
    invalidate(URect(0, 0, width, height));
}

void UTooltipControl::hideFor(UView* view)
{
    if (view != shownView_)
        return;
    shownView_ = nullptr;
    hide();
}

bool UTooltipControl::draw(const URect&)
{
    UDrawPort port(this);
    const URect all(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(UColor(kNoteColour)));
    port.fillRect(all);
    port.setPen(UPen(0));
    port.frameRect(all);
    UFont font(UScheme::getDefaultScheme()->getFont(1));
    font.setColor(UColor(0));
    port.setFont(font);
    URect box(all);
    box.inset(kMargin);
    port.drawText(text_.getText() ? text_.getText() : "", box, 0, 0);
    return true;
}

// PTimeScaleMenu: an up-down button that fills the view and opens the ruler's format menu.
#include "timeedit/editors/ptimescalemenu.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/skinned/uupdownbox.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimescaleview.h"

OX_REGISTER_CLASS(PTimeScaleMenu, 0)

PTimeScaleMenu::PTimeScaleMenu(const URect& rect, PTimeScaleView* ruler) : UView(rect, "Time Scale Menu"), ruler_(ruler)
{
    value_ = fAdopt(new UValue);
    value_->setTarget(this, kButtonTag);
    auto* button = new UUpDownBox(URect(0, 0, rect.getWidth(), rect.getHeight()), UUpDownBox::kArrowDown,
                                  value_.get(), nullptr);
    button->setAttachment(kAttachLeft | kAttachTop | kAttachRight | kAttachBottom);
    addView(button);
}

PTimeScaleMenu::~PTimeScaleMenu() { value_->setTarget(nullptr, 0); }

void PTimeScaleMenu::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || value->getTag() != kButtonTag || value->getValue() == 0 || !ruler_) {
        UView::update(sender, code);
        return;
    }
    // 80 pixels left of the button, at its bottom edge, in the ruler's coordinates.
    UPoint at(-80, getHeight());
    localToScreen(at);
    ruler_->screenToLocal(at);
    ruler_->showFormatMenu(at);
}

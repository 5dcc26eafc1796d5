// Layout and answer of a plug-in's dialog.
#include "frame/gui/controls/uplugdialog.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UPlugDialog, 0)

UPlugDialog::UPlugDialog(UView* view, bool* result, const char* helpTopic)
    : UModalDialog(URect(200, 200, 350, 400), 0x2000, nullptr), result_(result)
{
    const UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t margin = scheme ? scheme->getMetric(0) : 8;
    const int32_t buttonArea = getScheme() ? getScheme()->getMetric(1) : 22;
    if (view) {
        const URect size = view->getSize();
        view->setSize(URect(margin, margin, margin + size.getWidth(), margin + size.getHeight()), false);
        addView(view);
        setClientSize(UPoint(size.getWidth() + 2 * margin, size.getHeight() + buttonArea + 4 * margin));
    }
    addOkCancelButtons(1, -1);
    if (helpTopic)
        addHelpButton(helpTopic);
}

void UPlugDialog::update(CmObject* sender, int32_t code)
{
    const auto* value = fCast<UValue>(sender);
    if (!value || (value->getTag() != 1 && value->getTag() != -1)) {
        UModalDialog::update(sender, code);
        return;
    }
    if (result_)
        *result_ = value->getTag() == 1;
    onCloseRequest();
}

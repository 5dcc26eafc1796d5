// The image options dialog: the handler's view placed inside the margins, with an OK button below.
#include "frame/gui/controls/uimageoptionsdialog.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_UNREGISTERED_CLASS(UImageOptionsDialog)

UImageOptionsDialog::UImageOptionsDialog(UView* optionsView)
    : UModalDialog(optionsView->getSize(), 0, "Image Options")
{
    UScheme* scheme = getScheme();
    const int32_t margin = scheme ? scheme->getMetric(0) : 8;
    const int32_t buttonHeight = scheme ? scheme->getMetric(1) : 20;
    URect place = optionsView->getSize();
    place.offset(margin, margin);
    optionsView->setSize(place, true);
    addView(optionsView);
    autoSize(margin, buttonHeight + 2 * margin);
    addOkCancelButtons(1, kNoCancel);
}

void UImageOptionsDialog::update(CmObject* sender, int32_t code)
{
    if (code != 1 || !sender || !sender->isKindOf<UValue>())
        return;
    const int32_t tag = static_cast<UValue*>(sender)->getTag();
    if (tag == 1 || tag == -1) {
        accepted_ = tag == 1;
        close();
    }
}

// The dialog controller: building, running and closing the dialog of a template.
#include "frame/gui/skins/udialogcontroller.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"

OX_REGISTER_CLASS(UDialogController, 0)

UValue* UDialogController::onButton(const char*, int32_t) { return nullptr; }

void UDialogController::closeDialog()
{
    if (dialog_)
        dialog_->close();
}

int32_t UDialogController::parseButtons(const char* text)
{
    if (!text)
        return 0;
    int32_t flags = 0;
    if (std::strstr(text, "ok"))
        flags |= kOkButton;
    if (std::strstr(text, "cancel"))
        flags |= kCancelButton;
    return flags;
}

void UDialogController::runDialog(int32_t style, const char* title)
{
    if (!templateName_) {
        dialog_ = nullptr;
        return;
    }
    // Held for the run: a handler may release the controller's last outside reference.
    retain();
    UIWizard* wizard = UIWizard::getInstance();
    UView* content = wizard->createView(templateName_, this, nullptr);
    dialog_ = new UModalDialog(URect(0, 0, 0, 0), style, title ? title : UTranslator::get().translate(templateName_));
    dialog_->setBaseViewName(templateName_);
    dialog_->setController(this);
    UScheme* scheme = dialog_->getScheme();
    const int32_t spacing = scheme->getMetric(0);

    if (content) {
        dialog_->addView(content);
        dialog_->autoSize(spacing, spacing);
        const UIViewTemplate* found = wizard->getDescription()->findTemplate(templateName_);
        const int32_t flags = found ? parseButtons(found->getAttribute("buttons")) : 0;
        const char* help = found ? found->getAttribute("help") : nullptr;
        const bool hasHelp = help && *help;
        const int32_t count = ((flags & kOkButton) ? 1 : 0) + ((flags & kCancelButton) ? 1 : 0) + (hasHelp ? 1 : 0);
        if (count > 0) {
            const int32_t buttonHeight = scheme->getMetric(1), buttonWidth = scheme->getMetric(2);
            const int32_t minimumWidth = count * buttonWidth + (count + 1) * spacing;
            UPoint size;
            dialog_->getClientSize(size);
            size.y += buttonHeight + 2 * spacing;
            if (size.x < minimumWidth)
                size.x = minimumWidth;
            dialog_->setClientSize(size);
        }
        const bool okCancelAdded = (flags & kOkButton) != 0;
        if (okCancelAdded)
            dialog_->addOkCancelButtons(1, (flags & kCancelButton) ? -1 : UModalDialog::kNoCancel);
        if (hasHelp)
            dialog_->addHelpButton(help);
        const int32_t id = getFocusControlID();
        if (!(okCancelAdded && id == 1) && id >= 0)
            if (UControl* control = UControl::findByTag(content, id))
                dialog_->setDefaultButton(control);
    }
    // Made empty and centred as such; centred again now that the content gave it its size.
    dialog_->center();
    dialog_->runModal();
    dialog_->release();
    dialog_ = nullptr;
    release();
}

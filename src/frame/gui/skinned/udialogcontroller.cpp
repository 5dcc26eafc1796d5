// The dialog controller: building, running and closing the dialog of a template; the tag search;
// the breathing routines of long work.
#include "frame/gui/skinned/udialogcontroller.h"

#include <cstring>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/unestedloop.h"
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
            if (UControl* control = findControl(content, id))
                dialog_->setDefaultButton(control);
    }
    dialog_->runModal();
    dialog_->release();
    dialog_ = nullptr;
    release();
}

UControl* UDialogController::findControl(UView* view, int32_t tag)
{
    if (!view)
        return nullptr;
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child)) {
        if (UControl* control = fCast<UControl>(child); control && control->getTag() == tag)
            return control;
        if (child->getViewCount() > 0)
            if (UControl* found = findControl(child, tag))
                return found;
    }
    return nullptr;
}

namespace {
// Both start at 0, so the first call after start-up takes a message.
int32_t gLastMessageTime = 0;
int32_t gLastFlushTime = 0;
constexpr int32_t kMessageInterval = 250;
constexpr int32_t kFlushInterval = 30;
} // namespace

void processUIEvents()
{
    UNestedLoop& loop = UNestedLoop::get();
    const int32_t now = loop.getTicks();
    const int32_t sinceMessage = UNestedLoop::ticksBetween(gLastMessageTime, now);
    const int32_t sinceFlush = UNestedLoop::ticksBetween(gLastFlushTime, now);
    UController* controller = UController::get();
    const bool wasSuspended = controller ? controller->setIdleSuspended(true) : false;
    // A negative difference means the counter wrapped since: take it as long overdue.
    if (sinceMessage > kMessageInterval || sinceMessage < 0) {
        loop.processMessage();
        gLastMessageTime = loop.getTicks();
    } else if (sinceFlush > kFlushInterval || sinceFlush < 0) {
        FDependencies::flushDeferred(nullptr);
        loop.flushPaintAndTimers();
        gLastFlushTime = loop.getTicks();
    }
    if (controller)
        controller->setIdleSuspended(wasSuspended);
}

void processUIPaint() { UNestedLoop::get().flushPaintAndTimers(); }

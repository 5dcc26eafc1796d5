// Building the finder window and dialog around a finder panel, and their closing while a search
// may still run.
#include "frame/gui/controls/ufinderwindow.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/cmobjectfilter.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/udialogcontrol.h"
#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/ufinderview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UFinderWindow, 0)
OX_REGISTER_CLASS(UFinderDialog, 0)

namespace {
UTranslatableString gCloseText("Close");
UTranslatableString gAcceptText("Accept");

constexpr int32_t kWindowStyle = 0x400FB;
constexpr int32_t kSizeGrip = 0x800;
constexpr int32_t kFinderWindowReturnKey = 4;

int32_t finderWindowMetric(int32_t index) { return UScheme::getDialogScheme()->getMetric(index); }

// The client size of a window that may not be on the screen yet: before its native window exists,
// its own rectangle is its client area, and the views inside follow their attachments.
void resizeClient(UWindow& window, const UPoint& size)
{
    if (window.getHWND()) {
        window.setClientSize(size);
        return;
    }
    URect rect(window.getSize());
    rect.right = rect.left + size.x;
    rect.bottom = rect.top + size.y;
    window.setSize(rect, false);
}

void press(UTextButton* button)
{
    if (button)
        button->getValueObject()->setUserValue(1);
}
} // namespace

// ---- UFinderWindow ------------------------------------------------------------------------------

UFinderWindow::UFinderWindow(UFinder* finder, int32_t flags, const char* title)
    : UDocWindow(URect(150, 150, 500, 400), kWindowStyle, title)
{
    // The panel fills the client area, less the size grip's strip when the style has one.
    const int32_t grip = (getStyle() & kSizeGrip) ? finderWindowMetric(6) : 0;
    UPoint client;
    getClientSize(client);
    const URect b(0, 0, client.x, client.y - grip);
    auto* panel = new UFinderView(b, finder, flags);
    client.x += std::max(0, panel->getSize().getWidth() - b.getWidth());
    client.y += std::max(0, panel->getSize().getHeight() - b.getHeight());
    const URect limits(client.x, client.y - 100, 1000, 1000);
    setSizeLimits(limits);
    FDefaultPool* pool = FDefaultPool::get();
    const char* section = finder ? finder->getClassName() : getClassName();
    // A size kept from an earlier window of this finder is applied before the panel goes in, and the
    // panel is fitted to it once: its views follow their attachments a single time.
    if (auto* size = pool ? dynamic_cast<UPoint*>(pool->getObject(section, "Size", "UPoint", 0)) : nullptr)
        client = UPoint(std::clamp(size->x, limits.left, limits.right), std::clamp(size->y, limits.top, limits.bottom));
    resizeClient(*this, client);
    getClientSize(client);
    panel->setSize(URect(0, 0, client.x, client.y - grip), false);
    addView(panel);
    if (auto* where = pool ? dynamic_cast<UPoint*>(pool->getObject(section, "Location", "UPoint", 0)) : nullptr)
        setPosition(*where);
    markPlacementApplied();
    CmLinkedList edits;
    panel->collectViews("UTextEdit", edits);
    if (edits.getCount() > 0)
        setFocusView(static_cast<UView*>(edits.at(0)));
}

UFinderView* UFinderWindow::getPanel() const
{
    UView* first = getFirstView();
    return fCast<UFinderView>(first);
}

bool UFinderWindow::onKeyDown(const UKeyCode& key)
{
    if (UWindow::onKeyDown(key))
        return true;
    UFinderView* panel = getPanel();
    if (key.code != kFinderWindowReturnKey || !panel || !panel->getStartButton() || !panel->getStartButton()->isEnabled())
        return false;
    UValue* value = panel->getStartButton()->getValueObject();
    value->setUserValue(1);
    value->setValue(0);
    return true;
}

int32_t UFinderWindow::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kFinderCloseWindow)) {
        close();
        return 1;
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        UFinderView* panel = getPanel();
        if (CmObjectFilter* filter = panel ? panel->getCurrentFilter() : nullptr)
            return filter->handleMessage(message);
    }
    return UDocWindow::handleMessage(message);
}

bool UFinderWindow::close()
{
    if (UFinderView* panel = getPanel()) {
        if (panel->isSearchingHere()) {
            // The search runs in a call below this one: the window goes once it has returned.
            panel->getFinder()->requestStop();
            FMessenger::postMessage(this, new FMessage(FMessageId::kFinderCloseWindow));
            return false;
        }
        panel->endRunningSearch();
        if (FDefaultPool* pool = FDefaultPool::get()) {
            const char* section = panel->getFinder() ? panel->getFinder()->getClassName() : getClassName();
            auto* size = new UPoint;
            getClientSize(*size);
            pool->setObject(section, "Size", size, 0);
            auto* where = new UPoint;
            getPosition(*where);
            pool->setObject(section, "Location", where, 0);
        }
    }
    FMessenger::cancelMessages(this);
    return UDocWindow::close();
}

// ---- UFinderDialog ------------------------------------------------------------------------------

UFinderDialog::UFinderDialog(UFinder* finder, int32_t flags, const char* title)
    : UModalDialog(URect(150, 150, 500, 400), 1, title), finder_(finder)
{
    const int32_t m0 = finderWindowMetric(0);
    const int32_t m1 = finderWindowMetric(1);
    const int32_t m2 = finderWindowMetric(2);
    URect b;
    getBounds(b);
    b.bottom -= m1 + 2 * m0;
    panel_ = new UFinderView(b, finder, flags);
    const int32_t dw = panel_->getSize().getWidth() - b.getWidth();
    const int32_t dh = panel_->getSize().getHeight() - b.getHeight();
    if (dw > 0 || dh > 0) {
        UPoint client;
        getClientSize(client);
        resizeClient(*this, UPoint(client.x + std::max(dw, 0), client.y + std::max(dh, 0)));
    }
    addView(panel_);
    const int32_t panelWidth = panel_->getSize().getWidth();
    const int32_t panelHeight = panel_->getSize().getHeight();
    setSizeLimits(URect(panelWidth, panelHeight - 50, 1000, 1000));

    URect bounds;
    getBounds(bounds);
    if (flags & UFinderView::kStatusLine) {
        auto* separator = new UFrame(URect(m0, panelHeight, bounds.getWidth() - m0, panelHeight + 2), 1, nullptr);
        separator->setAttachment(0xd00);
        addView(separator);
    }
    URect r(bounds.left + m0, panelHeight + m0, bounds.right - m0, bounds.bottom - m0);
    r.left = r.right - m2;
    r.bottom = r.top + m1;
    if (getStyle() & kSizeGrip)
        r.offset(-finderWindowMetric(6), 0);
    closeButton_ = new UTextButton(r, 0, nullptr, gCloseText.getText());
    closeButton_->setTarget(this, kCloseTag);
    closeButton_->setAttachment(0xc00);
    r.offset(-(r.getWidth() + m0), 0);
    acceptButton_ = new UTextButton(r, 0, nullptr, gAcceptText.getText());
    acceptButton_->setTarget(this, kAcceptTag);
    acceptButton_->setAttachment(0xc00);
    acceptButton_->setEnabled(false);
    addView(acceptButton_);
    addView(closeButton_);
    if (flags & UFinderView::kDoubleClickAccepts)
        setDefaultButton(acceptButton_);
    if (finder_)
        finder_->addDependent(this);
}

UFinderDialog::~UFinderDialog()
{
    if (finder_)
        finder_->removeDependent(this);
    FMessenger::cancelMessages(this);
}

bool UFinderDialog::endSearchFirst(int32_t repeatMessage)
{
    if (!panel_ || !finder_)
        return true;
    if (finder_->isThreaded()) {
        if (panel_->isRunning()) {
            finder_->requestStop();
            UController* controller = UController::get();
            while (panel_->isRunning() && controller)
                controller->processMessage();
            panel_->endRunningSearch(); // without a controller to deliver the end
        }
        return true;
    }
    if (panel_->getStartButton() && !panel_->getStartButton()->isEnabled()) {
        if (!finder_->isStopRequested())
            finder_->requestStop();
        FMessenger::postMessage(this, new FMessage(repeatMessage));
        FMessenger::skipNextDispatch();
        return false;
    }
    return true;
}

void UFinderDialog::update(CmObject* sender, int32_t code)
{
    if (!panel_)
        return UModalDialog::update(sender, code);
    if (sender == finder_) {
        if (acceptButton_)
            acceptButton_->setEnabled(finder_->countResults() > 0);
        return;
    }
    auto* value = dynamic_cast<UValue*>(sender);
    if (!value || code != 1)
        return;
    const int32_t tag = value->getTag();
    if (tag == 1 || tag == kAcceptTag) {
        if (!endSearchFirst(FMessageId::kFinderAccept))
            return;
        if (finder_->countResults() > 0)
            onCloseRequest();
    } else if (tag == kCloseTag || tag == -1) {
        if (!endSearchFirst(FMessageId::kFinderClose))
            return;
        if (finder_->countResults() > 0)
            finder_->clearResults();
        onCloseRequest();
    }
}

int32_t UFinderDialog::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kFinderAccept))
        press(acceptButton_);
    else if (message.isId(FMessageId::kFinderClose))
        press(closeButton_);
    else
        return UModalDialog::handleMessage(message);
    return 0;
}

bool UFinderDialog::canClose()
{
    if (!panel_)
        return UModalDialog::canClose();
    return UModalDialog::canClose() && panel_->getStartButton() && panel_->getStartButton()->isEnabled();
}

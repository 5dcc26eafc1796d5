// The tooltip collection: finding the view under the mouse that has a tooltip, showing it through its
// window's tooltip control and hiding it again.
#include "frame/gui/skinned/utooltipcollection.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udialog.h"
#include "frame/gui/core/utooltipcontrol.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UToolTipCollection, 0)

namespace {
// Made at static initialisation and installed with the controller, which asks it from then on.
struct Installed {
    UToolTipCollection collection;
    Installed() { UController::setTooltipTracker(&collection); }
    ~Installed() { UController::setTooltipTracker(nullptr); }
};
Installed& installed()
{
    static Installed instance;
    return instance;
}
[[maybe_unused]] const bool gInstalledAtStart = (installed(), true);
} // namespace

UToolTipCollection& UToolTipCollection::get() { return installed().collection; }

UToolTipCollection::~UToolTipCollection()
{
    // The shared tip window goes with the collection only while its layer still stands.
    ownControl_ = nullptr;
}

UView* UToolTipCollection::findTooltipView(UView* view, const UPoint& where)
{
    if (!view)
        return nullptr;
    for (UView* child = view->getFirstView(); child; child = view->getNextView(child)) {
        if (!child->isVisible())
            continue;
        UPoint local(where);
        child->parentToLocal(local);
        if (!child->isInsideClient(local))
            continue;
        if (UView* deeper = findTooltipView(child, local))
            return deeper;
        const char* tip = child->getTooltip();
        if (tip && *tip)
            return child;
    }
    return nullptr;
}

UTooltipControl* UToolTipCollection::controlFor(UView* window)
{
    if (auto* dialog = fCast<UDialog>(window); dialog && dialog->getTooltipControl())
        return dialog->getTooltipControl();
    if (!ownControl_ && UWindow::getLayer())
        ownControl_ = new UTooltipControl;
    return ownControl_;
}

UTooltipControl* UToolTipCollection::getShownControl() const
{
    if (!current_)
        return nullptr;
    UView* window = current_->getWindow();
    if (auto* dialog = fCast<UDialog>(window); dialog && dialog->getTooltipControl())
        return dialog->getTooltipControl();
    return ownControl_ && ownControl_->getShownView() == current_ ? ownControl_ : nullptr;
}

bool UToolTipCollection::enterView(UView* window, const UPoint& where)
{
    UController* controller = UController::get();
    if (controller && controller->getTextEditView())
        return true;
    UView* found = findTooltipView(window, where);
    if (found == current_)
        return true;
    // The pointer left the view whose tip shows, for one with another tip or for none.
    hide();
    if (!found)
        return true;
    const char* tip = found->getTooltip();
    if (tip && *tip)
        if (UTooltipControl* control = controlFor(window))
            control->showFor(found, tip);
    current_ = found;
    return true;
}

bool UToolTipCollection::hide()
{
    if (!current_)
        return true;
    UView* view = current_;
    current_ = nullptr;
    // The shared tip window lives only while it shows: no window outlives the layer it stands on.
    if (UTooltipControl* control = ownControl_; control && control->getShownView() == view) {
        ownControl_ = nullptr;
        control->close();
    }
    if (auto* dialog = fCast<UDialog>(view->getWindow()); dialog && dialog->getTooltipControl())
        dialog->getTooltipControl()->hideFor(view);
    return true;
}

void UToolTipCollection::forgetView(UView* view)
{
    if (view == ownControl_)
        ownControl_ = nullptr;
    if (view && view == current_)
        hide();
}

// The range selection move: finds the window and the time view that show the edited model and puts
// the held state into its range selection.
#include "timeedit/editors/prangeselectionmovecommand.h"

#include <utility>

#include "engine/mcontext.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/prangeselection.h"

OX_REGISTER_CLASS(PRangeSelectionMoveCommand, 0)

namespace {

bool showsModel(MTimeView& view, CmObject* model)
{
    for (int32_t i = 0; i < view.countContexts(); ++i)
        if (MContext* context = view.getContextAt(i); context && context->getEvent() == model)
            return true;
    return false;
}

// The first time view of the window's editor that shows the model; null without one.
MTimeView* findView(CmObject* model)
{
    UDesktop* desktop = model ? UDesktop::get() : nullptr;
    UWindow* window = desktop ? desktop->findWindow<UWindow>(model) : nullptr;
    auto* controller = window ? dynamic_cast<GEditController*>(window->getController()) : nullptr;
    if (!controller)
        return nullptr;
    for (int32_t u = 0; u < controller->countUnits(); ++u) {
        GEditUnitController* unit = controller->getUnit(u);
        for (int32_t v = 0; unit && v < unit->countViews(); ++v)
            if (auto* view = fCast<MTimeView>(unit->getView(v)); view && showsModel(*view, model))
                return view;
    }
    return nullptr;
}

} // namespace

PRangeSelectionMoveCommand::PRangeSelectionMoveCommand(CmObject* model, PRangeSelection* previous,
                                                       PRangeSelection* next)
    : model_(model), previous_(FRef<PRangeSelection>::adopt(previous)), next_(FRef<PRangeSelection>::adopt(next))
{
}

PRangeSelectionMoveCommand::PRangeSelectionMoveCommand(const PRangeSelectionMoveCommand& other)
    : MCommand(other), model_(other.model_),
      previous_(other.previous_ ? fAdopt(new PRangeSelection(*other.previous_)) : FRef<PRangeSelection>()),
      next_(other.next_ ? fAdopt(new PRangeSelection(*other.next_)) : FRef<PRangeSelection>())
{
}

void PRangeSelectionMoveCommand::doIt()
{
    if (MTimeView* view = next_ ? findView(model_) : nullptr) {
        if (auto* range = fCast<PRangeSelection>(view->getSelection())) {
            view->hideSelection(range);
            range->copyFrom(*next_);
            range->changed(1);
            view->showSelection(range);
        }
    }
    // Swapped even when nothing shows the range, so later steps stay in order.
    std::swap(previous_, next_);
}

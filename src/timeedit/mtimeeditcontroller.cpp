// MTimeEditController: the contexts of an event editor and its selection range.
#include "timeedit/mtimeeditcontroller.h"

#include "engine/mcontext.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MTimeEditController)

MTimeEditController::~MTimeEditController() = default;

void MTimeEditController::addContext(MContext* context)
{
    if (context)
        contexts_.push_back(FRef<MContext>::retain(context));
}

MContext* MTimeEditController::getContextAt(int32_t index) const
{
    return index >= 0 && index < int32_t(contexts_.size()) ? contexts_[size_t(index)].get() : nullptr;
}

MEvent* MTimeEditController::getEvent() const
{
    MContext* context = getContextAt(0);
    return context ? context->getEvent() : nullptr;
}

// The selection's range belongs to the editors that know their selections; the base has none.
bool MTimeEditController::getSelectionRange(TTime&, TTime&) { return false; }

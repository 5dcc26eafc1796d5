// MTimeView: the list of edit contexts of a time view.
#include "timeedit/mtimeview.h"

#include "engine/mcontext.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MTimeView, 0)

void MTimeView::addContext(MContext* context)
{
    if (context)
        contexts_.push_back(FRef<MContext>::retain(context));
}

MContext* MTimeView::getContextAt(int32_t index) const
{
    return index >= 0 && index < countContexts() ? contexts_[size_t(index)].get() : nullptr;
}

// MEditContextOwner: the list of contexts, their accessors and the context of an event.
#include "timeedit/meditcontextowner.h"

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"

MEditContextOwner::MEditContextOwner(MContext* context) { addContext(context); }

MEditContextOwner::~MEditContextOwner() = default;

bool MEditContextOwner::addContext(MContext* context)
{
    if (context)
        contexts_.push_back(FRef<MContext>::retain(context));
    return true;
}

bool MEditContextOwner::removeContext(MContext* context)
{
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it)
        if (it->get() == context) {
            contexts_.erase(it);
            return true;
        }
    return false;
}

MContext* MEditContextOwner::getContextAt(int32_t index) const
{
    return index >= 0 && index < countContexts() ? contexts_[size_t(index)].get() : nullptr;
}

MEvent* MEditContextOwner::getEvent() const
{
    MContext* context = getContext();
    return context ? static_cast<MEvent*>(context->getRoot()) : nullptr;
}

MContext* MEditContextOwner::findContextFor(MEvent* event) const
{
    if (countContexts() < 2 || !event)
        return getContext();
    if (MDataNode* parent = event->getParentNode()) {
        for (const auto& context : contexts_)
            if (context->getNode() == parent)
                return context.get();
        return nullptr;
    }
    for (const auto& context : contexts_) {
        MDataNode* node = context->getNode();
        if (!node)
            continue;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(0));
        if (accessor && accessor->contains(event))
            return context.get();
    }
    return nullptr;
}

MAccessor* MEditContextOwner::createAccessor(int32_t filter, MContext* context)
{
    if (!context)
        context = getContext();
    MDataNode* node = context ? context->getNode() : nullptr;
    MAccessor* accessor = node ? node->createAccessor(filter) : nullptr;
    if (accessor)
        prepareAccessor(accessor, context);
    return accessor;
}

void MEditContextOwner::prepareAccessor(MAccessor*, MContext*) {}

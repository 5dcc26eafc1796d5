// MEditContextOwner: the current context, finding the context of an event, and walking the events.
#include "timeedit/editors/meditcontextowner.h"

#include <algorithm>
#include <memory>

#include "collect/cmcontainer.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"

namespace {

// The parent node an event names in its "PNod" attribute, when that holds an object.
CmObject* namedParentNode(MEvent* event)
{
    const auto* entry = event->getAttributes().find(mFourCC("PNod"));
    return entry ? entry->getObject() : nullptr;
}

struct AccessorRelease {
    void operator()(MAccessor* accessor) const { accessor->release(); }
};
using AccessorHold = std::unique_ptr<MAccessor, AccessorRelease>;

AccessorHold nodeAccessor(MContext* context)
{
    MDataNode* node = context ? context->getNode() : nullptr;
    return AccessorHold(node ? node->createAccessor(0) : nullptr);
}

} // namespace

MEditContextOwner::MEditContextOwner(MContext* initial)
{
    if (initial)
        addContext(initial);
}

MEditContextOwner::MEditContextOwner(const CmContainer& contexts)
{
    CmIterator* it = contexts.createIterator();
    if (!it)
        return;
    while (CmObject* object = it->next())
        if (auto* context = fCast<MContext>(object))
            addContext(context);
    delete it;
}

MEditContextOwner::~MEditContextOwner() = default;

bool MEditContextOwner::addContext(MContext* context)
{
    if (context)
        contexts_.push_back(FRef<MContext>::retain(context));
    return true;
}

bool MEditContextOwner::removeContext(MContext* context)
{
    auto it = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& ref) { return ref.get() == context; });
    if (it == contexts_.end())
        return false;
    contexts_.erase(it);
    return true;
}

MContext* MEditContextOwner::getContextAt(int32_t index) const
{
    return index >= 0 && index < countContexts() ? contexts_[size_t(index)].get() : nullptr;
}

MEvent* MEditContextOwner::getEvent() const
{
    MContext* context = getContext();
    return context ? context->getRoot() : nullptr;
}

bool MEditContextOwner::setContext(MContext* context)
{
    MContext* current = getContext();
    if (context && context == current)
        return true;
    if (current && current->isKindOf<MEditContext>())
        current->setActive(false, true);
    auto it = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& ref) { return ref.get() == context; });
    if (it != contexts_.end())
        std::rotate(contexts_.begin(), it, it + 1); // to the front, without a new reference
    if (context)
        context->setActive(true, true);
    return true;
}

MContext* MEditContextOwner::findContextFor(MEvent* event)
{
    if (contexts_.size() < 2 || !event)
        return getContext();
    if (MDataNode* parent = event->getParentNode()) {
        for (const auto& context : contexts_)
            if (context->getNode() == parent)
                return context.get();
        return nullptr;
    }
    if (CmObject* named = namedParentNode(event)) {
        for (const auto& context : contexts_)
            if (context->getNode() == named)
                return context.get();
        return nullptr;
    }
    for (const auto& context : contexts_) {
        AccessorHold accessor = nodeAccessor(context.get());
        if (!accessor)
            continue;
        accessor->toFirst();
        while (MEvent* candidate = accessor->getNext())
            if (candidate == event)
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

MEventEditMethods* MEditContextOwner::getContextObjectFor(MEvent* event)
{
    MContext* context = event ? findContextFor(event) : getContext();
    MEvent* own = context ? context->getEvent() : nullptr;
    return own ? own->getEditMethods() : nullptr;
}

bool MEditContextOwner::forEachEvent(const EventVisitor& visit)
{
    std::vector<MDataNode*> visited;
    for (const auto& context : contexts_) {
        MDataNode* node = context->getNode();
        if (!node || std::find(visited.begin(), visited.end(), node) != visited.end())
            continue;
        visited.push_back(node);
        AccessorHold accessor = nodeAccessor(context.get());
        if (!accessor)
            continue;
        accessor->toFirst();
        while (MEvent* event = accessor->getNext())
            if (!visit(event, context.get()))
                return false;
    }
    return true;
}

bool MEditContextOwner::collectAllEvents(std::vector<std::pair<MEvent*, MContext*>>& into)
{
    forEachEvent([&](MEvent* event, MContext* context) {
        into.emplace_back(event, context);
        return true;
    });
    return !into.empty();
}

// Edit contexts and the list of those alive.
#include "engine/meditcontext.h"

#include <algorithm>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MEditContext, 0)

namespace {

// Every live edit context in creation order; made on first use, main thread only.
std::vector<MEditContext*>& liveContexts()
{
    static std::vector<MEditContext*> contexts;
    return contexts;
}

} // namespace

MEditContext::MEditContext() { enlist(); }

MEditContext::MEditContext(MRoot* root) : MContext(root) { enlist(); }

MEditContext::MEditContext(MRoot* root, MDataNode* node) : MContext(root, node) { enlist(); }

MEditContext::MEditContext(MContext* parent, MEvent* event) : MContext(parent, event), parent_(parent)
{
    if (parent_)
        parent_->retain();
    enlist();
}

MEditContext::MEditContext(const MEditContext& other) : MContext(other), parent_(other.parent_)
{
    if (parent_)
        parent_->retain();
    enlist();
}

MEditContext::~MEditContext()
{
    if (parent_)
        parent_->release();
    auto& contexts = liveContexts();
    contexts.erase(std::find(contexts.begin(), contexts.end(), this));
}

void MEditContext::enlist()
{
    offset_ = getEvent() ? getEvent()->getOffset() : 0.0;
    liveContexts().push_back(this);
}

void MEditContext::refresh()
{
    setup(parent_, getEvent(), getNode());
    offset_ = getEvent() ? getEvent()->getOffset() : 0.0;
}

bool MEditContext::anyNodeChanged() const
{
    for (const MContext* context = this; context;) {
        if (context->getNode() && context->getNode()->isModified())
            return true;
        const auto* edit = dynamic_cast<const MEditContext*>(context);
        context = edit ? edit->parent_ : nullptr;
    }
    return false;
}

bool MEditContext::collectForEvent(MEvent* event, CmContainer& container)
{
    for (MEditContext* context : liveContexts())
        if (context->getEvent() == event)
            container.add(context);
    return !container.isEmpty();
}

MEditContext* MEditContext::findForNode(MDataNode* node)
{
    for (MEditContext* context : liveContexts())
        if (context->getNode() == node)
            return context;
    return nullptr;
}

// Edit contexts and the list of those alive.
#include "engine/meditcontext.h"

#include <algorithm>
#include <vector>

#include "collect/cmcontainer.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "collect/cmlinkedlist.h"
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

MEditContext::MEditContext(MContext* parent, MEvent* event) : MContext(parent, event), parent_(FRef<MContext>::retain(parent))
{
    enlist();
}

MEditContext::MEditContext(const MEditContext& other) : MContext(other), parent_(other.parent_)
{
    enlist();
}

MEditContext::~MEditContext()
{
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
    setup(parent_.get(), getEvent(), getNode());
    offset_ = getEvent() ? getEvent()->getOffset() : 0.0;
}

bool MEditContext::anyNodeChanged() const
{
    for (const MContext* context = this; context;) {
        if (context->getNode() && context->getNode()->isModified())
            return true;
        const auto* edit = dynamic_cast<const MEditContext*>(context);
        context = edit ? edit->parent_.get() : nullptr;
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

bool MEditContext::followEvent()
{
    MEvent* event = getEvent();
    MDataNode* parentNode = parent_ ? parent_->getNode() : nullptr;
    if (!event || !parentNode || !(parentNode->getFlags() & MDataNode::kEventsChanged))
        return false;
    MDataNode* holder = event->getParentNode();
    if (!holder || holder->getUsers().containsObject(parent_->getEvent()))
        return false;
    const CmLinkedList& users = holder->getUsers();
    for (int32_t i = 0; i < users.getCount(); ++i) {
        CmLinkedList found;
        if (!collectForEvent(static_cast<MEvent*>(users.at(i)), found))
            continue;
        auto* newParent = static_cast<MEditContext*>(found.at(0));
        parent_ = FRef<MContext>::retain(newParent);
        refresh();
        changed(1);
        return true;
    }
    return false;
}

void MEditContext::update(CmObject* sender, int32_t)
{
    MRoot* root = getRoot();
    if (!sender || !root)
        return;
    const bool fromRoot = sender == root;
    if (fromRoot && followEvent())
        return;

    const bool fromTempo = root->getTempoTrack() && sender == root->getTempoTrack();
    bool mustRefresh = fromTempo || (fromRoot && !parent_);
    if (fromRoot && parent_ && !mustRefresh) {
        const auto* parentEdit = dynamic_cast<const MEditContext*>(parent_.get());
        const bool otherDomain = getNode() && !(getNode()->getDomainRef() == getDomain());
        mustRefresh = otherDomain || (parentEdit && parentEdit->anyNodeChanged());
    }
    MEvent* event = getEvent();
    const double offset = event ? event->getOffset() : 0.0;
    if (!mustRefresh) {
        if (offset != offset_) {
            offset_ = offset;
            changed(1);
        }
        return;
    }
    const double oldOrigin = getOrigin().getValueIn(TTimeDomain::seconds());
    const double oldEnd = getEnd().getValueIn(TTimeDomain::seconds());
    const double oldOffset = offset_;
    refresh();
    const bool originMoved = getOrigin().getValueIn(TTimeDomain::seconds()) != oldOrigin;
    const bool endMoved = getEnd().getValueIn(TTimeDomain::seconds()) != oldEnd;
    if (originMoved || offset_ != oldOffset || (!(flags_ & kIgnoreEndChanges) && (endMoved || fromTempo)))
        changed(1);
}

void MEditContext::updateContextsOf(MRoot* root, CmObject* sender)
{
    // A snapshot with a reference each: an editor told of the change may drop its context.
    std::vector<MEditContext*> contexts;
    for (MEditContext* context : liveContexts())
        if (context->getRoot() == root) {
            context->retain();
            contexts.push_back(context);
        }
    for (MEditContext* context : contexts) {
        context->update(sender, 1);
        context->release();
    }
}

// The edits of an event's extent through a time context: splitting (shallow or with content),
// cropping the start, trimming the end and the limits for dragging its edges.
#include <cmath>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"

namespace {

// Content starting this close to the split time counts as starting at it.
constexpr double kSplitTolerance = 1e-5;

void releaseBoth(MEvent*& left, MEvent*& right)
{
    if (left)
        left->release();
    if (right)
        right->release();
    left = right = nullptr;
}

// A new empty node of the node's class, domain and name (one reference for the caller).
MDataNode* newSiblingNode(const MDataNode* node)
{
    CmObject* object = node->getClass().createObject();
    if (!object)
        return nullptr;
    if (!object->isKindOf<MDataNode>()) {
        object->release();
        return nullptr;
    }
    auto* fresh = static_cast<MDataNode*>(object);
    fresh->setDomainValue(node->getDomainRef());
    fresh->setName(node->getName().getText());
    return fresh;
}

} // namespace

bool MEvent::split(const MContext* context, double seconds, MEvent** left, MEvent** right)
{
    return splitShallow(context, seconds, left, right);
}

bool MEvent::splitShallow(const MContext* context, double seconds, MEvent** left, MEvent** right)
{
    *left = *right = nullptr;
    if (!context)
        return false;
    const double start = context->getStartSeconds(this);
    const double end = context->getEndSeconds(this);
    if (!(start < seconds && seconds < end))
        return false;
    MEvent* before = copyEvent(0);
    MEvent* after = copyEvent(0);
    if (!before || !after) {
        releaseBoth(before, after);
        return false;
    }
    context->setLengthSeconds(before, seconds - start);
    context->cropStartSeconds(after, seconds - start);
    // Rounding in a musical domain must not leave a piece without length.
    if (!(before->getLength() > 0.0) || !(after->getLength() > 0.0)) {
        releaseBoth(before, after);
        return false;
    }
    for (MEvent* piece : {before, after}) {
        piece->setPriority(getPriority());
        piece->setRoot(getRoot());
    }
    *left = before;
    *right = after;
    return true;
}

bool MEvent::splitWithContent(const MContext* context, double seconds, bool splitContent, MEvent** left,
                              MEvent** right)
{
    MDataNode* node = getNode();
    if (!node)
        return splitShallow(context, seconds, left, right);
    *left = *right = nullptr;
    if (!context)
        return false;
    const double start = context->getStartSeconds(this);
    const double end = context->getEndSeconds(this);
    if (!(start < seconds && seconds < end))
        return false;

    // Two new events of this class, each with a new node of its own.
    MEvent* pieces[2] = {nullptr, nullptr};
    for (MEvent*& piece : pieces) {
        CmObject* object = getClass().createObject();
        MDataNode* pieceNode = newSiblingNode(node);
        if (object && object->isKindOf<MEvent>() && pieceNode) {
            piece = static_cast<MEvent*>(object);
            object = nullptr;
            piece->setNode(pieceNode);
            piece->flags_ = flags_ & kCopiedFlagsMask;
            piece->setPriority(getPriority());
            piece->copyStoredAttributes(*this);
        }
        if (object)
            object->release();
        if (pieceNode)
            pieceNode->release(); // the event holds it now
    }
    MEvent* before = pieces[0];
    MEvent* after = pieces[1];
    if (!before || !after || before->getNode() == nullptr || after->getNode() == nullptr) {
        releaseBoth(before, after);
        return false;
    }
    context->setStartSeconds(before, start);
    context->setLengthSeconds(before, seconds - start);
    context->setStartSeconds(after, seconds);
    context->setEndSeconds(after, end);
    if (!(before->getLength() > 0.0) || !(after->getLength() > 0.0)) {
        releaseBoth(before, after);
        return false;
    }

    FRef<MContext> eventContext = FRef<MContext>::adopt(new MContext(context, this));
    FRef<MContext> leftContext = FRef<MContext>::adopt(new MContext(context, before));
    FRef<MContext> rightContext = FRef<MContext>::adopt(new MContext(context, after));
    auto place = [](MEvent* event, const MContext* target, double at) {
        target->setStartSeconds(event, at);
        target->getNode()->insertEvent(event);
    };
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        while (MEvent* child = accessor ? accessor->getNext() : nullptr) {
            const double childStart = eventContext->getStartSeconds(child);
            const bool startsRight = std::fabs(childStart - seconds) <= kSplitTolerance || childStart > seconds;
            if (startsRight) {
                if (MEvent* copy = child->copyEvent(0))
                    place(copy, rightContext.get(), childStart);
                continue;
            }
            const double childEnd = eventContext->getEndSeconds(child);
            MEvent* childLeft = nullptr;
            MEvent* childRight = nullptr;
            if (splitContent && childEnd > seconds && std::fabs(childEnd - seconds) > kSplitTolerance &&
                child->split(eventContext.get(), seconds, &childLeft, &childRight)) {
                place(childLeft, leftContext.get(), childStart);
                place(childRight, rightContext.get(), seconds);
                continue;
            }
            // Not split (or its split refused): it goes whole to the left, so nothing is lost.
            if (MEvent* copy = child->copyEvent(0))
                place(copy, leftContext.get(), childStart);
        }
    }
    before->setRoot(getRoot());
    after->setRoot(getRoot());
    *left = before;
    *right = after;
    return true;
}

bool MEvent::cropStart(const MContext* context, double seconds)
{
    if (!context || !(context->getLengthSeconds(this) - seconds > 0.0))
        return false;
    context->cropStartSeconds(this, seconds);
    return true;
}

bool MEvent::trimEnd(const MContext* context, double seconds)
{
    if (!context || !(context->getLengthSeconds(this) - seconds > 0.0))
        return false;
    context->trimEndSeconds(this, seconds);
    return true;
}

bool MEvent::getHitRange(const MContext* context, bool, double& earliestStart, double& latestStart,
                         double& earliestEnd, double& latestEnd) const
{
    const double start = context ? context->getStartSeconds(this) : 0.0;
    const double end = context ? context->getEndSeconds(this) : 0.0;
    earliestStart = 0.0;
    latestStart = end;
    earliestEnd = start + 0.0001;
    latestEnd = 86400.0;
    return true;
}

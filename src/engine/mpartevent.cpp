// Part events: the counted node with its users, and gluing two parts into one.
#include "engine/mpartevent.h"

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MPartEvent, 0)

namespace {

bool isNearlyEqual(double a, double b, double tolerance) { return a - b < tolerance && b - a < tolerance; }

} // namespace

MPartEvent::MPartEvent() = default;

MPartEvent::MPartEvent(const MPartEvent& other) : MEvent(other), start_(other.start_), length_(other.length_)
{
    setNode(other.node_.get());
}

MPartEvent::~MPartEvent() { setNode(nullptr); }

bool MPartEvent::setNode(MDataNode* node)
{
    if (node == node_.get())
        return true;
    if (node_)
        node_->removeUser(this);
    node_ = FRef<MDataNode>::retain(node);
    if (node_)
        node_->addUser(this);
    return true;
}

MEvent* MPartEvent::glue(MContext* context, MEvent* other)
{
    if (!context || !other || &other->getClass() != &getClass() || !node_ || !other->getNode())
        return nullptr;
    MEvent* first = other->getStart() < getStart() ? other : this;
    MEvent* second = first == this ? other : this;

    const double firstEnd = context->getEndSeconds(first);
    const double secondStart = context->getStartSeconds(second);
    const double secondEnd = context->getEndSeconds(second);
    const double newEnd = secondEnd >= firstEnd ? secondEnd : firstEnd;
    MTrackEvent* track = context->getTrackEvent();
    const bool strict = track && (track->getTrackFlags() & MTrackEvent::kStrict);

    MEvent* result = first->copyEvent(0);
    if (!result)
        return nullptr;
    context->setEndSeconds(result, newEnd);
    MDataNode* node = result->getNode();
    if (!node)
        return result;
    // A plain part's copy shares the first part's node: the edits below would change the first
    // part too, and undoing the glue could not give it back. The result gets content of its own.
    if (node->getUsers().getCount() > 1) {
        auto* own = static_cast<MDataNode*>(node->clone());
        result->setNode(own);
        own->release();
        node = own;
    }

    // Detached from the root: the edits below take no lock and collect no change of the root.
    node->setRoot(nullptr);
    MContext resultContext(context, result);
    if (MAccessor* accessor = node->createAccessor(MAccessor::kWriteUnlocked)) {
        std::vector<MEvent*> late;
        while (MEvent* event = accessor->getNext()) {
            const double start = resultContext.getStartSeconds(event);
            if (start > firstEnd || isNearlyEqual(start, firstEnd, 1e-6))
                late.push_back(event);
            else if (!strict && resultContext.getEndSeconds(event) > firstEnd)
                resultContext.setEndSeconds(event, firstEnd);
        }
        for (MEvent* event : late)
            if (accessor->remove(event))
                event->release();
        accessor->release();
    }

    // The second part's events from its start on (those hidden by its offset stay out), copied
    // and placed at the same seconds.
    MContext secondContext(context, second);
    std::vector<MEvent*> copies;
    if (MAccessor* accessor = second->getNode()->createAccessor(MAccessor::kRead)) {
        while (MEvent* event = accessor->getNext()) {
            const double start = secondContext.getStartSeconds(event);
            if (start > secondStart || isNearlyEqual(start, secondStart, 1e-5))
                if (MEvent* copy = event->copyEvent(0))
                    copies.push_back(copy);
        }
        accessor->release();
    }
    for (MEvent* copy : copies) {
        resultContext.setStartSeconds(copy, secondContext.getStartSeconds(copy));
        if (!node->insertEvent(copy))
            copy->release();
    }
    node->didChange();
    node->setRoot(getRoot());
    return result;
}

bool MPartEvent::split(const MContext* context, double seconds, MEvent** left, MEvent** right)
{
    return splitWithContent(context, seconds, true, left, right);
}

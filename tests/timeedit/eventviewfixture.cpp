// The events, node, context and viewer of the editor view tests.
#include "eventviewfixture.h"

#include "engine/commands/maccessor.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(NoteEvent, 0)
OX_REGISTER_CLASS(GridViewer, 0)

NoteEvent::NoteEvent(const NoteEvent& other)
    : MEvent(other), start_(other.start_), length_(other.length_), value_(other.value_), point_(other.point_)
{
    setNode(other.node_);
}

NoteEvent::~NoteEvent() { setNode(nullptr); }

bool NoteEvent::setNode(MDataNode* node)
{
    if (node == node_)
        return true;
    if (node) {
        node->retain();
        node->addUser(this);
    }
    if (node_) {
        node_->removeUser(this);
        node_->release();
    }
    node_ = node;
    return true;
}

std::vector<NoteEvent*> fillNode(MListNode& node, std::initializer_list<NoteEvent*> events)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kWrite));
    for (NoteEvent* event : events)
        accessor->insert(event);
    return events;
}

GridViewer::GridViewer(const URect& rect, MContext* context) : MEventViewer(rect, context, nullptr) {}

bool GridViewer::getEventRect(MEvent* event, MContext* context, URect& out)
{
    if (!context)
        return false;
    const double start = context->getStartSeconds(event);
    if (!timeToX(TTime(TTimeDomain::seconds(), start), out.left) ||
        !timeToX(TTime(TTimeDomain::seconds(), context->getEndSeconds(event)), out.right))
        return false;
    if (event->isPointEvent())
        out.right = out.left + 50; // shown as a marker flag
    const int32_t value = event->getVerticalValue();
    out.top = value < 0 ? 0 : value * 10;
    out.bottom = value < 0 ? getHeight() : out.top + 10;
    return true;
}

bool GridViewer::yToValue(int32_t y, int32_t& value)
{
    if (y < 0)
        return false;
    value = y / 10;
    return true;
}

bool GridViewer::valueToY(int32_t value, int32_t& y)
{
    y = value * 10;
    return true;
}

EventViewFixture::EventViewFixture()
    : node(FRef<MListNode>::adopt(new MListNode)), context(FRef<MContext>::adopt(new MContext(nullptr, node.get()))),
      scale(FRef<PTimeScale>::adopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0))),
      viewer(new GridViewer(URect(0, 0, 800, 400), context.get()))
{
    viewer->setTimeScale(scale.get());
}

EventViewFixture::~EventViewFixture() { viewer->release(); }

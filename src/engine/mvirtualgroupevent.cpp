// Virtual group events: the counted group node, selection passed on to the members, and the
// embedded stored form.
#include "engine/mvirtualgroupevent.h"

#include "engine/commands/maccessor.h"
#include "engine/mvirtualgroup.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(MVirtualGroupEvent, 0)

MVirtualGroupEvent::MVirtualGroupEvent(const char* name)
{
    auto* group = new MVirtualGroup(name);
    setNode(group);
    group->release();
}

MVirtualGroupEvent::MVirtualGroupEvent(const MVirtualGroupEvent& other) : MEvent(other), parent_(other.parent_)
{
    setNode(other.node_.get());
}

MVirtualGroupEvent::~MVirtualGroupEvent() { setNode(nullptr); }

bool MVirtualGroupEvent::setNode(MDataNode* node)
{
    if (node == node_.get())
        return true;
    FRef<MDataNode> held = FRef<MDataNode>::retain(node); // first: the old node may be the one that holds the new
    if (node_)
        node_->removeUser(this);
    node_ = std::move(held);
    if (node_)
        node_->addUser(this);
    return true;
}

void MVirtualGroupEvent::setSelected(bool selected)
{
    MEvent::setSelected(selected);
    if (MAccessor* accessor = createNodeAccessor(MAccessor::kRead)) {
        while (MEvent* member = accessor->getNext())
            member->setSelected(selected);
        accessor->release();
    }
}

bool MVirtualGroupEvent::writeTo(FArchive& archive)
{
    return node_ && archive.writeEmbedded(*node_) && archive.error == 0;
}

bool MVirtualGroupEvent::readFrom(FArchive& archive) { return node_ && archive.readEmbedded(*node_); }

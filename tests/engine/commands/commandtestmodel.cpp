// The small model of the command tests.
#include "commandtestmodel.h"

#include <algorithm>
#include <cstdio>

#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(CmdEvent, 0)
OX_REGISTER_CLASS(CmdGroupNode, 0)
OX_UNREGISTERED_CLASS(CmdGroupAccessor)
OX_REGISTER_CLASS(CmdGroupEvent, 0)
OX_REGISTER_CLASS(CmdTrack, 0)

CmdEvent::CmdEvent(double start, double length, const char* name) : start_(start), length_(length), name_(name) {}

CmdGroupNode::~CmdGroupNode()
{
    for (MEvent* member : members)
        member->release();
}

MEvent* CmdGroupNode::getEventAt(int32_t index) const
{
    return index >= 0 && index < countEvents() ? members[size_t(index)] : nullptr;
}

MAccessor* CmdGroupNode::createAccessor(int32_t) { return new CmdGroupAccessor(this); }

bool CmdGroupNode::insertEvent(MEvent* event)
{
    if (!event || (event->getFlags() & MEvent::kVirtualGroupMember))
        return false;
    event->setFlag(MEvent::kVirtualGroupMember, true);
    event->retain();
    members.push_back(event);
    return true;
}

bool CmdGroupNode::removeEvent(MEvent* event)
{
    auto it = std::find(members.begin(), members.end(), event);
    if (it == members.end())
        return false;
    members.erase(it);
    event->setFlag(MEvent::kVirtualGroupMember, false);
    event->release();
    return true;
}

MEvent* CmdGroupAccessor::getNext()
{
    MEvent* event = getCurrent();
    if (event)
        ++index_;
    return event;
}

bool CmdGroupAccessor::contains(MEvent* event)
{
    return node_ && std::find(node_->members.begin(), node_->members.end(), event) != node_->members.end();
}

CmdGroupEvent::CmdGroupEvent() : node_(new CmdGroupNode) { node_->addUser(this); }

CmdGroupEvent::CmdGroupEvent(const CmdGroupEvent& other) : MEvent(other), node_(new CmdGroupNode)
{
    node_->addUser(this);
}

CmdGroupEvent::~CmdGroupEvent()
{
    node_->removeUser(this);
    node_->release();
}

int32_t CmdTrack::handleMessage(FMessage& message)
{
    if (message.isName("Domain Changed"))
        ++domainMessages;
    return 0;
}

std::string snapshot(MDataNode* node)
{
    std::string text;
    MAccessor* accessor = node->createAccessor(MAccessor::kRead);
    while (MEvent* event = accessor->getNext()) {
        char line[160];
        std::snprintf(line, sizeof line, "%s:%g-%g-%g/%d/%d%s ", event->getName(), event->getStart(),
                      event->getLength(), event->getOffset(), event->getPriority(), event->getVerticalValue(),
                      (event->getFlags() & MEvent::kVirtualGroupMember) ? "g" : "");
        text += line;
    }
    accessor->release();
    return text;
}

CmdEvent* addEvent(MDataNode* node, double start, double length, const char* name)
{
    auto* event = new CmdEvent(start, length, name);
    node->insertEvent(event);
    return event;
}

SecondsTrack::SecondsTrack() : root(new MRoot), node(new MListNode("Track")), context(new MContext(root, node)) {}

SecondsTrack::~SecondsTrack()
{
    context->release();
    node->release();
    root->release();
}

std::string SecondsTrack::times() const
{
    std::vector<std::string> items;
    MAccessor* accessor = node->createAccessor(MAccessor::kRead);
    while (MEvent* event = accessor->getNext()) {
        char item[64];
        std::snprintf(item, sizeof item, "%g-%g", event->getStart(), event->getStart() + event->getLength());
        items.push_back(item);
        if (event->getOffset() != 0.0)
            items.back() += "~" + std::to_string(int(event->getOffset()));
    }
    accessor->release();
    std::sort(items.begin(), items.end());
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return text;
}

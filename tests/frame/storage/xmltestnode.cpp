// The test graph node: what it stores and how it restores itself.
#include "xmltestnode.h"

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(XmlTestNode, 1)
OX_REGISTER_CLASS(XmlTestOther, 1)

int32_t XmlTestNode::made = 0;
int32_t XmlTestOther::made = 0;

XmlTestNode::~XmlTestNode() { clearLinks(); }

void XmlTestNode::setPeer(XmlTestNode* node)
{
    if (peer)
        peer->release();
    peer = node;
}

void XmlTestNode::addChild(XmlTestNode* node) { children.push_back(node); }

void XmlTestNode::clearLinks()
{
    setPeer(nullptr);
    std::vector<XmlTestNode*> old;
    old.swap(children);
    for (XmlTestNode* child : old)
        child->release();
}

bool XmlTestNode::store(FAttributes& attributes)
{
    attributes.setInt64("value", value);
    if (!label.isEmpty())
        attributes.setString("label", label);
    if (peer)
        attributes.setObject("peer", peer);
    for (XmlTestNode* child : children)
        attributes.appendObject("children", child);
    return !refuseStore;
}

bool XmlTestNode::restore(FAttributes& attributes)
{
    value = attributes.getInt64Value("value");
    attributes.getString("label", label);
    setPeer(static_cast<XmlTestNode*>(attributes.getObject("peer", "XmlTestNode")));
    while (CmObject* child = attributes.getNextObject("children", "XmlTestNode"))
        addChild(static_cast<XmlTestNode*>(child));
    return value >= 0;
}

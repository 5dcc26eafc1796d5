// The studio's device tree.
#include "devices/pdevicetree.h"

#include "devices/pdevicenode.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PDeviceTree, 0)

PDeviceTree::PDeviceTree() : root_(new PDeviceNode("Device Root")) {}

PDeviceTree::PDeviceTree(const PDeviceTree& other) : FTree(other), root_(new PDeviceNode("Device Root")), name_(other.name_)
{
}

PDeviceTree::~PDeviceTree()
{
    // The devices stay with the studio: only the root's references to them go with the root.
    while (root_->countChildren() > 0) {
        FNode* child = root_->getChild(0);
        if (!root_->removeChild(child))
            break;
        child->setParent(nullptr);
        child->release();
    }
    root_->release();
}

FNode* PDeviceTree::getRoot() { return root_; }

bool PDeviceTree::addDevice(PDeviceNode* node)
{
    if (!node || root_->indexOfChild(node) >= 0)
        return false;
    node->retain();
    node->setParent(root_);
    if (root_->addChild(node))
        return true;
    node->release();
    return false;
}

bool PDeviceTree::removeDevice(PDeviceNode* node)
{
    if (!node || !root_->removeChild(node))
        return false;
    node->setParent(nullptr);
    node->release();
    return true;
}

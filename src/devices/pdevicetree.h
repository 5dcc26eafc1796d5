// PDeviceTree: the studio's tree "Devices", whose root node "Device Root" is the parent of every
// registered device.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/base/ftree.h"

class FNode;
class PDeviceNode;

// Reference-counted; the studio holds it while active. Main thread. The root holds a reference to
// each device it lists.
class PDeviceTree : public FTree {
    OX_CLASS(PDeviceTree, FTree)
public:
    PDeviceTree();
    // The root and the device nodes belong to one tree: a copy has a root of its own, no devices.
    PDeviceTree(const PDeviceTree& other);
    PDeviceTree& operator=(const PDeviceTree&) = delete;
    ~PDeviceTree() override;

    FNode* getRoot() override;
    const CmCString& getName() const { return name_; }
    bool addDevice(PDeviceNode* node);
    bool removeDevice(PDeviceNode* node);

private:
    PDeviceNode* root_ = nullptr;
    CmCString name_{"Devices"};
};

// PAutomation: what a device node asks of the automation that records and plays its parameters:
// the two switches, a parameter change to record or apply, an event to play, and the node's end.
// The automation tracks derive from it.
#pragma once

#include "frame/base/cmobject.h"

class PDeviceNode;
class PParamEvent;
class UValue;

// Reference-counted: the automation track holds it and the node it is attached to holds one
// reference. Main thread, but for playEvent, which the player calls on its thread.
class PAutomation : public FShared {
    OX_CLASS(PAutomation, FShared)
public:
    PAutomation() = default;
    PAutomation(const PAutomation& other) = default;

    virtual void setWriteEnabled(bool on) { writeEnabled_ = on; }
    virtual void setReadEnabled(bool on) { readEnabled_ = on; }
    bool isWriteEnabled() const { return writeEnabled_; }
    bool isReadEnabled() const { return readEnabled_; }
    // A user change of an automatable parameter at a time (-1: now): recorded while writing and
    // applied through the node. False here: nothing records.
    virtual bool parameterChanged(double time, PDeviceNode* node, UValue* value);
    // Applies an event at once: the node hears the hook, then takes the normalized value.
    virtual void playEvent(PParamEvent* event);
    // The node is going away: the switches stay here, the node is forgotten.
    virtual void nodeRemoved(PDeviceNode* node);
    PDeviceNode* getNode() const { return node_; }
    void setNode(PDeviceNode* node) { node_ = node; }

private:
    PDeviceNode* node_ = nullptr; // not retained: the node tells when it goes
    bool writeEnabled_ = false;
    bool readEnabled_ = false;
};

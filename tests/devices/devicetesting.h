// Nodes and devices for the device tests: a node with a small parameter table, and a device with
// ports of both kinds registered with the studio for one test.
#pragma once

#include <cstdint>

#include "devices/pautomation.h"
#include "devices/pdevice.h"
#include "frame/base/utranslator.h"
#include "frame/values/uvalue.h"

// Tags 1 "volume" (0..100, automatable), 2 "pan" (-64..63, linked), and the two switches.
class ParamNode : public PDeviceNode {
    OX_CLASS(ParamNode, PDeviceNode)
public:
    explicit ParamNode(const char* name = "Params", FNode* parent = nullptr) : PDeviceNode(name, parent) {}
    ParamNode(const ParamNode& other) : PDeviceNode(other) {}

    intptr_t queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key) override;
    bool applyParameterChange(UValue* value, double time) override
    {
        lastApplied = value ? value->getTag() : -1;
        (void)time;
        return true;
    }

    UIntValue volume{0, 100};
    UIntValue pan{-64, 63};
    int32_t lastApplied = -1;
};

// Counts what a node asks of its automation.
class CountingAutomation : public PAutomation {
public:
    bool parameterChanged(double time, PDeviceNode* node, UValue* value) override
    {
        (void)time;
        (void)node;
        recorded = value ? value->getTag() : -1;
        return true;
    }
    int32_t recorded = -1;
};

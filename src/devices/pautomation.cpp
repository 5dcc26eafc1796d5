// PAutomation: the base answers of a node's automation.
#include "devices/pautomation.h"

#include "devices/pdevicenode.h"
#include "devices/pparamevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PAutomation, 0)

bool PAutomation::parameterChanged(double, PDeviceNode*, UValue*) { return false; }

void PAutomation::playEvent(PParamEvent* event)
{
    if (!event || !node_)
        return;
    node_->parameterChangedHook(-1.0, event->tag, event->startValue);
    (void)node_->setParameterNormalized(event->tag, event->startValue);
}

void PAutomation::nodeRemoved(PDeviceNode* node)
{
    if (!node)
        return;
    writeEnabled_ = node->getWriteEnableValue()->getValue() != 0;
    readEnabled_ = node->getReadEnableValue()->getValue() != 0;
    if (node_ == node)
        node_ = nullptr;
}

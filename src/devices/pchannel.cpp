// PChannel: the base answers of a channel.
#include "devices/pchannel.h"

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(PChannel)

PPort* PChannel::getInput() { return nullptr; }
PPort* PChannel::getOutput() { return nullptr; }

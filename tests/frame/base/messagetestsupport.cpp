// Class objects of the message test helpers.
#include "messagetestsupport.h"

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MessageProbe)
OX_UNREGISTERED_CLASS(RecordingReceiver)

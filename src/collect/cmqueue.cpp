// The queue's class object.
#include "collect/cmqueue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmQueue, 0)

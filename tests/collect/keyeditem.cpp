// The class object of the keyed test item.
#include "keyeditem.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(KeyedItem, 0)

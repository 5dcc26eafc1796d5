// GTree: registration of the tree model.
#include "frame/graphed/edit/gtree.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(GTree, 0)

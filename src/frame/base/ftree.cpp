// The tree base: a root that subclasses supply.
#include "frame/base/ftree.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FTree, 0)

FNode* FTree::getRoot() { return nullptr; }

// The registered maker of the root's media pool.
#include "engine/mrootpool.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MRootPool, 0)

namespace {
// Set at static initialisation, read afterwards on the main thread.
MRootPool::Maker gMaker = nullptr;
} // namespace

void MRootPool::registerMaker(Maker maker) { gMaker = maker; }

MRootPool* MRootPool::make(MRoot* root) { return gMaker ? gMaker(root) : nullptr; }

// The signature node: its accessors.
#include "engine/msignaturetracknode.h"

#include "engine/msignaturetrackaccessor.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MSignatureTrackNode, 0)

MAccessor* MSignatureTrackNode::createAccessor(int32_t mode) { return new MSignatureTrackAccessor(this, mode); }

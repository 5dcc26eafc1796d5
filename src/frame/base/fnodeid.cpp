// Node references kept in memory: copies of the whole reference.
#include "frame/base/fnodeid.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FNodeID, 0)

FNodeID::FNodeID(const FNodeID& other) : FMemoryStream(other) { seek(0, FSeekMode::kEnd); }

// The parameter table of the test node.
#include "devicetesting.h"

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(ParamNode)

namespace {
UTranslatableString gVolume("Volume");
UTranslatableString gVol("Vol");

const PParameterRow kRows[] = {
    {1, &pparam::member<ParamNode, UIntValue, &ParamNode::volume>, "volume", &gVolume, &gVol, true, false},
    {2, &pparam::member<ParamNode, UIntValue, &ParamNode::pan>, "pan", nullptr, nullptr, false, true},
};
} // namespace

intptr_t ParamNode::queryParameter(int32_t kind, intptr_t tagOrIndex, const char* key)
{
    if (kind == kCount)
        return intptr_t(std::size(kRows));
    return queryParameterTable(*this, kind, tagOrIndex, key, kRows, int32_t(std::size(kRows)));
}

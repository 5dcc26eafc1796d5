// Messages: ids from names and the attribute table.
#include "frame/base/fmessage.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FMessage, 0)

FMessage::FMessage(const FMessage& other) : FShared(other), id_(other.id_) {}

FMessage::~FMessage() = default;

uint32_t FMessage::hashName(const char* name)
{
    uint32_t hash = 0;
    if (!name)
        return hash;
    for (const char* c = name; *c; ++c)
        hash = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c))) + 4u * hash + 5000u;
    return hash;
}

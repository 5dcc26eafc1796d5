// FIndex and FPointer: a 32-bit number and an address as framework objects, so that they can be
// keys and values of the containers.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// A plain value object owned by the container or archive that holds it. Equality, order and hash
// stay the root's (identity and address).
class FIndex : public CmObject {
    OX_CLASS(FIndex, CmObject)
public:
    explicit FIndex(int32_t value = 0) : value_(value) {}
    FIndex(const FIndex& other) = default;

    int32_t getValue() const { return value_; }

private:
    int32_t value_;
};

// A plain value object owned by the container or archive that holds it; the address is not
// owned. Ordered by the address it holds (unsigned, full width); equality and hash stay the root's.
class FPointer : public CmObject {
    OX_CLASS(FPointer, CmObject)
public:
    explicit FPointer(const void* address = nullptr) : address_(address) {}
    FPointer(const FPointer& other) = default;

    const void* getAddress() const { return address_; }

    // 0 for the same address, 1 when the other's address is lower, otherwise -1.
    int32_t compare(const CmObject* other) const override;

private:
    const void* address_;
};

// FMessage, a request between objects: a 32-bit id (a number or the hash of a name) and a small
// table of attributes keyed by the hash of their names.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

// Reference-counted. Whoever posts a message hands its reference to the messenger, which releases
// it after delivery; whoever sends keeps it. Made and filled on one thread, then handed over as a
// whole (the count is not interlocked).
class FMessage : public FShared {
    OX_CLASS(FMessage, FShared)
public:
    FMessage() = default;
    explicit FMessage(int32_t id) : id_(id) {}
    explicit FMessage(const char* name) : id_(static_cast<int32_t>(hashName(name))) {}
    // Same id; the attribute entries are cloned one by one, transient ones left out.
    FMessage(const FMessage& other);
    FMessage& operator=(const FMessage&) = delete;
    ~FMessage() override;

    // The hash of a message or attribute name: h = c + 4h + 5000 over its bytes taken as signed,
    // wrapping in 32 bits; 0 for an empty or null name.
    static uint32_t hashName(const char* name);

    int32_t getId() const { return id_; }
    bool isName(const char* name) const { return id_ == static_cast<int32_t>(hashName(name)); }
    bool isId(int32_t number) const { return id_ == number; }

private:
    int32_t id_ = 0;
};

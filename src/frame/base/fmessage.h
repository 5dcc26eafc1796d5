// FMessage, a request between objects: a 32-bit id (a number or the hash of a name) and a small
// table of attributes keyed by the hash of their names.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/storage/fattributetable.h"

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

    // Attributes, keyed by the hash of the name; a setter replaces an entry of the same key and
    // answers true. A getter of a missing entry, or of one of another kind, answers 0 or null.
    // The integer is kept sign-extended to 64 bits; getInt gives back its low 32 bits.
    bool setInt(const char* name, int32_t value);
    int32_t getInt(const char* name) const;
    bool setFloat(const char* name, float value);
    float getFloat(const char* name) const;
    // With owned, the entry releases the object when it goes (and a copy holds a clone); else it
    // holds the pointer without retaining it. A null object removes the entry. Strings travel as
    // CmString objects.
    bool setObject(const char* name, CmObject* object, bool owned);
    CmObject* getObject(const char* name) const;
    // False when there is no such entry.
    bool removeAttribute(const char* name);
    // For callers that work on the entries directly; its array is made on first use.
    FIntIDAttributeTable& getAttributes() { return attributes_; }
    const FIntIDAttributeTable& getAttributes() const { return attributes_; }

private:
    const FIntIDAttribute* entry(const char* name, uint16_t kind) const;

    int32_t id_ = 0;
    FIntIDAttributeTable attributes_;
};

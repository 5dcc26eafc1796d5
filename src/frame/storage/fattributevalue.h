// FAttributeValue, one typed value (integer, double, text or object) with a flag word saying what it
// holds and who owns what it points to, and its keyed forms FStringIDAttribute and FIntIDAttribute.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class CmString;

// A plain object (not reference counted: release deletes it), owned by the table or the holder that
// made it; used on its holder's thread. At most one kind bit is set; a value with none is empty.
class FAttributeValue : public CmObject {
    OX_CLASS(FAttributeValue, CmObject)
public:
    static constexpr uint16_t kInteger = 0x0001;
    static constexpr uint16_t kObject = 0x0002;
    static constexpr uint16_t kFloat = 0x0004;
    static constexpr uint16_t kString = 0x0008;
    static constexpr uint16_t kKindMask = 0x000F;
    // With kObject: retained when set, released when cleared. With kString: the caller's text, never freed.
    static constexpr uint16_t kShared = 0x0010;
    static constexpr uint16_t kBorrowed = 0x0010;
    // With kObject: the creator's reference, released when cleared; a copy holds a clone.
    static constexpr uint16_t kOwned = 0x0020;
    // Kept by every setter and clear; copies of a set leave such entries out.
    static constexpr uint16_t kTransient = 0x0040;

    explicit FAttributeValue(bool transient = false) : flags_(transient ? kTransient : 0) {}
    FAttributeValue(const FAttributeValue& other);
    FAttributeValue& operator=(const FAttributeValue&) = delete;
    ~FAttributeValue() override;

    // Drops the held value; the flag word (the kind included) stays.
    void clear();
    void setInt64(int64_t value);
    void setFloat(double value);
    // A copy of the text (null copies as ""), or with borrow the caller's pointer.
    void setString(const char* text, bool borrow);
    // ownFlags: 0 borrowed, kShared or kOwned.
    void setObject(CmObject* object, uint16_t ownFlags);
    // The object pointer, left null in the value; nothing is released and the flags stay.
    CmObject* takeObject();

    CmObject* getObject() const { return kind() == kObject ? value_.object : nullptr; }
    int64_t getInt64() const { return kind() == kInteger ? value_.integer : 0; }
    double getFloat() const { return kind() == kFloat ? value_.real : 0.0; }
    // The text of a string value (an owned string object with no text gives ""), or null.
    const char* getText() const;

    uint16_t getFlags() const { return flags_; }
    uint16_t kind() const { return flags_ & kKindMask; }
    bool isTransient() const { return flags_ & kTransient; }

    // Flag word (16-bit), then the payload by kind.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    union Slot {
        int64_t integer;
        double real;
        CmString* string;   // owned
        const char* text;   // borrowed
        CmObject* object;
    };

    bool isBorrowedString() const { return kind() == kString && (flags_ & kBorrowed); }
    void setKind(uint16_t bits) { flags_ = static_cast<uint16_t>((flags_ & kTransient) | bits); }
    // Zero in the member that the kind reads.
    void zeroSlot();

    Slot value_{0};
    uint16_t flags_;
};

// A value keyed by a name (an empty name is a null text). Owned by its table.
class FStringIDAttribute : public FAttributeValue {
    OX_CLASS(FStringIDAttribute, FAttributeValue)
public:
    explicit FStringIDAttribute(const char* name = nullptr, bool transient = false);
    FStringIDAttribute(const FStringIDAttribute& other) = default;

    const CmCString& getName() const { return name_; }
    void setName(const char* name) { name_ = name; }

    // By name, under the string case flag.
    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    // The name (string form), then the value.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    CmCString name_;
};

// A value keyed by an unsigned 32-bit id, mostly a four-character code with its first character in
// the lowest byte. Owned by its table.
class FIntIDAttribute : public FAttributeValue {
    OX_CLASS(FIntIDAttribute, FAttributeValue)
public:
    explicit FIntIDAttribute(uint32_t id = 0, bool transient = false) : FAttributeValue(transient), id_(id) {}
    FIntIDAttribute(const FIntIDAttribute& other) = default;

    uint32_t getID() const { return id_; }
    void setID(uint32_t id) { id_ = id; }

    bool isEqual(const CmObject* other) const override;
    // Unsigned id order.
    int32_t compare(const CmObject* other) const override;
    // The id (unsigned 32-bit), then the value.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    uint32_t id_;
};


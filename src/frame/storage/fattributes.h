// FAttributes: the named, typed saved state of an object, with conversions between numbers and
// texts, lists, byte blocks, nested sets and the additional attributes of id-keyed tables.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/storage/fattributetable.h"

// Reference counted (the creator holds the first reference); no lock: one thread at a time. Entries
// keep their order of insertion, which both stored forms follow. Names compare under the string case
// flag. A set with no entry array yet behaves as empty.
class FAttributes : public FShared {
    OX_CLASS(FAttributes, FShared)
public:
    FAttributes() = default;
    // Clones of every entry that is not transient, in order.
    FAttributes(const FAttributes& other);
    FAttributes& operator=(const FAttributes&) = delete;
    ~FAttributes() override = default;

    FAttributeTable& getTable() { return table_; }
    CmArray* getItems() { return table_.getItems(); }

    // Numbers; the getters convert (see the .cpp) and leave `out` untouched when they fail.
    bool setInt64(const char* name, int64_t value);
    bool getInt64(const char* name, int64_t* out) const;
    int64_t getInt64Value(const char* name) const;
    bool getInt8(const char* name, int8_t* out) const;
    bool getInt16(const char* name, int16_t* out) const;
    bool getInt32(const char* name, int32_t* out) const;
    bool getLong(const char* name, int32_t* out) const;
    bool getUInt8(const char* name, uint8_t* out) const;
    bool getUInt16(const char* name, uint16_t* out) const;
    bool getUInt32(const char* name, uint32_t* out) const;
    bool getULong(const char* name, uint32_t* out) const;
    bool getBool(const char* name, bool* out) const;
    bool setFloat(const char* name, double value);
    bool getDouble(const char* name, double* out) const;
    bool getFloat(const char* name, float* out) const;
    double getDoubleValue(const char* name) const;

    // Texts: copied, or borrowed (the caller keeps the text alive while the set uses it).
    bool setString(const char* name, const CmCString& text, bool copy = true);
    bool getString(const char* name, CmCString& out) const;
    bool setCString(const char* name, const char* text);
    const char* getCString(const char* name) const;

    // A borrowed object; null changes nothing.
    bool setObject(const char* name, CmObject* object);
    CmObject* getObject(const char* name, const char* className = nullptr) const;
    // A nested set, owned (the set takes the caller's reference) or borrowed; null removes the entry.
    bool setAttributes(const char* name, FAttributes* attributes, bool owned = true);
    // No new reference.
    FAttributes* getAttributes(const char* name) const;
    // A copy of the bytes (owned CmBuffer), or the caller's bytes (FBuffer).
    bool setBinary(const char* name, const void* bytes, int32_t size, bool copy = true);
    bool getBinary(const char* name, void* destination, int64_t size) const;
    int64_t getBinarySize(const char* name) const;
    bool setObjectState(const char* name, CmObject& object);
    bool getObjectState(const char* name, CmObject& object) const;
    bool contains(const char* name) const;
    bool removeAll();

    // Lists, read by cursor (from files: consumed as read).
    bool appendInt(const char* name, int64_t value);
    bool getNextInt(const char* name, int64_t* out);
    bool appendFloat(const char* name, double value);
    bool getNextFloat(const char* name, double* out);
    // Borrowed into an FStringList, or with asObject copied into an owning list of CmString.
    bool appendString(const char* name, const char* text, bool asObject = false);
    bool getNextString(const char* name, CmCString& out);
    // Borrowed (no reference taken).
    bool appendObject(const char* name, CmObject* object);
    CmObject* getNextObject(const char* name, const char* className = nullptr);
    // The list takes over the caller's reference.
    bool appendAttributes(const char* name, FAttributes* attributes);
    // A new reference for the caller; null at the end (the cursor then returns to the first set).
    FAttributes* getNextAttributes(const char* name);
    bool appendObjectState(const char* name, CmObject& object);
    bool getNextObjectState(const char* name, CmObject& object);
    bool rewindList(const char* name);
    void rewindAllLists();

    // The extra attributes of an id-keyed table, as the nested set "Additional Attributes".
    bool setAdditionalAttributes(FIntIDAttributeTable& table);
    bool getAdditionalAttributes(FIntIDAttributeTable& table);
    // Replaces XML placeholders in this set and every nested one.
    bool resolveReferences();

    // Shares the entry array with the other set (store: the target takes ours; restore: we take theirs).
    bool store(FAttributes& target) override;
    bool restore(FAttributes& source) override;
    // The binary form inside object archives.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

    static constexpr const char* kAdditionalAttributes = "Additional Attributes";

private:
    FAttributeValue* entry(const char* name) const { return table_.find(name); }
    // The payload of an object entry in the binary form (its sub-code first).
    bool readObjectEntry(FArchive& archive, const char* name);
    // The entry's object when it is of that kind; else null.
    CmObject* entryObjectOfKind(const char* name, const char* className) const;
    // The name's list of that class, made (replacing the old value) when the name holds none.
    CmObject* listFor(const char* name, const char* className, CmObject* (*make)());

    FAttributeTable table_;
};

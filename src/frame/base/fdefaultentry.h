// FDefaultEntry: one cached value of a settings section (an integer, a double, a text or an object)
// under its key, with its binary record for the settings store.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class CmString;

// Owned by the entry list of its section (FDefaults); lives on the main thread. An object or text
// value is held by one reference, released when the value changes or the entry dies.
class FDefaultEntry : public CmObject {
    OX_CLASS(FDefaultEntry, CmObject)
public:
    enum Type : int32_t { kInt = 0, kObject = 1, kDouble = 2, kString = 3 };

    FDefaultEntry() = default;
    explicit FDefaultEntry(const char* key) : key_(key) {}
    // The copy holds its own reference to a shared object; a text, and an object that is not
    // reference-counted, are cloned, so that each entry changes and deletes only its own.
    FDefaultEntry(const FDefaultEntry& other);
    FDefaultEntry& operator=(const FDefaultEntry&) = delete;
    ~FDefaultEntry() override;

    const CmCString& getKey() const { return key_; }
    void setKey(const char* key) { key_.assign(key); }
    int32_t getType() const { return type_; }

    void setInt(int32_t value);
    void setDouble(double value);
    // Takes over the caller's reference; setting the object already held changes nothing.
    void setObject(CmObject* object);
    // Changes the text of a string value in place, else replaces the value with a new text.
    void setString(const char* text);

    // The value when it is of that type, else 0, 0.0, null.
    int32_t getInt() const { return type_ == kInt ? int_ : 0; }
    double getDouble() const { return type_ == kDouble ? double_ : 0.0; }
    CmObject* getObject() const { return type_ == kObject ? object_.get() : nullptr; }
    // The text of a string value ("" for an empty one); null for the other types.
    const char* getString() const;

    // Key, type, then the value (objects and texts as shared object slots).
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;

private:
    void clearValue();

    CmCString key_;
    int32_t type_ = kInt;
    int32_t int_ = 0;
    double double_ = 0.0;
    FRef<CmObject> object_; // the CmObject (type 1) or the CmString (type 3)
};

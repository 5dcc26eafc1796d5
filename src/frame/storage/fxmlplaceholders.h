// The placeholders that stand for objects while an XML object file is read: FXmlReference, an object
// mentioned by its ID, and FXmlObject, an object written in full and made from its class and state
// when it is first asked for.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FAttributes;
class FClass;

// A plain object (release deletes it), owned by the attribute set or list that holds it; resolved
// through the archive that is reading (FXmlObjectArchive::resolveReference). Reader's thread.
class FXmlReference : public CmObject {
    OX_CLASS(FXmlReference, CmObject)
public:
    explicit FXmlReference(int32_t id = 0) : id(id) {}
    FXmlReference(const FXmlReference& other) = default;

    int32_t id;
};

// Reference counted: the reading archive's ID table holds the creator's reference, attribute sets
// and object lists that name the placeholder hold their own. It keeps one reference to the object
// it made, so every getObject can hand out a new one. Reader's thread.
class FXmlObject : public FShared {
    OX_CLASS(FXmlObject, FShared)
public:
    // Takes over the caller's reference to the state (may be null).
    explicit FXmlObject(int32_t id = 0, FAttributes* state = nullptr, const char* className = nullptr);
    // A clone has the ID and the class name only: state and made object stay with the original.
    FXmlObject(const FXmlObject& other);
    FXmlObject& operator=(const FXmlObject&) = delete;
    ~FXmlObject() override;

    // The object with a new reference for the caller: made on the first call from the class name
    // and the state, when the class is registered and of the kind asked for (null: any class), and
    // the made object restores itself. Null when it cannot be made.
    virtual CmObject* getObject(const char* kind = nullptr);

    int32_t getID() const { return id_; }
    const CmCString& getObjectClassName() const { return className_; }

    // By ID.
    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    int32_t hash(int32_t tableSize) const override;

    // The registered class that a file's class name stands for (an alias names its class), when it
    // is of that kind (null: any); null otherwise, and for the placeholder classes themselves.
    static const FClass* findClass(const char* className, const char* kind);
    // True while the object restores itself from its placeholder's state: for what it encloses, or
    // what those enclose, in the file being read.
    static bool isBeingMade(const CmObject* object);

private:
    FRef<CmObject> object_; // a reference of our own; only reference-counted objects are kept
    int32_t id_;
    FRef<FAttributes> state_; // owned; released once the object has been made
    CmCString className_;
    bool making_ = false;        // the object is restoring itself (a cycle may ask for it again)
};

// CmAssociation, the framework's (key, value) pair object.
#pragma once

#include "frame/base/cmobject.h"

// A plain object (release deletes it at once) that points to a key and a value without owning
// them; the dictionary that holds it decides what happens to them. One read from an archive owns
// the references its key and value arrived with until a dictionary takes them over (or it goes).
// Equality, order and hash are the key's.
class CmAssociation : public CmObject {
    OX_CLASS(CmAssociation, CmObject)
public:
    CmAssociation() = default;
    CmAssociation(CmObject* key, CmObject* value) : key_(key), value_(value) {}
    // Copies clone the key and the value (a null stays null), owning the clones when the other
    // owns its pair.
    CmAssociation(const CmAssociation& other);
    // Clones the other's key and value over the old pointers, which are released only when owned.
    CmAssociation& operator=(const CmAssociation& other);
    ~CmAssociation() override;

    CmObject* getKey() const { return key_; }
    CmObject* getValue() const { return value_; }
    void setKey(CmObject* key) { key_ = key; }
    void setValue(CmObject* value) { value_ = value; }
    // Whether the association releases its key and value when it goes; a dictionary that stores a
    // read association takes the references over and clears this.
    void setOwnsPair(bool owns) { ownsPair_ = owns; }

    // True for another association whose key this key isEqual (false without a key).
    bool isEqual(const CmObject* other) const override;
    // The keys' order; -1 without a key or against an object that is no association.
    int32_t compare(const CmObject* other) const override;
    int32_t hash(int32_t tableSize) const override;
    // " (key, value)" when both are set; nothing otherwise.
    void dump(std::ostream& out) const override;
    // The key, then the value, each as a shared object slot. Reading owns what it read; a record
    // that cannot be read whole leaves the association as it was.
    bool writeTo(FArchive& archive) override;
    bool readFrom(FArchive& archive) override;

private:
    const CmAssociation* otherAssociation(const CmObject* other) const;

    void releasePair();

    CmObject* key_ = nullptr;
    CmObject* value_ = nullptr;
    bool ownsPair_ = false;
};

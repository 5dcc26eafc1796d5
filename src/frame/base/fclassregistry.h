// The one registry of class objects (a B-tree in FClass::compare order) and its iterator over the
// classes of one kind.
#pragma once

#include <string>

#include "collect/cmbtree.h"
#include "frame/base/fclass.h"

// Holds every registered class object without owning it (order 3, mode 0). Created by the first
// registration during static initialisation and never destroyed; filled only then, so it is read
// from any thread afterwards.
class FClassRegistry : public CmBTree {
    OX_CLASS(FClassRegistry, CmBTree)
public:
    FClassRegistry() : CmBTree(3) {}

    // The global registry; null until the first class registers.
    static FClassRegistry* get();

    // Takes named class objects only.
    bool add(CmObject* classObject) override;
    // The class object registered under exactly this name (byte-wise, case-sensitive), or null.
    const FClass* find(const char* name) const;
    using CmBTree::find;
    // A new object of the named class, or null when the name is unknown or the class has no factory.
    CmObject* createObject(const char* name) const;
    // An iterator (the caller deletes it) over the registered class objects, in registry order,
    // that are of the given kind (isKindOf); an empty or null kind yields none.
    CmIterator* createIterator(const char* kindName) const;
    using CmBTree::createIterator;

private:
    friend class FClass;
    static FClassRegistry* registry_;
};

// Walks the registry and stops only on class objects of one kind. Owned by whoever asked for it.
class FClassRegistryIterator : public CmIterator {
public:
    FClassRegistryIterator(const FClassRegistry& registry, const char* kindName);

    bool isDone() const override { return walk_.isDone(); }
    CmObject* next() override;
    CmObject* previous() override;
    CmObject* current() const override { return walk_.current(); }
    void first() override;
    void last() override;

private:
    bool matches(const CmObject* classObject) const;
    void skipForward();
    void skipBackward();

    CmBTreeIterator walk_;
    std::string kindName_; // a copy: the caller's text may not outlive the iterator
};

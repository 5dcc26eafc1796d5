// The one registry of class objects, sorted by name; filled during static initialisation only.
#pragma once

#include <vector>

#include "frame/base/fclass.h"

// Holds every registered class object without owning it. Created by the first registration and
// never destroyed; read from any thread once static initialisation is over.
class FClassRegistry : public FShared {
    OX_CLASS(FClassRegistry, FShared)
public:
    // The global registry; null until the first class registers.
    static FClassRegistry* get();

    bool add(FClass* classObject);
    // The class object registered under exactly this name (byte-wise, case-sensitive), or null.
    const FClass* find(const char* name) const;
    // A new object of the named class, or null when the name is unknown or the class has no factory.
    CmObject* createObject(const char* name) const;
    int32_t getCount() const { return static_cast<int32_t>(classes_.size()); }
    const FClass* at(int32_t index) const;

private:
    friend class FClass;
    static FClassRegistry* registry_;
    std::vector<FClass*> classes_; // sorted by name
};

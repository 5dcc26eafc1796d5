// FPreset: one entry of a preset list: a name, the shared object that holds the stored settings,
// and the flags "modifiable" and "user-named".
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

// Not reference counted: owned by its preset list (releasing it deletes it); main thread. The preset
// owns one reference to its data object (for presets of file lists, the path of the preset's file).
class FPreset : public CmObject {
    OX_CLASS(FPreset, CmObject)
public:
    static constexpr int32_t kModifiable = 1; // may be renamed, overwritten and removed
    static constexpr int32_t kUserNamed = 2;  // named by the user: owners leave the name alone

    FPreset() = default;
    // Takes over the caller's reference to the object; modifiable, not user-named.
    FPreset(FShared* object, const char* name);
    // The same data object (one more reference), a copy of the name and the same flags.
    FPreset(const FPreset& other);
    FPreset& operator=(const FPreset&) = delete;
    ~FPreset() override;

    const CmCString& getName() const { return name_; }
    // Only for a modifiable preset: sets the name and marks it user-named.
    void setName(const char* name);
    FShared* getObject() const { return object_.get(); }
    // Takes over the caller's reference to the new data object and releases the old one.
    void setObject(FShared* object);
    int32_t getFlags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    bool isModifiable() const { return flags_ & kModifiable; }
    bool isUserNamed() const { return flags_ & kUserNamed; }

    // Orders presets by name.
    int32_t compare(const CmObject* other) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    CmCString name_;
    FRef<FShared> object_;
    int32_t flags_ = 0;
};

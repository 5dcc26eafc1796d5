// FMultiPreset: a preset object made of several member preset objects, so that one preset carries
// the settings of several parts at once.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class CmContainer;
class FPresetPointer;

// Reference counted (the creator holds the first reference); main thread. In its live form every
// member is an FPresetPointer owned by the members list, whose owner is this multi preset, so the
// members are shared with other owners and their changes reach it; in its copy form (every clone)
// the members are preset objects owned by the list.
class FMultiPreset : public FShared {
    OX_CLASS(FMultiPreset, FShared)
public:
    FMultiPreset();
    // Always the copy form, with clones of the member objects.
    FMultiPreset(const FMultiPreset& other);
    FMultiPreset& operator=(const FMultiPreset&) = delete;
    ~FMultiPreset() override;

    bool isCopy() const { return isCopy_; }
    int32_t getCount() const { return members_.getCount(); }
    // Adds a member in the live form; takes over the caller's reference to the member object.
    void addPreset(CmObject* object);
    // Live form: the member object at the index; null out of range.
    CmObject* getPreset(int32_t index) const;
    // Live form: replaces the member for every owner sharing it. Takes over the caller's reference,
    // also when there is no member at the index (then nothing else changes).
    void setPreset(int32_t index, CmObject* object);
    // Adds the members changed since the last delivered notice; false when none changed.
    bool getChangedPresets(CmContainer& container) const;
    // Re-points the members at those of a multi preset of the same size; see the .cpp.
    void assign(CmObject* source, CmObject* leftOut);

    bool isEqual(const CmObject* other) const override;
    void update(CmObject* sender, int32_t code) override;
    void didChange() override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    // The member object at the index, in this multi preset's own form.
    CmObject* memberObject(int32_t index) const;
    void addMember(CmObject* object); // per the form; takes over the reference

    CmLinkedList members_; // owns its elements
    CmLinkedList changed_; // member objects that announced a change; no references
    bool isCopy_ = false;
};

// FPresetPointer: an owner's counted reference to its current preset object, which other owners may
// share; FPresetPointerList: the one list of all set pointers, which forwards each change of a
// pointed-at object to the owners and re-points all owners of an object at once.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FArchive;

// Owned by whoever makes it, usually embedded in its owner; main thread. Holds one reference to its
// preset while set; the owner is not retained and receives the change notices (update).
class FPresetPointer : public CmObject {
    OX_CLASS(FPresetPointer, CmObject)
public:
    FPresetPointer() = default;
    FPresetPointer(CmObject* preset, CmObject* owner);
    // A copy points at the same preset (one more reference) for the same owner.
    FPresetPointer(const FPresetPointer& other);
    FPresetPointer& operator=(const FPresetPointer&) = delete;
    ~FPresetPointer() override;

    CmObject* getPreset() const { return preset_.get(); }
    CmObject* getOwner() const { return owner_; }
    void set(CmObject* preset, CmObject* owner);
    void setOwner(CmObject* owner) { owner_ = owner; }
    // Retains the new preset and releases the old one.
    void setPreset(CmObject* preset);
    // Points every owner that shares this pointer's preset at the new one and tells each of them,
    // except the owner left out. The caller keeps its own reference to the new preset.
    void replacePreset(CmObject* preset, CmObject* leftOut);

    bool readPreset(FArchive& archive, const char* className);
    bool writePreset(FArchive& archive);
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    friend class FPresetPointerList;
    FRef<CmObject> preset_;
    CmObject* owner_ = nullptr;
};

// The global list (get): made on first use and kept to the end of the process; main thread. It
// neither retains nor releases its pointers, and it is a dependent of every object that at least one
// listed pointer points at, once per object.
class FPresetPointerList : public CmLinkedList {
    OX_CLASS(FPresetPointerList, CmLinkedList)
public:
    FPresetPointerList() = default;
    ~FPresetPointerList() override;

    static FPresetPointerList& get();
    // False once the global list has been destroyed at exit: pointers that go later (inside other
    // static objects) then only give back their references.
    static bool isAvailable();

    void addPointer(FPresetPointer* pointer);
    void removePointer(FPresetPointer* pointer);
    void watchPreset(FPresetPointer* pointer);
    void unwatchPreset(FPresetPointer* pointer);
    void replacePreset(CmObject* oldPreset, CmObject* newPreset, CmObject* leftOut);
    // Forwards a preset object's change to the owners of the pointers to it.
    void update(CmObject* sender, int32_t code) override;

private:
    bool isSharedByOther(const FPresetPointer* pointer) const;
};

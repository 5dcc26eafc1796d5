// Preset pointers and the global list that keeps them watching their presets.
#include "frame/storage/fpresetpointer.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmultipreset.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(FPresetPointer, 0)
OX_REGISTER_CLASS(FPresetPointerList, 0)

namespace {

bool gListDestroyed = false;

} // namespace

// ---- FPresetPointer ----

FPresetPointer::FPresetPointer(CmObject* preset, CmObject* owner) : owner_(owner) { setPreset(preset); }

FPresetPointer::FPresetPointer(const FPresetPointer& other) : CmObject(other), owner_(other.owner_)
{
    setPreset(other.preset_.get());
}

FPresetPointer::~FPresetPointer() { setPreset(nullptr); }

void FPresetPointer::set(CmObject* preset, CmObject* owner)
{
    setOwner(owner);
    setPreset(preset);
}

void FPresetPointer::setPreset(CmObject* preset)
{
    if (preset == preset_.get())
        return;
    if (!FPresetPointerList::isAvailable()) {
        preset_ = FRef<CmObject>::retain(preset);
        return;
    }
    FPresetPointerList& list = FPresetPointerList::get();
    if (!preset_) {
        preset_ = FRef<CmObject>::retain(preset);
        list.addPointer(this);
    } else if (preset) {
        list.unwatchPreset(this);
        preset_ = FRef<CmObject>::retain(preset);
        list.watchPreset(this);
    } else {
        list.removePointer(this);
        preset_.reset();
    }
}

void FPresetPointer::replacePreset(CmObject* preset, CmObject* leftOut)
{
    if (!preset_ || !preset)
        return;
    if (preset_->isKindOf<FMultiPreset>())
        static_cast<FMultiPreset*>(preset_.get())->assign(preset, leftOut);
    else
        FPresetPointerList::get().replacePreset(preset_.get(), preset, leftOut);
}

bool FPresetPointer::readPreset(FArchive& archive, const char* className)
{
    if (CmObject* preset = archive.readObject(className, true)) {
        setPreset(preset);
        preset->release();
    }
    return archive.error == 0;
}

bool FPresetPointer::writePreset(FArchive& archive)
{
    return archive.writeObject(preset_.get(), true) && archive.error == 0;
}

bool FPresetPointer::store(FAttributes& attributes) { return attributes.setObject("Preset", preset_.get()); }

bool FPresetPointer::restore(FAttributes& attributes)
{
    if (CmObject* preset = fTakeObject(attributes, "Preset", "FShared")) {
        setPreset(preset);
        preset->release();
    }
    return true;
}

// ---- FPresetPointerList ----

FPresetPointerList& FPresetPointerList::get()
{
    static FPresetPointerList list;
    return list;
}

FPresetPointerList::~FPresetPointerList()
{
    if (this == &get())
        gListDestroyed = true;
}

bool FPresetPointerList::isAvailable() { return !gListDestroyed; }

bool FPresetPointerList::isSharedByOther(const FPresetPointer* pointer) const
{
    CmAutoPtr<CmIterator> walk(createIterator());
    while (!walk->isDone()) {
        auto* other = static_cast<FPresetPointer*>(walk->next());
        if (other != pointer && other->preset_ == pointer->preset_)
            return true;
    }
    return false;
}

void FPresetPointerList::addPointer(FPresetPointer* pointer)
{
    watchPreset(pointer);
    append(pointer);
}

void FPresetPointerList::removePointer(FPresetPointer* pointer)
{
    if (removeObject(pointer))
        unwatchPreset(pointer);
}

void FPresetPointerList::watchPreset(FPresetPointer* pointer)
{
    if (pointer->preset_ && !isSharedByOther(pointer))
        pointer->preset_->addDependent(this);
}

void FPresetPointerList::unwatchPreset(FPresetPointer* pointer)
{
    if (pointer->preset_ && !isSharedByOther(pointer))
        pointer->preset_->removeDependent(this);
}

void FPresetPointerList::update(CmObject* sender, int32_t code)
{
    // Owners may set or drop pointers while they are told, so the walk goes over a copy and skips
    // pointers that left the list meanwhile.
    std::vector<FPresetPointer*> told;
    CmAutoPtr<CmIterator> walk(createIterator());
    while (!walk->isDone()) {
        auto* pointer = static_cast<FPresetPointer*>(walk->next());
        if (pointer->preset_.get() == sender && pointer->owner_)
            told.push_back(pointer);
    }
    for (FPresetPointer* pointer : told)
        if (containsObject(pointer) && pointer->preset_.get() == sender && pointer->owner_)
            pointer->owner_->update(sender, code);
}

void FPresetPointerList::replacePreset(CmObject* oldPreset, CmObject* newPreset, CmObject* leftOut)
{
    oldPreset->removeDependent(this);
    bool watched = false; // the list must depend on each object once
    {
        CmAutoPtr<CmIterator> walk(createIterator());
        while (!walk->isDone() && !watched)
            watched = static_cast<FPresetPointer*>(walk->next())->preset_.get() == newPreset;
    }
    // The old object may go with the last release: it is held until every pointer has moved.
    oldPreset->retain();
    std::vector<FPresetPointer*> noted;
    CmAutoPtr<CmIterator> walk(createIterator());
    while (!walk->isDone()) {
        auto* pointer = static_cast<FPresetPointer*>(walk->next());
        if (pointer->preset_.get() != oldPreset)
            continue;
        pointer->preset_ = FRef<CmObject>::retain(newPreset);
        if (pointer->owner_ && pointer->owner_ != leftOut)
            noted.push_back(pointer);
    }
    oldPreset->release();
    for (FPresetPointer* pointer : noted)
        if (containsObject(pointer) && pointer->owner_)
            pointer->owner_->update(newPreset, 1);
    if (!watched)
        newPreset->addDependent(this);
}

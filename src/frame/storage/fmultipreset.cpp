// Multi presets: live members shared through preset pointers, copies, and their stored forms.
#include "frame/storage/fmultipreset.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpresetpointer.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ftakeobject.h"

OX_REGISTER_CLASS(FMultiPreset, 0)

FMultiPreset::FMultiPreset() { members_.ownership = CmOwnership::kOwns; }

FMultiPreset::FMultiPreset(const FMultiPreset& other) : FShared(other), isCopy_(true)
{
    members_.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < other.getCount(); ++i)
        if (CmObject* member = other.memberObject(i))
            members_.append(member->clone());
}

FMultiPreset::~FMultiPreset()
{
    changed_.removeAll();
    members_.removeAll(); // live: the pointers let go of their objects and leave the global list
}

CmObject* FMultiPreset::memberObject(int32_t index) const
{
    CmObject* member = members_.at(index);
    if (!member || isCopy_)
        return member;
    return static_cast<FPresetPointer*>(member)->getPreset();
}

void FMultiPreset::addMember(CmObject* object)
{
    if (isCopy_)
        members_.append(object);
    else
        addPreset(object);
}

void FMultiPreset::addPreset(CmObject* object)
{
    if (!object)
        return;
    members_.append(new FPresetPointer(object, this));
    object->release(); // the pointer holds its own
}

CmObject* FMultiPreset::getPreset(int32_t index) const { return isCopy_ ? nullptr : memberObject(index); }

void FMultiPreset::setPreset(int32_t index, CmObject* object)
{
    if (!object)
        return;
    auto* pointer = isCopy_ ? nullptr : static_cast<FPresetPointer*>(members_.at(index));
    if (!pointer) {
        object->release();
        return;
    }
    pointer->replacePreset(object, nullptr);
    object->release();
    changed(1);
}

bool FMultiPreset::getChangedPresets(CmContainer& container) const
{
    if (changed_.isEmpty())
        return false;
    container.addAll(changed_);
    return true;
}

void FMultiPreset::assign(CmObject* source, CmObject* leftOut)
{
    if (isCopy_ || !source || !source->isKindOf<FMultiPreset>())
        return;
    auto* other = static_cast<FMultiPreset*>(source);
    if (other->getCount() != getCount())
        return;
    for (int32_t i = 0; i < getCount(); ++i)
        if (CmObject* member = other->memberObject(i))
            static_cast<FPresetPointer*>(members_.at(i))->replacePreset(member, this);

    // Then the owners of this multi preset itself.
    std::vector<CmObject*> owners;
    FPresetPointerList& list = FPresetPointerList::get();
    CmAutoPtr<CmIterator> walk(list.createIterator());
    while (!walk->isDone()) {
        auto* pointer = static_cast<FPresetPointer*>(walk->next());
        if (pointer->getPreset() == this && pointer->getOwner() && pointer->getOwner() != leftOut)
            owners.push_back(pointer->getOwner());
    }
    for (CmObject* owner : owners)
        owner->update(this, 1);
}

bool FMultiPreset::isEqual(const CmObject* other) const
{
    if (other == this)
        return true;
    if (!other || &other->getClass() != &getClass())
        return false;
    auto* multi = static_cast<const FMultiPreset*>(other);
    if (multi->getCount() != getCount())
        return false;
    for (int32_t i = 0; i < getCount(); ++i) {
        CmObject* mine = memberObject(i);
        CmObject* theirs = multi->memberObject(i);
        if (mine != theirs && (!mine || !mine->isEqual(theirs)))
            return false;
    }
    return true;
}

void FMultiPreset::update(CmObject* sender, int32_t)
{
    if (!changed_.containsObject(sender))
        changed_.append(sender);
    deferChanged(1);
}

void FMultiPreset::didChange() { changed_.removeAll(); }

bool FMultiPreset::writeTo(FArchive& archive)
{
    if (!archive.stream->writeBool(isCopy_))
        return false;
    if (!archive.stream->writeLong(getCount()))
        return false;
    for (int32_t i = 0; i < getCount(); ++i)
        if (!archive.writeObject(memberObject(i), true))
            return false;
    return archive.error == 0;
}

bool FMultiPreset::readFrom(FArchive& archive)
{
    bool copy = false;
    int32_t count = 0;
    if (!archive.stream->readBool(&copy) || !archive.stream->readLong(&count) || count < 0)
        return false;
    isCopy_ = copy;
    // Every slot takes at least two bytes, so a count the data cannot hold is damage.
    if (count > fBytesLeft(*archive.stream) / 2)
        return false;
    for (int32_t i = 0; i < count && archive.error == 0; ++i)
        if (CmObject* object = archive.refuseEnclosing(archive.readObject("FShared", true)))
            addMember(object);
    return archive.error == 0;
}

bool FMultiPreset::store(FAttributes& attributes)
{
    attributes.setInt64("IsCopy", isCopy_ ? 1 : 0);
    for (int32_t i = 0; i < getCount(); ++i)
        if (CmObject* member = memberObject(i))
            attributes.appendObject("Objects", member);
    return true;
}

bool FMultiPreset::restore(FAttributes& attributes)
{
    bool copy = false;
    if (!attributes.getBool("IsCopy", &copy))
        return false;
    isCopy_ = copy;
    while (CmObject* object = fTakeNextObject(attributes, "Objects", "FShared"))
        addMember(object);
    return true;
}

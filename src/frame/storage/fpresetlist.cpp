// Memory preset lists: presets, sub-lists, merging and both stored forms.
#include "frame/storage/fpresetlist.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fpreset.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(FPresetList, 0)
// Older files name the class by its persistent name.
static FClass gPresetListAlias(const_cast<FClass&>(FPresetList::classObject()), "PPresetList");

const FFileType& getPresetFileType()
{
    static const FFileType type("Quillmark Preset File", "TEXT", "xml", "xml", "", "");
    return type;
}

FPresetList::FPresetList() : presets_(0, 10), subLists_(0, 10)
{
    presets_.ownership = CmOwnership::kOwns;
    subLists_.ownership = CmOwnership::kOwns;
}

FPresetList::FPresetList(const char* name) : FPresetList() { name_ = name; }

FPresetList::FPresetList(const FPresetList& other) : FShared(other), name_(other.name_), presets_(0, 10), subLists_(0, 10)
{
    presets_.copyFrom(other.presets_);
    subLists_.copyFrom(other.subLists_);
    presets_.ownership = CmOwnership::kOwns;
    subLists_.ownership = CmOwnership::kOwns;
}

FPresetList::~FPresetList()
{
    presets_.removeAll();
    subLists_.removeAll();
}

FPreset* FPresetList::presetAt(int32_t index) const
{
    return index >= 0 && index < presets_.getCount() ? static_cast<FPreset*>(presets_.at(index)) : nullptr;
}

int32_t FPresetList::getPresetCount() { return presets_.getCount(); }

const char* FPresetList::getPresetName(int32_t index)
{
    const FPreset* preset = presetAt(index);
    return preset ? preset->getName().getText() : nullptr;
}

CmObject* FPresetList::getPresetObject(int32_t index)
{
    const FPreset* preset = presetAt(index);
    return preset ? preset->getObject() : nullptr;
}

bool FPresetList::renamePreset(int32_t index, const char* name)
{
    FPreset* preset = presetAt(index);
    if (!preset || !preset->isModifiable())
        return false;
    preset->setName(name);
    return true;
}

bool FPresetList::isPresetModifiable(int32_t index)
{
    const FPreset* preset = presetAt(index);
    return preset && preset->isModifiable();
}

bool FPresetList::isPresetUserNamed(int32_t index)
{
    const FPreset* preset = presetAt(index);
    return preset && preset->isUserNamed();
}

void FPresetList::clearPresetUserNamed(int32_t index)
{
    if (FPreset* preset = presetAt(index))
        preset->setFlags(preset->getFlags() & ~FPreset::kUserNamed);
}

int32_t FPresetList::addPreset(CmObject* object, const char* name, bool modifiable, int32_t index)
{
    // Preset objects are shared objects; anything else could not be handed to several owners.
    if (object && !object->isKindOf<FShared>()) {
        object->release();
        return -1;
    }
    auto* preset = new FPreset(static_cast<FShared*>(object), name);
    preset->setFlags(modifiable ? FPreset::kModifiable : 0);
    if (index < 0 || index > presets_.getCount()) {
        presets_.add(preset);
        return presets_.getCount() - 1;
    }
    presets_.insertAt(index, preset);
    return index;
}

bool FPresetList::overwritePreset(int32_t index, CmObject* object)
{
    FPreset* preset = presetAt(index);
    if (!object || !object->isKindOf<FShared>() || !preset || !preset->isModifiable())
        return false;
    preset->setObject(static_cast<FShared*>(object));
    return true;
}

bool FPresetList::removePreset(int32_t index)
{
    const FPreset* preset = presetAt(index);
    return preset && preset->isModifiable() && presets_.removeAt(index);
}

bool FPresetList::collectPresetObjects(CmContainer& container)
{
    for (int32_t i = 0; i < presets_.getCount(); ++i)
        if (FShared* object = presetAt(i)->getObject())
            container.add(object);
    return true;
}

void FPresetList::retainList() {}

void FPresetList::releaseList() {}

int32_t FPresetList::getSubListCount() { return subLists_.getCount(); }

FPresetList* FPresetList::getSubList(int32_t index)
{
    return index >= 0 && index < subLists_.getCount() ? static_cast<FPresetList*>(subLists_.at(index)) : nullptr;
}

FPresetList* FPresetList::findSubList(const char* name)
{
    for (int32_t i = 0; i < subLists_.getCount(); ++i)
        if (getSubList(i)->getName().compare(name) == 0)
            return getSubList(i);
    return nullptr;
}

FPresetList* FPresetList::newSubList(const char* name)
{
    auto* list = new FPresetList(name);
    subLists_.add(list);
    return list;
}

bool FPresetList::isFileList() const { return false; }

void FPresetList::mergeFrom(FPresetList& other)
{
    other.presets_.ownership = CmOwnership::kNone;
    for (int32_t i = 0; i < other.presets_.getCount(); ++i)
        presets_.add(other.presets_.at(i));
    other.presets_.removeAll();
    other.presets_.ownership = CmOwnership::kOwns;

    for (int32_t i = 0; i < other.subLists_.getCount(); ++i) {
        FPresetList* sub = other.getSubList(i);
        if (FPresetList* mine = findSubList(sub->getName().getText())) {
            mine->mergeFrom(*sub);
        } else {
            sub->retain();
            subLists_.add(sub);
        }
    }
    other.subLists_.removeAll();
}

// ---- Stored forms ----

bool FPresetList::writeTo(FArchive& archive)
{
    name_.writeTo(archive);
    int32_t count = 0;
    for (int32_t i = 0; i < presets_.getCount(); ++i)
        count += presetAt(i)->isModifiable() ? 1 : 0;
    if (!archive.stream->writeInt16(1))
        return false;
    if (!archive.stream->writeLong(count))
        return false;
    for (int32_t i = 0; i < presets_.getCount(); ++i)
        if (presetAt(i)->isModifiable() && !archive.writeObject(presetAt(i), true))
            return false;
    return archive.error == 0;
}

bool FPresetList::readFrom(FArchive& archive)
{
    if (!name_.readFrom(archive))
        return false;
    // The container record, read here so that only presets enter the array.
    int16_t mode = 0;
    int32_t count = 0;
    if (!archive.stream->readInt16(&mode) || !archive.stream->readLong(&count) || count < 0 ||
        count > fBytesLeft(*archive.stream) / 2)
        return false;
    for (int32_t i = 0; i < count && archive.error == 0; ++i)
        if (CmObject* preset = archive.readObject("FPreset", true))
            presets_.add(preset);
    return archive.error == 0;
}

bool FPresetList::store(FAttributes& attributes)
{
    int32_t presetCount = 0;
    for (int32_t i = 0; i < presets_.getCount(); ++i) {
        if (!presetAt(i)->isModifiable())
            continue;
        attributes.appendObjectState("Presets", *presetAt(i));
        ++presetCount;
    }
    // A sub-list with nothing to save is counted but not written.
    for (int32_t i = 0; i < subLists_.getCount(); ++i)
        attributes.appendObjectState("SubLists", *getSubList(i));
    if (presetCount == 0 && subLists_.getCount() == 0)
        return false;
    attributes.setString("ID", name_);
    attributes.setInt64("PresetCount", presetCount);
    attributes.setInt64("SubListCount", subLists_.getCount());
    return true;
}

bool FPresetList::restore(FAttributes& attributes)
{
    if (!attributes.getString("ID", name_))
        return false;
    int32_t n = -1;
    if (!attributes.getLong("PresetCount", &n))
        n = -1;
    while (n != 0) {
        auto* preset = new FPreset;
        if (!attributes.getNextObjectState("Presets", *preset)) {
            delete preset;
            break;
        }
        presets_.add(preset);
        --n;
    }
    n = -1;
    if (!attributes.getLong("SubListCount", &n))
        n = -1;
    while (n != 0) {
        auto* list = new FPresetList;
        if (!attributes.getNextObjectState("SubLists", *list)) {
            list->release();
            break;
        }
        subLists_.add(list);
        --n;
    }
    return true;
}

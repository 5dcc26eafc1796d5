// File preset lists: scanning the folder, and reading, writing, renaming and deleting preset files.
#include "frame/storage/ffilepresetlist.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfileiterator.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fpresetpool.h"
#include "frame/storage/ftakeobject.h"
#include "frame/storage/fxmlobjectarchive.h"

OX_REGISTER_CLASS(FFilePresetList, 0)

FFilePresetList::FFilePresetList() = default;

FFilePresetList::FFilePresetList(FPath* folder, const char* rootPrefix)
    : folder_(FRef<FPath>::adopt(folder)), scanned_(false)
{
    setName(folder ? folder->getName().getText() : "");
    if (rootPrefix) {
        rootPrefix_ = rootPrefix;
    } else {
        rootPrefix_ = getName();
        rootPrefix_.replaceChar(' ', '_');
    }
}

FFilePresetList::FFilePresetList(const FFilePresetList& other)
    : FPresetList(other), folder_(other.folder_), scanned_(other.scanned_), rootPrefix_(other.rootPrefix_)
{
}

FFilePresetList::~FFilePresetList() = default;

void FFilePresetList::scan()
{
    if (scanned_)
        return;
    scanned_ = true;
    if (!folder_ || !gNativeFileSystem)
        return;
    FRef<FFileIterator> entries = FRef<FFileIterator>::adopt(gNativeFileSystem->createIterator(folder_.get()));
    if (!entries)
        return; // a folder that does not exist gives an empty list
    while (FPath* entry = entries->next()) {
        if (!entry->isKindOf<FNPath>())
            continue;
        auto* path = static_cast<FNPath*>(entry);
        if (path->isFolder()) {
            appendSubList(new FFilePresetList(new FNPath(*path), rootPrefix_.getText()));
        } else if (path->getFileType().isEqual(getPresetFileType())) {
            CmCString name;
            path->getNameWithoutExtension(name);
            appendPreset(new FPreset(new FNPath(*path), name.getText()));
        }
    }
    sortPresets();
}

bool FFilePresetList::makeFileName(const char* name, CmCString& fileName)
{
    // A name is never a path: separators are refused, not cleaned into something else; so are
    // control characters, which no file name shown to the user should hold.
    if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\'))
        return false;
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return false;
    fileName = name;
    gNativeFileSystem->makeValidName(fileName);
    return !fileName.isEmpty() && fileName.compare(".") != 0 && fileName.compare("..") != 0;
}

bool FFilePresetList::writePresetFile(FPath* path, CmObject* object, bool modifiable)
{
    if (!path->isKindOf<FNPath>())
        return false;
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(
        new FFileStream(FFileStream::kWrite | FFileStream::kCreateFolders | FFileStream::kPrivate));
    if (!stream->createReplacing(static_cast<FNPath*>(path)))
        return false;
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    attributes->setInt64("Can Modify", modifiable ? 1 : 0);
    attributes->setObject("Preset", object);
    CmCString root(rootPrefix_);
    root.append("Preset");
    bool written = false;
    {
        FXmlObjectArchive archive(stream.get(), true);
        written = archive.writeDocument(root.getText(), *attributes);
    }
    // Unless the whole document was written, the temporary file goes and any old file stays.
    return written && stream->commit();
}

int32_t FFilePresetList::getPresetCount()
{
    scan();
    return FPresetList::getPresetCount();
}

const char* FFilePresetList::getPresetName(int32_t index)
{
    scan();
    return FPresetList::getPresetName(index);
}

CmObject* FFilePresetList::getPresetObject(int32_t index)
{
    scan();
    const FPreset* preset = presetAt(index);
    if (!preset || !preset->getObject() || !preset->getObject()->isKindOf<FPath>())
        return nullptr;
    auto* path = static_cast<FPath*>(preset->getObject());
    FStream* stream = gNativeFileSystem->openStream(path, FFileSystem::kRead);
    if (!stream)
        return nullptr;
    CmObject* object = nullptr;
    {
        CmCString root(rootPrefix_);
        root.append("Preset");
        FAttributes attributes;
        FXmlObjectArchive archive(stream, false);
        // Placeholders in the set resolve only while the reading archive lives.
        if (archive.readDocument(root.getText(), attributes))
            object = fTakeObject(attributes, "Preset", "FShared");
    }
    gNativeFileSystem->closeStream(stream);
    return object;
}

bool FFilePresetList::renamePreset(int32_t index, const char* name)
{
    scan();
    FPreset* preset = presetAt(index);
    CmCString fileName;
    if (!preset || !preset->isModifiable() || !preset->getObject() || !makeFileName(name, fileName))
        return false;
    auto* path = static_cast<FPath*>(preset->getObject());
    CmCString extension;
    if (path->getExtension(extension)) {
        fileName.append(".");
        fileName.append(extension);
    }
    if (!gNativeFileSystem->rename(path, fileName.getText()))
        return false;
    CmCString shown;
    path->getNameWithoutExtension(shown);
    preset->setName(shown.getText());
    return true;
}

bool FFilePresetList::isPresetModifiable(int32_t index)
{
    scan();
    return FPresetList::isPresetModifiable(index);
}

bool FFilePresetList::isPresetUserNamed(int32_t index)
{
    scan();
    return FPresetList::isPresetUserNamed(index);
}

void FFilePresetList::clearPresetUserNamed(int32_t index)
{
    scan();
    FPresetList::clearPresetUserNamed(index);
}

int32_t FFilePresetList::addPreset(CmObject* object, const char* name, bool modifiable, int32_t)
{
    CmCString fileName;
    if (!folder_ || !makeFileName(name, fileName))
        return -1;
    FRef<FNPath> path = FRef<FNPath>::adopt(new FNPath(fileName.getText(), *folder_, FPath::kFile));
    path->setFileType(getPresetFileType());
    path->addExtension(false);
    if (gNativeFileSystem->exists(path.get()))
        return -1; // nothing is overwritten here (see overwritePreset)
    scan(); // before the file exists, so that the scan does not list it as well
    if (!writePresetFile(path.get(), object, modifiable))
        return -1;
    CmCString shown;
    path->getNameWithoutExtension(shown);
    auto* preset = new FPreset(path.release(), shown.getText());
    preset->setFlags(modifiable ? FPreset::kModifiable : 0);
    appendPreset(preset);
    sortPresets();
    return indexOfPreset(preset);
}

bool FFilePresetList::overwritePreset(int32_t index, CmObject* object)
{
    scan();
    const FPreset* preset = presetAt(index);
    if (!object || !preset || !preset->isModifiable() || !preset->getObject())
        return false;
    return writePresetFile(static_cast<FPath*>(preset->getObject()), object, true);
}

bool FFilePresetList::removePreset(int32_t index)
{
    scan();
    const FPreset* preset = presetAt(index);
    if (!preset || !preset->isModifiable() || !preset->getObject() ||
        !gNativeFileSystem->deleteFile(static_cast<FPath*>(preset->getObject())))
        return false;
    return FPresetList::removePreset(index);
}

bool FFilePresetList::collectPresetObjects(CmContainer&) { return false; }

void FFilePresetList::retainList() { retain(); }

void FFilePresetList::releaseList()
{
    if (getRetainCount() == 1 && pool_)
        pool_->removeFileList(this);
    release();
}

int32_t FFilePresetList::getSubListCount()
{
    scan();
    return FPresetList::getSubListCount();
}

FPresetList* FFilePresetList::getSubList(int32_t index)
{
    scan();
    return FPresetList::getSubList(index);
}

FPresetList* FFilePresetList::findSubList(const char* name)
{
    scan();
    return FPresetList::findSubList(name);
}

FPresetList* FFilePresetList::newSubList(const char* name)
{
    scan();
    CmCString folderName;
    if (!folder_ || !makeFileName(name, folderName))
        return nullptr;
    // The parent's prefix, as for sub-folders found by a scan, so that its presets are found again.
    auto* list = new FFilePresetList(new FNPath(folderName.getText(), *folder_, FPath::kFolder), rootPrefix_.getText());
    appendSubList(list);
    return list;
}

bool FFilePresetList::isFileList() const { return true; }

// The preset pool: lists by name, and loading and saving the memory lists.
#include "frame/storage/fpresetpool.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fbinarysettings.h"
#include "frame/storage/ffilepresetlist.h"
#include "frame/storage/ffilestream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fpresetlist.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlobjectarchive.h"

OX_REGISTER_CLASS(FPresetPool, 0)

namespace {

constexpr const char* kPresetsFolder = "Presets";
constexpr const char* kPoolFile = "RAMPresets";
constexpr const char* kLegacyFile = "Presets2.bin";
constexpr const char* kDocument = "Presets";
constexpr const char* kRoot = "Pool";

// "Presets" in a special folder (the user's folder is made when missing).
FNPath* presetsFolder(int32_t specialFolder)
{
    return new FNPath(kPresetsFolder, specialFolder, FPath::kFolder, nullptr, specialFolder == FNPath::kUserFolder);
}

FNPath* poolFile(const FPath& folder)
{
    auto* path = new FNPath(kPoolFile, folder, FPath::kFile);
    path->setFileType(getPresetFileType());
    path->addExtension(false);
    return path;
}

[[maybe_unused]] const bool gHooksRegistered = (FDefaultPool::addLoadHook(loadPresetPool),
                                                FDefaultPool::addSaveHook(savePresetPool), true);

} // namespace

FPresetPool::FPresetPool() { memoryLists_.ownership = CmOwnership::kOwns; }

FPresetPool::FPresetPool(const FPresetPool& other) : CmObject(other)
{
    memoryLists_.copyFrom(other.memoryLists_);
    memoryLists_.ownership = CmOwnership::kOwns;
    // File lists stay with the pool their users got them from: they tell that pool when they go.
}

FPresetPool::~FPresetPool()
{
    // File lists may outlive the pool in their users' hands.
    CmAutoPtr<CmIterator> walk(fileLists_.createIterator());
    while (!walk->isDone())
        static_cast<FFilePresetList*>(walk->next())->setPool(nullptr);
    fileLists_.removeAll();
    memoryLists_.removeAll();
}

FPresetPool& FPresetPool::get()
{
    static FPresetPool pool;
    return pool;
}

FPresetList* FPresetPool::getList(const char* name)
{
    CmAutoPtr<CmIterator> walk(memoryLists_.createIterator());
    while (!walk->isDone()) {
        auto* list = static_cast<FPresetList*>(walk->next());
        if (list->getName().compare(name) == 0)
            return list;
    }
    auto* list = new FPresetList(name);
    memoryLists_.append(list);
    return list;
}

FPresetList* FPresetPool::lookupList(const char* name, bool fileList, FPath* parentFolder)
{
    if (!fileList)
        return getList(name);
    CmAutoPtr<CmIterator> walk(fileLists_.createIterator());
    while (!walk->isDone()) {
        auto* list = static_cast<FPresetList*>(walk->next());
        if (list->getName().compare(name) == 0) {
            list->retainList();
            return list;
        }
    }
    FNPath* folder = parentFolder ? new FNPath(kPresetsFolder, *parentFolder, FPath::kFolder)
                                  : presetsFolder(FNPath::kUserFolder);
    folder->descend(name, FPath::kFolder);
    auto* list = new FFilePresetList(folder, nullptr);
    list->setPool(this);
    fileLists_.append(list);
    return list;
}

void FPresetPool::removeFileList(FPresetList* list) { fileLists_.removeObject(list); }

void FPresetPool::addInitHook(Hook hook)
{
    if (hook)
        initHooks_.push_back(hook);
}

// ---- Loading and saving ----

void FPresetPool::load()
{
    FRef<FNPath> user = FRef<FNPath>::adopt(presetsFolder(FNPath::kUserFolder));
    if (!gNativeFileSystem->folderExists(user.get())) {
        // A first start: the presets shipped with the program become the user's own.
        FRef<FNPath> shipped = FRef<FNPath>::adopt(presetsFolder(FNPath::kProgramFolder));
        if (gNativeFileSystem->folderExists(shipped.get()) && gNativeFileSystem->createFolder(user.get()))
            gNativeFileSystem->copyFolder(shipped.get(), user.get(), -1);
    }

    bool found = false;
    const int32_t candidates[] = {FNPath::kUserFolder, FNPath::kWorkFolder, FNPath::kProgramFolder};
    for (int32_t folder : candidates) {
        FRef<FNPath> presets = FRef<FNPath>::adopt(presetsFolder(folder));
        FRef<FNPath> file = FRef<FNPath>::adopt(poolFile(*presets));
        if (readRamPresets(file.get(), folder == FNPath::kUserFolder)) {
            found = true;
            break;
        }
    }
    if (!found)
        readLegacyFile();

    loaded_ = true;
    const std::vector<Hook> hooks = std::move(initHooks_);
    initHooks_.clear();
    for (Hook hook : hooks)
        hook();
}

bool FPresetPool::readRamPresets(FPath* path, bool usersOwn)
{
    FStream* stream = gNativeFileSystem->openStream(path, FFileSystem::kRead);
    if (!stream)
        return false;
    bool read = false;
    {
        FXmlObjectArchive archive(stream, false);
        read = archive.readRootObjects(kDocument) && archive.restoreRoot(kRoot, *this);
    }
    gNativeFileSystem->closeStream(stream);
    if (read || !usersOwn)
        return true;

    // The user's file could not be read: it is put aside, so that saving at exit does not write
    // over presets that a later version, or a repair, may still recover.
    FRef<FNPath> aside = FRef<FNPath>::adopt(new FNPath(*static_cast<FNPath*>(path)));
    aside->setName("RAMPresets (unreadable).xml");
    aside->makeUnique();
    if (!gNativeFileSystem->rename(path, aside->getName().getText()))
        keepUserFile_ = true;
    return true;
}

void FPresetPool::readLegacyFile()
{
    FRef<FNPath> legacy = FRef<FNPath>::adopt(new FNPath(kLegacyFile, FNPath::kWorkFolder, FPath::kFile, nullptr, false));
    if (!gNativeFileSystem->exists(legacy.get()))
        return;
    // Converted once: the file goes only when all of it was read; the pool is saved at exit.
    if (loadBinarySettings(kLegacyFile, *this))
        gNativeFileSystem->deleteFile(legacy.get());
}

bool FPresetPool::save()
{
    if (keepUserFile_)
        return false;
    FRef<FNPath> folder = FRef<FNPath>::adopt(presetsFolder(FNPath::kUserFolder));
    FRef<FNPath> file = FRef<FNPath>::adopt(poolFile(*folder));
    FRef<FFileStream> stream = FRef<FFileStream>::adopt(
        new FFileStream(FFileStream::kWrite | FFileStream::kCreateFolders | FFileStream::kPrivate));
    if (!stream->createReplacing(file.get()))
        return false;
    bool written = false;
    {
        FXmlObjectArchive archive(stream.get(), true);
        archive.addRoot(kRoot, this);
        written = archive.writeRootObjects(kDocument);
    }
    return written && stream->commit();
}

void loadPresetPool() { FPresetPool::get().load(); }

void savePresetPool() { FPresetPool::get().save(); }

// ---- Stored forms ----

bool FPresetPool::store(FAttributes& attributes)
{
    int32_t count = 0;
    CmAutoPtr<CmIterator> walk(memoryLists_.createIterator());
    while (!walk->isDone())
        if (attributes.appendObjectState("Lists", *walk->next()))
            ++count;
    attributes.setInt64("Count", count);
    return true;
}

bool FPresetPool::restore(FAttributes& attributes)
{
    int32_t n = -1;
    if (!attributes.getLong("Count", &n))
        n = -1;
    while (n != 0) {
        FRef<FPresetList> list = FRef<FPresetList>::adopt(new FPresetList);
        if (!attributes.getNextObjectState("Lists", *list))
            break;
        getList(list->getName().getText())->mergeFrom(*list);
        --n;
    }
    return true;
}

bool FPresetPool::readFrom(FArchive& archive)
{
    int16_t mode = 0;
    int32_t count = 0;
    if (!archive.stream->readInt16(&mode) || !archive.stream->readLong(&count) || count < 0 ||
        count > fBytesLeft(*archive.stream) / 2)
        return false;
    for (int32_t i = 0; i < count && archive.error == 0; ++i) {
        FRef<CmObject> read = FRef<CmObject>::adopt(archive.readObject("FPresetList", true));
        if (read) {
            auto* list = static_cast<FPresetList*>(read.get());
            getList(list->getName().getText())->mergeFrom(*list);
        }
    }
    return archive.error == 0;
}

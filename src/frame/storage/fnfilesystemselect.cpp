// File and folder selection of the native file system: the file selector run with a remembered folder
// per file type, and the default folder kept in the settings store as "Global Default".
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "collect/cmlinkedlist.h"
#include "frame/storage/ffileselection.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

namespace {
constexpr const char* kGlobalDefaultKey = "Global Default";

// The one last folder shared by all file dialogs (main thread).
FNPath*& lastFolder()
{
    static FNPath* folder = new FNPath(FPath::kFolder);
    return folder;
}

const FFileType* typeAt(CmLinkedList* types, int16_t index)
{
    if (!types || index < 0 || index >= types->getCount())
        return nullptr;
    CmObject* entry = types->at(index);
    return fCast<FFileType>(entry);
}

void loadGlobalDefault()
{
    if (!gNativeFileSystem || !FDefaultPool::get())
        return;
    if (FDefaults* section = FDefaultPool::get()->getSection(FNPath::kDefaultPathsSection, 0, true))
        if (const char* stored = section->getString(kGlobalDefaultKey))
            gNativeFileSystem->getDefaultFolder()->setFullPath(FNPath::toPosixText(stored).getText());
}

void saveGlobalDefault()
{
    if (!gNativeFileSystem || !FDefaultPool::get())
        return;
    CmCString full;
    if (gNativeFileSystem->getDefaultFolder()->getFullPath(full) && full.getLength() > 0)
        FDefaultPool::get()->setString(FNPath::kDefaultPathsSection, kGlobalDefaultKey, full.getText());
}

bool initializeSelection()
{
    // Once, however often the initialisers run.
    static const bool added = [] {
        FDefaultPool::addLoadHook(loadGlobalDefault);
        FDefaultPool::addSaveHook(saveGlobalDefault);
        return true;
    }();
    return added;
}

FInitializer gSelectionInitializer(initializeSelection, "FNFileSystem");
} // namespace

CmCString FNFileSystem::typeFolderKey(const FFileType& type)
{
    CmCString key("Default Path for \".");
    key.append(type.getExtension().getText());
    key.append("\" Files");
    return key;
}

bool FNFileSystem::findTypeDefaultFolder(FNPath*& folder, CmCString& key, CmLinkedList* types, int16_t typeIndex)
{
    folder = lastFolder();
    const FFileType* type = typeAt(types, typeIndex);
    if (!type)
        return false;
    key = typeFolderKey(*type);
    return folder->loadDefault(key.getText());
}

int32_t FNFileSystem::runFileDialog(int32_t mode, const char* title, CmLinkedList* types, int16_t typeIndex,
                                    FNPath* start, CmObject* accessory, CmObject* accessoryValue, CmObject* owner,
                                    CmContainer* result, FNPath** first)
{
    const FFileSelectorRunner& runner = getFileSelectorRunner();
    if (!runner)
        return 0;
    FNPath* folder = nullptr;
    CmCString key;
    const bool typed = start == nullptr && typeAt(types, typeIndex) != nullptr;
    if (typed && findTypeDefaultFolder(folder, key, types, typeIndex))
        start = folder;
    else if (typed)
        findTypeDefaultFolder(folder, key, types, typeIndex); // sets the key to store under later
    FNPath* given = typed ? nullptr : start;

    FFileSelectionRequest request;
    request.mode = mode;
    request.title = title;
    request.types = types;
    request.typeIndex = typeIndex;
    request.start = start;
    request.accessory = accessory;
    request.accessoryValue = accessoryValue;
    request.owner = owner;
    std::vector<FRef<FNPath>> chosen;
    const int32_t count = runner(request, chosen);
    // The caller's list keeps its ownership: lists here own copies of their types, and taking the
    // ownership away would leak them.
    if (count <= 0 || chosen.empty())
        return 0;
    if (result)
        for (const FRef<FNPath>& path : chosen) {
            path->retain();
            result->add(path.get());
        }
    FNPath* remembered = given ? given : (typed ? lastFolder() : nullptr);
    if (remembered) {
        remembered->assign(*chosen.front());
        remembered->ascend();
        remembered->setKind(FPath::kFolder);
        if (typed)
            remembered->storeDefault(key.getText());
    }
    if (first) {
        *first = chosen.front().get();
        (*first)->retain();
    }
    return static_cast<int32_t>(chosen.size());
}

FNPath* FNFileSystem::selectFileToOpen(const char* title, CmLinkedList* types, int16_t typeIndex, FNPath* start,
                                       CmObject* accessory, CmObject* accessoryValue, CmObject* owner)
{
    FNPath* first = nullptr;
    runFileDialog(0, title, types, typeIndex, start, accessory, accessoryValue, owner, nullptr, &first);
    return first;
}

FNPath* FNFileSystem::selectFileOfTypeToOpen(const char* title, const FFileType& type, FNPath* start,
                                             CmObject* accessory, CmObject* accessoryValue)
{
    FRef<CmLinkedList> types = FRef<CmLinkedList>::adopt(new CmLinkedList);
    types->ownership = CmOwnership::kOwns;
    types->add(new FFileType(type));
    return selectFileToOpen(title, types.get(), 0, start, accessory, accessoryValue, nullptr);
}

int32_t FNFileSystem::selectFilesToOpen(const char* title, CmContainer* result, CmLinkedList* types,
                                        int16_t typeIndex, FNPath* start, CmObject* accessory,
                                        CmObject* accessoryValue, CmObject* owner)
{
    return runFileDialog(1, title, types, typeIndex, start, accessory, accessoryValue, owner, result, nullptr);
}

FNPath* FNFileSystem::selectFileToSave(const char* title, CmLinkedList* types, int16_t typeIndex, FNPath* start,
                                       CmObject* accessory, CmObject* accessoryValue, CmObject* owner)
{
    FNPath* first = nullptr;
    runFileDialog(2, title, types, typeIndex, start, accessory, accessoryValue, owner, nullptr, &first);
    return first;
}

FNPath* FNFileSystem::selectFileOfTypeToSave(const char* title, const FFileType& type, FNPath* start,
                                             CmObject* accessory, CmObject* accessoryValue, CmObject* owner)
{
    FRef<CmLinkedList> types = FRef<CmLinkedList>::adopt(new CmLinkedList);
    types->ownership = CmOwnership::kOwns;
    types->add(new FFileType(type));
    return selectFileToSave(title, types.get(), 0, start, accessory, accessoryValue, owner);
}

FPath* FNFileSystem::runFolderDialog(int32_t mode, const char* title, FPath* start)
{
    const FFileSelectorRunner& runner = getFileSelectorRunner();
    if (!runner)
        return nullptr;
    FNPath* folder = start && start->isKindOf<FNPath>() ? static_cast<FNPath*>(start) : defaultFolder_;
    FFileSelectionRequest request;
    request.mode = mode;
    request.title = title;
    request.start = folder;
    std::vector<FRef<FNPath>> chosen;
    if (runner(request, chosen) <= 0 || chosen.empty())
        return nullptr;
    FNPath* path = chosen.front().get();
    bool usable = folderExists(path);
    if (!usable && mode == 4)
        usable = createFolder(path) && folderExists(path);
    if (!usable)
        return nullptr;
    path->setKind(FPath::kFolder);
    folder->assign(*path);
    path->retain();
    return path;
}

FPath* FNFileSystem::selectFolder(const char* title, FPath* start) { return runFolderDialog(4, title, start); }

FPath* FNFileSystem::selectExistingFolder(const char* title, FPath* start) { return runFolderDialog(3, title, start); }

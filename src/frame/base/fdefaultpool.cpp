// The settings pool: opening the store, sections on demand, restoring and saving everything, hooks.
#include "frame/base/fdefaultpool.h"

#include <vector>

#include "frame/base/fautosaver.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(FDefaultPool, 0)

namespace {

constexpr int32_t kDefaultPoolUser = FRegistry::kCurrentUser;

FDefaultPool* gGlobalPool = nullptr; // set by tests; null means the program's pool

std::vector<FDefaultPool::Hook>& loadHooks()
{
    static std::vector<FDefaultPool::Hook> hooks;
    return hooks;
}

std::vector<FDefaultPool::Hook>& saveHooks()
{
    static std::vector<FDefaultPool::Hook> hooks;
    return hooks;
}

CmCString versioned(const CmCString& key, int32_t version)
{
    CmCString suffix;
    suffix.format("(%d)", version);
    return key + suffix;
}

} // namespace

FDefaultPool::FDefaultPool()
{
    sections_.ownership = CmOwnership::kOwns;
    autoSavers_.ownership = CmOwnership::kOwns;
}

FDefaultPool::FDefaultPool(const FDefaultPool& other)
    : FShared(other), sections_(other.sections_), autoSavers_(other.autoSavers_), storeName_(other.storeName_),
      applicationName_(other.applicationName_), storeVersion_(other.storeVersion_), basePath_(other.basePath_),
      resetFlag_(other.resetFlag_), loaded_(other.loaded_), closed_(other.closed_)
{
}

FDefaultPool::~FDefaultPool()
{
    if (gGlobalPool == this)
        gGlobalPool = nullptr;
}

FDefaultPool* FDefaultPool::get()
{
    if (gGlobalPool)
        return gGlobalPool;
    // Kept to the end of the process: code that runs in static destructors may still ask for it.
    static FDefaultPool* program = new FDefaultPool;
    return program;
}

void FDefaultPool::setGlobal(FDefaultPool* pool) { gGlobalPool = pool; }

void FDefaultPool::addLoadHook(Hook hook)
{
    if (hook)
        loadHooks().push_back(hook);
}

void FDefaultPool::addSaveHook(Hook hook)
{
    if (hook)
        saveHooks().push_back(hook);
}

CmCString FDefaultPool::getStoreKey() const
{
    if (storeName_.isEmpty())
        return CmCString();
    return versioned(CmCString(kPrefix) + applicationName_ + "\\" + storeName_, storeVersion_);
}

CmCString FDefaultPool::readPath() const
{
    if (!basePath_.isEmpty())
        return basePath_;
    const CmCString key = getStoreKey();
    return key.isEmpty() ? key : key + "\\";
}

bool FDefaultPool::open(const char* storeName, const char* applicationName, int16_t storeVersion)
{
    loaded_ = false;
    storeVersion_ = storeVersion;
    storeName_.assign(storeName);
    applicationName_.assign(applicationName);

    const CmCString application = CmCString(kPrefix) + applicationName_;
    const CmCString unversioned = application + "\\" + storeName_;
    const CmCString key = versioned(unversioned, storeVersion);

    bool result = true;
    int32_t stored = 0;
    if (FDefaults::readIntText(key.getText(), nullptr, &stored)) {
        if (stored == storeVersion) {
            basePath_ = key + "\\";
        } else {
            resetFlag_ = true;
            FRegistry::deleteKey(kDefaultPoolUser, key.getText());
            result = false;
        }
    } else if (FDefaults::readIntText(unversioned.getText(), nullptr, &stored)) {
        // The older layout without the version in the key's name is taken over unless it is newer.
        if (storeVersion < stored) {
            resetFlag_ = true;
            result = false;
        } else {
            basePath_ = unversioned + "\\";
        }
    } else if (FDefaults::readIntText(application.getText(), "DefVersion", &stored)) {
        const CmCString last = versioned(unversioned, stored);
        int32_t lastVersion = 0;
        if (FDefaults::readIntText(last.getText(), nullptr, &lastVersion)) {
            if (lastVersion == storeVersion) {
                basePath_ = last + "\\";
            } else {
                resetFlag_ = true;
                FRegistry::deleteKey(kDefaultPoolUser, last.getText());
                result = false;
            }
        }
    }

    // Sections made before the store was found read from where it lies now.
    const CmCString path = readPath();
    CmAutoPtr<CmIterator> walk(sections_.createIterator());
    while (!walk->isDone())
        static_cast<FDefaults*>(walk->next())->setStorePath(path.getText());
    return result;
}

bool FDefaultPool::restoreAll()
{
    if (!resetFlag_) {
        // Before open there is no store to read from; files are still found.
        const CmCString path = readPath();
        const CmCString key = path.isEmpty() ? path : path + FAutoSaver::kKeyName;
        CmAutoPtr<CmIterator> walk(autoSavers_.createIterator());
        while (!walk->isDone())
            static_cast<FAutoSaver*>(walk->next())->restore(key.isEmpty() ? nullptr : key.getText());
    }
    // A hook may add hooks; those added while the list runs run too.
    for (size_t i = 0; i < loadHooks().size(); ++i)
        loadHooks()[i]();
    loaded_ = true;
    return true;
}

bool FDefaultPool::saveAll()
{
    if (!loaded_ || storeName_.isEmpty())
        return false;
    for (size_t i = 0; i < saveHooks().size(); ++i)
        saveHooks()[i]();

    const CmCString application = CmCString(kPrefix) + applicationName_;
    if (!FRegistry::setIntText(kDefaultPoolUser, application.getText(), "DefVersion", storeVersion_))
        return false;
    const CmCString key = getStoreKey();
    if (!FRegistry::setIntText(kDefaultPoolUser, key.getText(), nullptr, storeVersion_))
        return false;

    const CmCString base = key + "\\";
    CmAutoPtr<CmIterator> walk(sections_.createIterator());
    while (!walk->isDone())
        static_cast<FDefaults*>(walk->next())->save(base.getText());

    FAutoSaver::saveAll(autoSavers_, (base + FAutoSaver::kKeyName).getText());
    return true;
}

void FDefaultPool::removeAll()
{
    sections_.removeAll();
    autoSavers_.removeAll();
    closed_ = true;
}

FDefaults* FDefaultPool::getSection(const char* name, int32_t version, bool create)
{
    if (closed_ || !name || !*name)
        return nullptr;
    CmAutoPtr<CmIterator> walk(sections_.createIterator());
    while (!walk->isDone()) {
        auto* section = static_cast<FDefaults*>(walk->next());
        if (section->getName().compare(name) != 0)
            continue;
        if (section->getVersion() == version)
            return section;
        sections_.removeObject(section);
        break;
    }
    if (!create)
        return nullptr;
    auto* section = new FDefaults(name, version);
    const CmCString path = readPath();
    section->setStorePath(path.getText());
    section->checkVersion(path.getText());
    if (!sections_.add(section)) {
        section->release();
        return nullptr;
    }
    return section;
}

void FDefaultPool::removeSection(const char* name, FDefaults* section)
{
    if (!name || !*name || !section)
        return;
    CmAutoPtr<CmIterator> walk(sections_.createIterator());
    while (!walk->isDone()) {
        auto* listed = static_cast<FDefaults*>(walk->next());
        if (listed->getName().compare(name) == 0 && listed == section) {
            sections_.removeObject(listed);
            return;
        }
    }
}

bool FDefaultPool::setObject(const char* section, const char* key, CmObject* object, int32_t version)
{
    FDefaults* found = getSection(section, version, true);
    if (!found) {
        if (object)
            object->release(); // the caller handed its reference over
        return false;
    }
    return found->setObject(key, object);
}

CmObject* FDefaultPool::getObject(const char* section, const char* key, const char* className, int32_t version)
{
    FDefaults* found = getSection(section, version, true);
    return found ? found->getObject(key, className) : nullptr;
}

bool FDefaultPool::setInt(const char* section, const char* key, int32_t value)
{
    FDefaults* found = getSection(section, 0, true);
    return found && found->setInt(key, value);
}

bool FDefaultPool::findInt(const char* section, const char* key, int32_t* value)
{
    FDefaults* found = getSection(section, 0, true);
    return found && found->findInt(key, value);
}

bool FDefaultPool::setDouble(const char* section, const char* key, double value)
{
    FDefaults* found = getSection(section, 0, true);
    return found && found->setDouble(key, value);
}

bool FDefaultPool::findDouble(const char* section, const char* key, double* value)
{
    FDefaults* found = getSection(section, 0, true);
    return found && found->findDouble(key, value);
}

bool FDefaultPool::setString(const char* section, const char* key, const char* text)
{
    FDefaults* found = getSection(section, 0, true);
    return found && found->setString(key, text);
}

const char* FDefaultPool::getString(const char* section, const char* key)
{
    FDefaults* found = getSection(section, 0, true);
    return found ? found->getString(key) : nullptr;
}

bool FDefaultPool::addAutoSaver(CmObject* object, int32_t number, bool inFile, const char* name)
{
    auto* saver = new FAutoSaver(object, number, inFile, name);
    if (!autoSavers_.add(saver)) {
        saver->release();
        return false;
    }
    // Registered after the store was restored (a start-up initialiser that runs after the program
    // read its settings): the object gets what the store holds for it now, as at a restore.
    if (loaded_ && !resetFlag_) {
        const CmCString path = readPath();
        const CmCString key = path.isEmpty() ? path : path + FAutoSaver::kKeyName;
        saver->restore(key.isEmpty() ? nullptr : key.getText());
    }
    return true;
}

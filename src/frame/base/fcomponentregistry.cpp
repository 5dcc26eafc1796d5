// FComponentRegistry: registration and lookups, availability, menus and lists, views, listeners and
// hooks, services, and registering plug-in module classes from the cache or by loading.
#include "frame/base/fcomponentregistry.h"

#include <algorithm>
#include <cstring>

#include "frame/base/cmunknown.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmodule.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fnpath.h"
#include "platform/modules/pluginguard.h"

namespace {


FComponentRegistry* current = nullptr;
bool programRegistryGone = false;

struct ProgramRegistry {
    FComponentRegistry registry;
    ~ProgramRegistry() { programRegistryGone = true; }
};

FComponentRegistry* programRegistry()
{
    static ProgramRegistry program;
    return &program.registry;
}

[[maybe_unused]] FComponentRegistry* const madeAtStart = programRegistry();

// The start-up step that registers the plug-in modules.
bool scanComponents()
{
    if (FComponentRegistry* registry = FComponentRegistry::get())
        registry->scanAll();
    return true;
}
FInitializer componentsInitializer(scanComponents, "Components");

CmCString classKey(int32_t index, const char* word)
{
    CmCString key;
    key.format("Class %02i - %s", static_cast<int>(index), word);
    return key;
}

// Copies a text into a record field, cut to the field with its terminator.
void copyField(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

// Makes sure every text of a record a plug-in filled ends inside its field.
void terminate(CmPlugFactoryInfo& info)
{
    info.vendor[sizeof info.vendor - 1] = 0;
    info.url[sizeof info.url - 1] = 0;
    info.email[sizeof info.email - 1] = 0;
}

void terminate(CmPlugClassInfo& info)
{
    info.category[sizeof info.category - 1] = 0;
    info.name[sizeof info.name - 1] = 0;
}

FModule* asPluginModule(FModuleBase* module)
{
    return fCast<FModule>(module);
}

} // namespace

FComponentRegistry::FComponentRegistry() : FModuleScanner("Components"), previous_(current)
{
    components_.ownership = CmOwnership::kOwns;
    views_.ownership = CmOwnership::kOwns;
    failedModules_.ownership = CmOwnership::kOwns;
    current = this;
}

FComponentRegistry::~FComponentRegistry()
{
    stopServices();
    if (current == this)
        current = previous_;
}

FComponentRegistry* FComponentRegistry::get()
{
    if (!current && !programRegistryGone)
        programRegistry();
    return current;
}

bool FComponentRegistry::addComponent(const char* category, const char* name, int32_t cardinality,
                                      FComponent::Creator creator, const FUID* classID)
{
    return insertComponent(new FComponent(category, name, cardinality, creator, classID));
}

CmCString FComponentRegistry::getAvailabilitySection(const char* category)
{
    CmCString name;
    name.format("Components\\Category %s\\Available", category ? category : "");
    return name;
}

bool FComponentRegistry::insertComponent(FComponent* component)
{
    if (!component)
        return false;
    int32_t value = 1;
    if (FDefaultPool* pool = FDefaultPool::get()) {
        if (FDefaults* section = pool->getSection(getAvailabilitySection(component->getCategory().getText()).getText(), 0, true))
            section->findInt(component->getName().getText(), &value);
    }
    component->setAvailable(value != 0);
    // Before the first component that sorts after it, so equal ones keep their registration order.
    int32_t index = 0;
    CmAutoPtr<CmIterator> walk(components_.createIterator());
    while (!walk->isDone() && component->compare(walk->next()) >= 0)
        ++index;
    return components_.insertAt(index, component);
}

int32_t FComponentRegistry::countComponents(const char* category) const
{
    int32_t count = 0;
    for (int32_t i = 0; findComponent(category, i); ++i)
        ++count;
    return count;
}

FComponent* FComponentRegistry::findComponent(const char* category, int32_t index) const
{
    if (!category || index < 0)
        return nullptr;
    CmAutoPtr<CmIterator> walk(components_.createIterator());
    while (!walk->isDone()) {
        auto* component = static_cast<FComponent*>(walk->next());
        if (component->getCategory().compare(category) == 0 && index-- == 0)
            return component;
    }
    return nullptr;
}

FComponent* FComponentRegistry::findComponent(const char* category, const char* name) const
{
    if (!category || !name)
        return nullptr;
    CmAutoPtr<CmIterator> walk(components_.createIterator());
    while (!walk->isDone()) {
        auto* component = static_cast<FComponent*>(walk->next());
        if (component->getCategory().compare(category) == 0 && component->getName().compare(name) == 0)
            return component;
    }
    return nullptr;
}

FComponent* FComponentRegistry::findComponentByID(const FUID& classID) const
{
    CmAutoPtr<CmIterator> walk(components_.createIterator());
    while (!walk->isDone()) {
        auto* component = static_cast<FComponent*>(walk->next());
        if (component->getClassID() == classID)
            return component;
    }
    return nullptr;
}

FComponent* FComponentRegistry::findComponentForObject(const CmObject* object, const char* category) const
{
    if (!object)
        return nullptr;
    FComponent* component = nullptr;
    for (int32_t i = 0; (component = findComponent(category, i)); ++i)
        if (object->isClass(component->getName().getText()))
            return component;
    for (int32_t i = 0; (component = findComponent(category, i)); ++i)
        if (object->isKindOf(component->getName().getText()))
            return component;
    return nullptr;
}

const char* FComponentRegistry::getComponentName(const char* category, int32_t index) const
{
    const FComponent* component = findComponent(category, index);
    return component ? component->getName().getText() : nullptr;
}

const char* FComponentRegistry::getComponentNameByID(const FUID& classID) const
{
    const FComponent* component = findComponentByID(classID);
    return component ? component->getName().getText() : nullptr;
}

int32_t FComponentRegistry::getCardinality(const char* category, int32_t index) const
{
    const FComponent* component = findComponent(category, index);
    return component ? component->getCardinality() : 1;
}

CmObject* FComponentRegistry::createInstance(void* context, const char* category, const char* name)
{
    FComponent* component = findComponent(category, name);
    return component ? component->createInstance(context) : nullptr;
}

CmObject* FComponentRegistry::createInstanceAt(void* context, const char* category, int32_t index)
{
    FComponent* component = findComponent(category, index);
    return component ? component->createInstance(context) : nullptr;
}

CmObject* FComponentRegistry::createInstanceByID(void* context, const FUID& classID)
{
    FComponent* component = findComponentByID(classID);
    return component ? component->createInstance(context) : nullptr;
}

CmObject* FComponentRegistry::createInstanceForObject(CmObject* object, const char* category)
{
    FComponent* component = findComponentForObject(object, category);
    return component ? component->createInstance(object) : nullptr;
}

void FComponentRegistry::saveAvailability(const char* category)
{
    FDefaultPool* pool = FDefaultPool::get();
    if (!pool)
        return;
    FDefaults* section = pool->getSection(getAvailabilitySection(category).getText(), 0, true);
    if (!section)
        return;
    const int32_t count = countComponents(category);
    for (int32_t i = 0; i < count; ++i) {
        const FComponent* component = findComponent(category, i);
        section->setInt(component->getName().getText(), component->isAvailable() ? 1 : 0);
    }
}

bool FComponentRegistry::addViewComponent(const char* className, const char* category, const char* viewName,
                                          FViewComponent::Creator creator)
{
    return views_.append(new FViewComponent(className, category, viewName, creator));
}

CmObject* FComponentRegistry::createView(CmObject* model, void* argument, const char* category, int32_t index) const
{
    if (!model || !category)
        return nullptr;
    // Views made for the model's very class come before those made for one of its bases.
    for (int pass = 0; pass < 2; ++pass) {
        int32_t remaining = index;
        CmAutoPtr<CmIterator> walk(views_.createIterator());
        while (!walk->isDone()) {
            auto* view = static_cast<FViewComponent*>(walk->next());
            const char* className = view->getClassNameOfModel().getText();
            const bool matches = pass == 0 ? model->isClass(className) : model->isKindOf(className);
            if (!matches || view->getCategory().compare(category) != 0)
                continue;
            if (remaining-- == 0) {
                CmObject* made = view->getCreator() ? view->getCreator()(model, argument) : nullptr;
                if (made || pass == 1)
                    return made;
                break;
            }
        }
    }
    return nullptr;
}

int32_t FComponentRegistry::countViews(const CmObject* model, const char* category) const
{
    if (!model || !category)
        return 0;
    int32_t count = 0;
    CmAutoPtr<CmIterator> walk(views_.createIterator());
    while (!walk->isDone()) {
        auto* view = static_cast<FViewComponent*>(walk->next());
        if (view->getCategory().compare(category) == 0 && model->isKindOf(view->getClassNameOfModel().getText()))
            ++count;
    }
    return count;
}

const char* FComponentRegistry::getViewName(const CmObject* model, const char* category, int32_t index) const
{
    if (!model || !category)
        return nullptr;
    CmAutoPtr<CmIterator> walk(views_.createIterator());
    while (!walk->isDone()) {
        auto* view = static_cast<FViewComponent*>(walk->next());
        if (view->getCategory().compare(category) == 0 && model->isKindOf(view->getClassNameOfModel().getText()) &&
            index-- == 0)
            return view->getViewName().getText();
    }
    return nullptr;
}

bool FComponentRegistry::addListener(FComponentListener* listener)
{
    if (!listener)
        return false;
    listeners_.push_back(listener);
    return true;
}

void FComponentRegistry::removeListener(FComponentListener* listener)
{
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void FComponentRegistry::addCategoryHook(const char* category, CategoryHook hook)
{
    if (hook)
        hooks_.emplace_back(CmCString(category), hook);
}

CmObject* FComponentRegistry::applyCategoryHook(CmObject* instance, const char* category, const char* name) const
{
    if (!instance)
        return nullptr;
    for (const auto& [hookCategory, hook] : hooks_) {
        if (hookCategory.compare(category) != 0)
            continue;
        CmObject* result = hook(instance, name);
        if (!result)
            instance->release();
        return result;
    }
    return instance;
}

int32_t FComponentRegistry::startServices(IUnknown* context)
{
    const int32_t count = countComponents("Service");
    for (int32_t i = 0; i < count; ++i) {
        CmObject* instance = createInstanceAt(nullptr, "Service", i);
        if (!instance)
            continue;
        IUnknown* unknown = CmUnknown::toUnknown(instance);
        void* answer = nullptr;
        if (!unknown || platform::callPlugin<int32_t>(cmresult::kFail, [&] {
                return unknown->queryInterface(kCmPlugInitInterfaceIID, &answer);
            }) != cmresult::kOk || !answer) {
            instance->release();
            continue;
        }
        auto* service = static_cast<CmPlugInitInterface*>(answer);
        if (platform::callPlugin<int32_t>(cmresult::kFail, [&] { return service->initialize(context); }) != cmresult::kOk) {
            platform::callPlugin<uint32_t>(0, [&] { return service->release(); });
            instance->release();
            continue;
        }
        services_.push_back({service, instance});
    }
    return count;
}

void FComponentRegistry::stopServices()
{
    std::vector<RunningService> running;
    running.swap(services_);
    for (const RunningService& entry : running) {
        platform::callPlugin<int32_t>(cmresult::kFail, [&] { return entry.service->terminate(); });
        platform::callPlugin<uint32_t>(0, [&] { return entry.service->release(); });
        entry.instance->release();
    }
}

FModuleBase* FComponentRegistry::createModule(const FPath* path)
{
    return new FModule(path);
}

bool FComponentRegistry::isFailedModule(const FPath* path) const
{
    return path && failedModules_.contains(path);
}

void FComponentRegistry::addPluginClass(FModule* module, const CmPlugClassInfo& info)
{
    const int32_t cardinality = info.cardinality == 1 ? 1 : FComponent::kMany;
    insertComponent(new FPluginComponent(module, info.category, info.name, cardinality, FUID(info.cid)));
}

bool FComponentRegistry::registerFromCache(FDefaults* section, FModuleBase* module)
{
    FModule* pluginModule = asPluginModule(module);
    if (!section || !pluginModule)
        return false;
    CmPlugFactoryInfo info;
    copyField(info.vendor, sizeof info.vendor, section->getString("Vendor"));
    copyField(info.url, sizeof info.url, section->getString("Url"));
    copyField(info.email, sizeof info.email, section->getString("Email"));
    int32_t flags = 0;
    section->findInt("Flags", &flags);
    info.flags = flags;
    pluginModule->setFactoryInfo(info);
    if (flags & CmPlugFactoryInfo::kDoNotCache)
        return false;
    int32_t classCount = 0;
    section->findInt("NumClasses", &classCount);
    if (classCount > kMaxClasses)
        return false; // a damaged cache: the module is read again
    for (int32_t i = 0;; ++i) {
        classCount = 0;
        section->findInt("NumClasses", &classCount);
        if (i >= std::min(classCount, kMaxClasses))
            break;
        FUID classID;
        if (!classID.fromString(section->getString(classKey(i, "CID").getText())))
            continue;
        int32_t cardinality = 0;
        if (!section->findInt(classKey(i, "Cardinality").getText(), &cardinality))
            continue;
        const char* category = section->getString(classKey(i, "Category").getText());
        const char* name = section->getString(classKey(i, "Name").getText());
        if (!category || !name)
            continue;
        CmPlugClassInfo classInfo;
        std::memset(&classInfo, 0, sizeof classInfo);
        std::memcpy(classInfo.cid, classID.getBytes(), FUID::kSize);
        copyField(classInfo.category, sizeof classInfo.category, category);
        copyField(classInfo.name, sizeof classInfo.name, name);
        classInfo.cardinality = cardinality;
        addPluginClass(pluginModule, classInfo);
        classInfo.cardinality = 0; // listeners learn only id, category and name from the cache
        for (FComponentListener* listener : std::vector<FComponentListener*>(listeners_))
            listener->classFromCache(pluginModule, classInfo, i, section);
    }
    return true;
}

bool FComponentRegistry::registerAndCache(FDefaults* section, FModuleBase* module)
{
    FModule* pluginModule = asPluginModule(module);
    if (!section || !pluginModule || isFailedModule(module->getPath()))
        return false;
    // The scan's own use of the module: instances a listener makes meanwhile keep it loaded after.
    module->retainInstance(nullptr);
    bool result = false;
    CmPlugFactoryInterface* factory = pluginModule->getFactory();
    auto countClasses = [&] {
        return std::min(platform::callPlugin<int32_t>(0, [&] { return factory->countClasses(); }), kMaxClasses);
    };
    if (factory && countClasses() > 0) {
        CmPlugFactoryInfo info;
        std::memset(&info, 0, sizeof info);
        platform::callPlugin<int32_t>(cmresult::kFail, [&] { return factory->getFactoryInfo(&info); });
        terminate(info);
        pluginModule->setFactoryInfo(info);
        section->setString("Vendor", info.vendor);
        section->setString("Url", info.url);
        section->setString("Email", info.email);
        section->setInt("Flags", info.flags);
        const bool doNotCache = (info.flags & CmPlugFactoryInfo::kDoNotCache) != 0;
        section->setInt("NumClasses", doNotCache ? -1 : countClasses());
        for (int32_t i = 0; i < countClasses(); ++i) {
            CmPlugClassInfo classInfo;
            std::memset(&classInfo, 0, sizeof classInfo);
            platform::callPlugin<int32_t>(cmresult::kFail, [&] { return factory->getClassInfo(i, &classInfo); });
            terminate(classInfo);
            if (!doNotCache) {
                char text[FUID::kStringSize];
                FUID(classInfo.cid).toString(text);
                section->setString(classKey(i, "CID").getText(), text);
                section->setInt(classKey(i, "Cardinality").getText(), classInfo.cardinality);
                section->setString(classKey(i, "Category").getText(), classInfo.category);
                section->setString(classKey(i, "Name").getText(), classInfo.name);
            }
            addPluginClass(pluginModule, classInfo);
            for (FComponentListener* listener : std::vector<FComponentListener*>(listeners_))
                listener->classFromModule(pluginModule, classInfo, i, section);
        }
        result = true;
    }
    module->releaseInstance(nullptr);
    if (!result && module->getPath())
        failedModules_.add(module->getPath()->clone());
    return result;
}

// FComponentRegistry: the one registry of components (creators chosen by category and name, built in
// or exported by plug-in modules) and of the views made per model class, with the per-category
// availability switch and the module class cache.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmpluginterface.h"
#include "frame/base/fcomponent.h"
#include "frame/base/fmodulescanner.h"

class FDefaults;
class FModule;
class UMenu;
class UStringListValue;

// Told of every plug-in class the registry registers, from the cache or from the loaded module.
// When the class comes from the cache only its id, category and name are filled.
class FComponentListener {
public:
    virtual ~FComponentListener() = default;
    virtual void classFromCache(FModule* module, const CmPlugClassInfo& info, int32_t index, FDefaults* section) = 0;
    virtual void classFromModule(FModule* module, const CmPlugClassInfo& info, int32_t index, FDefaults* section) = 0;
};

// The program's registry is a static object made at static initialisation (get); a registry made
// later (tests) becomes the one get answers until it is destroyed. Main thread only, no lock.
// Components and views are never removed while the registry lives.
//
// Plug-in modules are scanned at start-up (the initialiser "Components") and when a caller asks for
// it (scanAll); counting or looking up components never scans.
class FComponentRegistry : public FModuleScanner {
public:
    using CategoryHook = CmObject* (*)(CmObject* instance, const char* name);

    FComponentRegistry();
    FComponentRegistry(const FComponentRegistry&) = delete;
    FComponentRegistry& operator=(const FComponentRegistry&) = delete;
    // Stops running services first.
    ~FComponentRegistry() override;

    static FComponentRegistry* get();

    bool addComponent(const char* category, const char* name, int32_t cardinality, FComponent::Creator creator,
                      const FUID* classID = nullptr);
    // Takes over the component; its availability comes from the settings store.
    bool insertComponent(FComponent* component);

    int32_t countComponents(const char* category) const;
    FComponent* findComponent(const char* category, int32_t index) const;
    FComponent* findComponent(const char* category, const char* name) const;
    FComponent* findComponentByID(const FUID& classID) const;
    // The component named after the object's class, else the first named after one of its bases.
    FComponent* findComponentForObject(const CmObject* object, const char* category) const;
    // Null when there is no such component.
    const char* getComponentName(const char* category, int32_t index) const;
    const char* getComponentNameByID(const FUID& classID) const;
    // 1 when there is no such component.
    int32_t getCardinality(const char* category, int32_t index) const;

    CmObject* createInstance(void* context, const char* category, const char* name);
    CmObject* createInstanceAt(void* context, const char* category, int32_t index);
    CmObject* createInstanceByID(void* context, const FUID& classID);
    CmObject* createInstanceForObject(CmObject* object, const char* category);

    void saveAvailability(const char* category);
    // The settings section name of a category's switches.
    static CmCString getAvailabilitySection(const char* category);

    // Null when the category has no components.
    UMenu* createMenu(const char* category, CmObject* receiver) const;
    UStringListValue* createListValue(const char* category) const;

    bool addViewComponent(const char* className, const char* category, const char* viewName,
                          FViewComponent::Creator creator);
    CmObject* createView(CmObject* model, void* argument, const char* category, int32_t index) const;
    int32_t countViews(const CmObject* model, const char* category) const;
    const char* getViewName(const CmObject* model, const char* category, int32_t index) const;

    bool addListener(FComponentListener* listener);
    void removeListener(FComponentListener* listener);
    void addCategoryHook(const char* category, CategoryHook hook);
    // Hands a new plug-in instance to the first hook of its category: the hook's result (null when
    // it declined, the instance then released), or the instance itself when no hook matches.
    CmObject* applyCategoryHook(CmObject* instance, const char* category, const char* name) const;

    // Creates and initialises every component of the category "Service"; the number of components.
    int32_t startServices(IUnknown* context);
    void stopServices();
    int32_t countRunningServices() const { return static_cast<int32_t>(services_.size()); }

    FModuleBase* createModule(const FPath* path) override;
    bool registerFromCache(FDefaults* section, FModuleBase* module) override;
    bool registerAndCache(FDefaults* section, FModuleBase* module) override;

    // Modules whose classes could not be read in this run (not loaded again).
    bool isFailedModule(const FPath* path) const;

private:
    struct RunningService {
        CmPlugInitInterface* service;
        CmObject* instance;
    };
    // At most this many classes are taken from one module or its cache.
    static constexpr int32_t kMaxClasses = 4096;

    void addPluginClass(FModule* module, const CmPlugClassInfo& info);

    CmLinkedList components_; // owns, sorted by category and name
    CmLinkedList views_;      // owns, in registration order
    CmLinkedList failedModules_; // owns copies of module paths
    std::vector<FComponentListener*> listeners_;
    std::vector<std::pair<CmCString, CategoryHook>> hooks_;
    std::vector<RunningService> services_;
    FComponentRegistry* previous_ = nullptr;
};

// Registered components: FComponent (a creator named by category and name), FPluginComponent (a
// class exported by a plug-in module) and FViewComponent (a view made for a model class in a role).
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fuid.h"

class FModule;

// Owned by the component registry's list; callers borrow it. Main thread only.
class FComponent : public CmObject {
    OX_CLASS(FComponent, CmObject)
public:
    using Creator = CmObject* (*)(void* context);
    static constexpr int32_t kMany = 0x7FFFFFFF;

    FComponent() = default;
    FComponent(const char* category, const char* name, int32_t cardinality, Creator creator, const FUID* classID);
    FComponent(const FComponent& other) = default;
    FComponent& operator=(const FComponent&) = delete;

    // By category, then by name.
    int32_t compare(const CmObject* other) const override;

    virtual CmCString getVendor() const;
    virtual CmCString getURL() const;
    virtual CmCString getEmail() const;
    // The program file for built-in components (empty here: they live in the program itself).
    virtual CmCString getModuleName() const;
    // A new instance owned by the caller, or null; a made instance switches the component on.
    virtual CmObject* createInstance(void* context);

    const CmCString& getName() const { return name_; }
    const CmCString& getCategory() const { return category_; }
    const FUID& getClassID() const { return classID_; }
    int32_t getCardinality() const { return cardinality_; }
    Creator getCreator() const { return creator_; }
    bool isAvailable() const { return available_; }
    void setAvailable(bool available) { available_ = available; }

protected:
    Creator creator_ = nullptr;
    int32_t cardinality_ = 1;
    CmCString name_;
    CmCString category_;
    FUID classID_;
    bool available_ = true;
};

// A class of a plug-in module. The module is not retained: the registry's module list owns it for
// as long as the registry lives. Owned by the registry's list; main thread only.
class FPluginComponent : public FComponent {
    OX_CLASS(FPluginComponent, FComponent)
public:
    FPluginComponent() = default;
    FPluginComponent(FModule* module, const char* category, const char* name, int32_t cardinality,
                     const FUID& classID);
    FPluginComponent(const FPluginComponent& other) = default;
    FPluginComponent& operator=(const FPluginComponent&) = delete;

    CmCString getVendor() const override;
    CmCString getURL() const override;
    CmCString getEmail() const override;
    CmCString getModuleName() const override;
    // Loads the module when needed and wraps the new instance (CmDelegatingUnknown), which may be
    // handed to the category's hook. The context is not used.
    CmObject* createInstance(void* context) override;

    FModule* getModule() const { return module_; }

private:
    FModule* module_ = nullptr;
};

// A view made for objects of one model class in one role ("Inspector View", "Track View", ...).
// Owned by the registry's view list; main thread only.
class FViewComponent : public CmObject {
    OX_CLASS(FViewComponent, CmObject)
public:
    using Creator = CmObject* (*)(CmObject* model, void* argument);

    FViewComponent() = default;
    FViewComponent(const char* className, const char* category, const char* viewName, Creator creator)
        : viewName_(viewName), className_(className), category_(category), creator_(creator)
    {
    }
    FViewComponent(const FViewComponent& other) = default;
    FViewComponent& operator=(const FViewComponent&) = delete;

    const CmCString& getViewName() const { return viewName_; }
    const CmCString& getClassNameOfModel() const { return className_; }
    const CmCString& getCategory() const { return category_; }
    Creator getCreator() const { return creator_; }

private:
    CmCString viewName_;
    CmCString className_;
    CmCString category_;
    Creator creator_ = nullptr;
};

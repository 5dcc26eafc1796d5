// Plug-in module objects: FModuleBase loads and unloads one module library and counts the live
// instances made from it; FModule adds the module's factory and its factory information.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/cmpluginterface.h"
#include "frame/base/fref.h"

class FPath;

// One module file. Owned by the module scanner's list (or whoever detached it); retained by each
// live instance wrapper (CmDelegatingUnknown). Main thread only, no lock.
//
// The library is loaded while the module is scanned and while at least one instance lives, and is
// never unloaded while one does: unload waits until the instance count is back at 0, and the count
// never goes below 0.
class FModuleBase : public FShared {
    OX_CLASS(FModuleBase, FShared)
public:
    FModuleBase();
    // Keeps its own copy of the path.
    explicit FModuleBase(const FPath* path);
    // A module object for a copy of the same path, not loaded, with no instances.
    FModuleBase(const FModuleBase& other);
    FModuleBase& operator=(const FModuleBase&) = delete;
    ~FModuleBase() override;

    // Equal paths make equal modules.
    bool isEqual(const CmObject* other) const override;

    // One more live instance (or a scan using the module); the count after it.
    virtual int32_t retainInstance(CmObject* instance);
    // One instance fewer; at 0 the library is unloaded. Never below 0.
    virtual int32_t releaseInstance(CmObject* instance);
    // The file's name without extension; empty without a path.
    virtual void getName(CmCString& name) const;
    // Loads the library (after the ownership and permission check) and runs initModule; true when
    // loaded (also when it already was). A failure unloads again and keeps its message.
    virtual bool load();
    // Unloads the library unless instances live: exitModule, then the library is closed.
    virtual void unload();
    virtual bool initModule();
    virtual void exitModule();

    // An exported symbol of the loaded library; null when not loaded or missing.
    void* getProcAddress(const char* name) const;

    const FPath* getPath() const { return path_.get(); }
    bool isLoaded() const { return library_ != nullptr; }
    int32_t getInstanceCount() const { return instanceCount_; }
    // Why the last load failed (empty after a good one).
    const CmCString& getLoadError() const { return loadError_; }

protected:
    // Drops the library without asking about instances (load failures and destruction).
    void closeLibrary();

private:
    FRef<FPath> path_; // owned
    void* library_ = nullptr;
    int32_t instanceCount_ = 0;
    CmCString loadError_;
};

// A module whose library exports "GetPluginFactory". Its factory information comes from the factory
// or from the module cache. Same owners and thread as FModuleBase; the factory is one reference.
class FModule : public FModuleBase {
    OX_CLASS(FModule, FModuleBase)
public:
    FModule();
    explicit FModule(const FPath* path);
    // Keeps the factory information, not the factory.
    FModule(const FModule& other);
    FModule& operator=(const FModule&) = delete;
    ~FModule() override;

    bool initModule() override;
    void exitModule() override;

    // Loads the module when it has no factory yet; the factory or null. The module stays loaded.
    CmPlugFactoryInterface* getFactory();
    void setFactoryInfo(const CmPlugFactoryInfo& info);
    const CmPlugFactoryInfo& getFactoryInfo() const { return factoryInfo_; }

private:
    CmPlugFactoryInfo factoryInfo_;
    CmPlugFactoryInterface* factory_ = nullptr;
};

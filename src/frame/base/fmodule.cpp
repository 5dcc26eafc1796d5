// Module objects: loading through the platform's module layer, instance counting and the factory.
#include "frame/base/fmodule.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/base/fclass.h"
#include "frame/storage/fnpath.h"
#include "platform/modules/module.h"
#include "platform/modules/pluginguard.h"
#include "frame/base/flog.h"

OX_REGISTER_CLASS(FModuleBase, 1)
OX_REGISTER_CLASS(FModule, 1)

FModuleBase::FModuleBase() = default;

FModuleBase::FModuleBase(const FPath* path)
    : path_(FRef<FPath>::adopt(path ? static_cast<FPath*>(path->clone()) : nullptr))
{
}

FModuleBase::FModuleBase(const FModuleBase& other)
    : FShared(other), path_(FRef<FPath>::adopt(other.path_ ? static_cast<FPath*>(other.path_->clone()) : nullptr))
{
}

FModuleBase::~FModuleBase()
{
    closeLibrary();
}

bool FModuleBase::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf<FModuleBase>()) {
        const FPath* otherPath = static_cast<const FModuleBase*>(other)->path_.get();
        if (path_ && otherPath)
            return path_->isEqual(otherPath);
        return path_.get() == otherPath && this == other;
    }
    return CmObject::isEqual(other);
}

int32_t FModuleBase::retainInstance(CmObject*)
{
    return ++instanceCount_;
}

int32_t FModuleBase::releaseInstance(CmObject*)
{
    if (instanceCount_ > 0)
        --instanceCount_;
    if (instanceCount_ > 0)
        return instanceCount_;
    unload();
    return 0;
}

void FModuleBase::getName(CmCString& name) const
{
    name.assign("");
    if (path_)
        path_->getNameWithoutExtension(name);
}

bool FModuleBase::load()
{
    if (library_)
        return true;
    loadError_.assign("");
    if (!path_ || !path_->isKindOf<FNPath>()) {
        loadError_.assign("Module has no native path");
        return false;
    }
    const CmCString text = static_cast<const FNPath*>(path_.get())->nativePath();
    std::string error;
    library_ = platform::openModule(text.getText(), &error);
    if (library_ && initModule())
        return true;
    if (library_ && error.empty())
        error = std::string("Module offers no plug-in factory: ") + text.getText();
    loadError_.assign(error.c_str());
    fLog(FLog::kModules, "%s", loadError_.getText());
    closeLibrary();
    return false;
}

void FModuleBase::unload()
{
    if (instanceCount_ > 0)
        return; // instances still run code of the library
    closeLibrary();
}

void FModuleBase::closeLibrary()
{
    if (!library_)
        return;
    exitModule();
    platform::closeModule(library_);
    library_ = nullptr;
    instanceCount_ = 0;
}

bool FModuleBase::initModule()
{
    return true;
}

void FModuleBase::exitModule() {}

void* FModuleBase::getProcAddress(const char* name) const
{
    return platform::findModuleSymbol(library_, name);
}

FModule::FModule()
{
    std::memset(&factoryInfo_, 0, sizeof factoryInfo_);
}

FModule::FModule(const FPath* path) : FModuleBase(path)
{
    std::memset(&factoryInfo_, 0, sizeof factoryInfo_);
}

FModule::FModule(const FModule& other) : FModuleBase(other), factoryInfo_(other.factoryInfo_) {}

FModule::~FModule()
{
    // The base destructor cannot reach exitModule of this class any more.
    closeLibrary();
}

bool FModule::initModule()
{
    auto entry = reinterpret_cast<CmGetPluginFactoryProc>(getProcAddress(kGetPluginFactoryName));
    if (!entry)
        return false;
    factory_ = platform::callPlugin<CmPlugFactoryInterface*>(nullptr, [&] { return entry(); });
    return factory_ != nullptr;
}

void FModule::exitModule()
{
    if (factory_) {
        CmPlugFactoryInterface* factory = factory_;
        factory_ = nullptr;
        platform::callPluginVoid([&] { factory->release(); });
    }
}

CmPlugFactoryInterface* FModule::getFactory()
{
    if (!factory_)
        load();
    return factory_;
}

void FModule::setFactoryInfo(const CmPlugFactoryInfo& info)
{
    std::memcpy(&factoryInfo_, &info, sizeof factoryInfo_);
}

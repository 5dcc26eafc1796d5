// FComponent, FPluginComponent and FViewComponent: what a component says about itself and how an
// instance of it is made.
#include "frame/base/fcomponent.h"

#include "frame/base/cmunknown.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmodule.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fpath.h"
#include "platform/modules/pluginguard.h"

OX_REGISTER_CLASS(FComponent, 1)
OX_REGISTER_CLASS(FPluginComponent, 1)
OX_REGISTER_CLASS(FViewComponent, 1)

namespace {

UTranslatableString defaultURL("https://quillmark.example/");
UTranslatableString defaultEmail("support@quillmark.example");

// A text field of a record that a plug-in filled: it ends at its terminator or at the field's end.
CmCString fieldText(const char* field, int32_t size)
{
    int32_t length = 0;
    while (length < size && field[length])
        ++length;
    return CmCString(field, length);
}

} // namespace

FComponent::FComponent(const char* category, const char* name, int32_t cardinality, Creator creator,
                       const FUID* classID)
    : creator_(creator), cardinality_(cardinality), name_(name), category_(category)
{
    if (classID)
        classID_ = *classID;
}

int32_t FComponent::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FComponent>())
        return CmObject::compare(other);
    const auto* component = static_cast<const FComponent*>(other);
    const int32_t byCategory = category_.compare(component->category_);
    return byCategory != 0 ? byCategory : name_.compare(component->name_);
}

CmCString FComponent::getVendor() const
{
    return CmCString("Quillmark");
}

CmCString FComponent::getURL() const
{
    return CmCString(defaultURL.getText());
}

CmCString FComponent::getEmail() const
{
    return CmCString(defaultEmail.getText());
}

CmCString FComponent::getModuleName() const
{
    return CmCString();
}

CmObject* FComponent::createInstance(void* context)
{
    CmObject* instance = creator_ ? creator_(context) : nullptr;
    if (instance)
        available_ = true;
    return instance;
}

FPluginComponent::FPluginComponent(FModule* module, const char* category, const char* name, int32_t cardinality,
                                   const FUID& classID)
    : FComponent(category, name, cardinality, nullptr, &classID), module_(module)
{
}

CmCString FPluginComponent::getVendor() const
{
    return module_ ? fieldText(module_->getFactoryInfo().vendor, 64) : CmCString();
}

CmCString FPluginComponent::getURL() const
{
    return module_ ? fieldText(module_->getFactoryInfo().url, 256) : CmCString();
}

CmCString FPluginComponent::getEmail() const
{
    return module_ ? fieldText(module_->getFactoryInfo().email, 128) : CmCString();
}

CmCString FPluginComponent::getModuleName() const
{
    return module_ && module_->getPath() ? module_->getPath()->getName() : CmCString();
}

CmObject* FPluginComponent::createInstance(void*)
{
    CmPlugFactoryInterface* factory = module_ ? module_->getFactory() : nullptr;
    if (!factory)
        return nullptr;
    void* made = nullptr;
    const int32_t result = platform::callPlugin<int32_t>(cmresult::kFail, [&] {
        return factory->createInstance(classID_.getBytes(), fBaseUID().getBytes(), &made);
    });
    if (result != cmresult::kOk || !made)
        return nullptr;
    CmObject* instance = new CmDelegatingUnknown(static_cast<IUnknown*>(made), module_);
    FComponentRegistry* registry = FComponentRegistry::get();
    if (registry)
        instance = registry->applyCategoryHook(instance, category_.getText(), name_.getText());
    if (instance)
        available_ = true;
    return instance;
}

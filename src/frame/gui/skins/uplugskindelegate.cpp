// Binding a plug-in's description to its parameters and views.
#include "frame/gui/skins/uplugskindelegate.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fmodule.h"
#include "frame/gui/controls/uplugvalue.h"
#include "frame/gui/controls/uplugview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/utemplaterect.h"

OX_UNREGISTERED_CLASS(UPlugSkinDelegate)

UPlugSkinDelegate::UPlugSkinDelegate(CmPlugControllerInterface* controller, FModuleBase* module)
    : controller_(controller), module_(module)
{
    if (controller_)
        controller_->addRef();
}

UPlugSkinDelegate::~UPlugSkinDelegate()
{
    // The values and the controller live in the module's code: they go before the module may be
    // unloaded.
    for (UPlugValue* value : values_)
        value->release();
    if (controller_)
        controller_->release();
    if (fallback_)
        fallback_->releaseDelegate();
    if (module_)
        module_->releaseInstance(nullptr);
}

void UPlugSkinDelegate::setFallback(USkinDelegate* fallback)
{
    if (fallback)
        fallback->retainDelegate();
    if (fallback_)
        fallback_->releaseDelegate();
    fallback_ = fallback;
}

UValue* UPlugSkinDelegate::getValue(const char* name)
{
    if (!controller_ || !name)
        return nullptr;
    for (UPlugValue* value : values_)
        if (std::strcmp(value->getName().getText(), name) == 0)
            return value;
    CmValueInterface* parameter = nullptr;
    if (controller_->findValue(name, &parameter) != cmresult::kOk || !parameter)
        return fallback_ ? fallback_->getValue(name) : nullptr;
    auto* value = new UPlugValue(parameter, name);
    values_.push_back(value);
    return value;
}

CmViewFactoryInterface* UPlugSkinDelegate::viewFactory() const
{
    void* factory = nullptr;
    if (!controller_ || controller_->queryInterface(kCmViewFactoryIID.data(), &factory) != cmresult::kOk)
        return nullptr;
    return static_cast<CmViewFactoryInterface*>(factory);
}

bool UPlugSkinDelegate::hasFlag(const char* name)
{
    CmViewFactoryInterface* factory = viewFactory();
    if (!factory)
        return false;
    const bool offered = factory->hasView(name) == cmresult::kOk;
    factory->release();
    return offered;
}

UView* UPlugSkinDelegate::createView(UIViewTemplate* description, void* context)
{
    if (description)
        if (CmViewFactoryInterface* factory = viewFactory()) {
            const URect rect = templateRect(*description);
            const int32_t bounds[4] = {rect.left, rect.top, rect.right, rect.bottom};
            CmPlugViewInterface* plugView = nullptr;
            const int32_t result = factory->createView(description->getName(), bounds, &plugView);
            factory->release();
            if (result == cmresult::kOk && plugView) {
                const char* title = description->getAttribute("title");
                return new UPlugView(rect, title ? title : description->getName(), plugView);
            }
        }
    return fallback_ ? fallback_->createView(description, context) : nullptr;
}

int32_t UPlugSkinDelegate::handleMessage(FMessage& message)
{
    return fallback_ ? fallback_->handleMessage(message) : 0;
}

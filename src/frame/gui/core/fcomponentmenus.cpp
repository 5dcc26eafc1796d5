// The menus and list values of components and modules: members of the component registry and the
// module scanner that make user-interface objects, so their bodies live with the user interface.
#include "frame/base/fcomponent.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmodule.h"
#include "frame/base/fmodulescanner.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/umenu.h"
#include "frame/values/ustringvalue.h"

namespace {
UTranslatableString noTitle("No Title");
} // namespace

UMenu* FComponentRegistry::createMenu(const char* category, CmObject* receiver) const
{
    auto* menu = new UMenu(noTitle.getText(), 0);
    const FComponent* component = nullptr;
    for (int32_t i = 0; (component = findComponent(category, i)); ++i)
        menu->addItem(component->getName().getText(), i, receiver, nullptr, 0);
    if (menu->countItems() == 0) {
        menu->release();
        return nullptr;
    }
    return menu;
}

UStringListValue* FComponentRegistry::createListValue(const char* category) const
{
    if (!findComponent(category, 0))
        return nullptr;
    auto* value = new UStringListValue;
    const FComponent* component = nullptr;
    for (int32_t i = 0; (component = findComponent(category, i)); ++i)
        value->addString(component->getName().getText());
    return value;
}

UStringListValue* FModuleScanner::createModuleListValue(const char* firstEntry) const
{
    auto* value = new UStringListValue;
    if (firstEntry) {
        value->addString(firstEntry);
        value->addString("-");
    }
    CmCString name;
    for (int32_t i = 0; i < countModules(); ++i) {
        getModule(i)->getName(name);
        value->addString(name.getText());
    }
    return value;
}

UMenu* FModuleScanner::createModuleMenu(CmObject* receiver) const
{
    auto* menu = new UMenu(noTitle.getText(), 0);
    CmCString name;
    for (int32_t i = 0; i < countModules(); ++i) {
        getModule(i)->getName(name);
        menu->addItem(name.getText(), i, receiver, nullptr, 0);
    }
    return menu;
}


// UWindowFactory: registration with the manager and the default store and restore of a window.
#include "frame/gui/core/uwindowfactory.h"

#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fattributes.h"

UWindowFactory::UWindowFactory() { UWindowManager::getInstance().addFactory(this); }

UWindowFactory::~UWindowFactory() { UWindowManager::getInstance().removeFactory(this); }

UWindow* UWindowFactory::createWindow(CmObject*) { return nullptr; }

UWindow* UWindowFactory::restoreWindow(FAttributes& attributes, CmObject* context)
{
    UWindow* window = createWindow(context);
    if (!window)
        return nullptr;
    window->restore(attributes);
    window->show();
    return window;
}

UWindow* UWindowFactory::restoreWindowFromStream(FStream& stream, CmObject* context)
{
    UWindow* window = createWindow(context);
    if (!window)
        return nullptr;
    window->readState(stream);
    window->markPlacementApplied(); // the stored place wins over the preferences
    window->show();
    return window;
}

bool UWindowFactory::storeWindow(UWindow* window, FAttributes& attributes, CmObject*)
{
    return window && window->store(attributes);
}

// UWindowFactory: one kind of window that takes part in window layouts: it recognises its windows,
// stores their state and makes them again.
#pragma once

#include "frame/base/cmobject.h"

class FAttributes;
class FStream;
class UWindow;

// Made by the code of a window kind (usually a static object) and owned by it; constructing one
// registers it with the window manager, destroying it takes it out again. Main thread.
class UWindowFactory {
public:
    UWindowFactory();
    virtual ~UWindowFactory();
    UWindowFactory(const UWindowFactory&) = delete;
    UWindowFactory& operator=(const UWindowFactory&) = delete;

    // The identifier stored in window states; null or empty ones take no part in layouts.
    virtual const char* getFactoryID() const = 0;
    virtual bool ownsWindow(UWindow* window) = 0;
    // The window belongs to the context of an apply (for example the project whose layout it is).
    virtual bool belongsTo(UWindow* window, CmObject* context) = 0;
    // A new window of this kind, or null (the base makes none).
    virtual UWindow* createWindow(CmObject* context);
    // Makes a window, lets it restore its state from the attributes and shows it.
    virtual UWindow* restoreWindow(FAttributes& attributes, CmObject* context);
    // The same from a state in the old binary form (layouts of old files): the window reads it.
    virtual UWindow* restoreWindowFromStream(FStream& stream, CmObject* context);
    virtual bool storeWindow(UWindow* window, FAttributes& attributes, CmObject* context);
};

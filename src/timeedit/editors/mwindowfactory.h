// MWindowFactory and MTimeWindowFactory: editor windows in window layouts and project files, stored
// as the ids of the objects they edit and restored by opening editors for those objects again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uwindowfactory.h"
#include "timeedit/editors/meditorconstructor.h"

class MRoot;

// A static object of the editor kind's code; registers itself with the window manager. Main thread.
class MWindowFactory : public UWindowFactory {
public:
    // The constructor (may be null: the registered ones are asked) is the editor kind's.
    MWindowFactory(const char* name, MEditorConstructor* constructor);

    const char* getFactoryID() const override { return name_.c_str(); }
    // Whether the window edits that project root (none given: the active project's).
    bool belongsTo(UWindow* window, CmObject* root) override;
    // Without a root the window stores itself; with one, a "ContextList" of the edited objects' ids
    // comes first (false for a window of another root or without contexts).
    bool storeWindow(UWindow* window, FAttributes& attributes, CmObject* root) override;
    // Opens editors for the stored objects that the project still has (none stored: for the
    // project's selection); null when none is left.
    UWindow* restoreWindow(FAttributes& attributes, CmObject* root) override;

    virtual MRoot* getWindowRoot(UWindow* window) = 0;
    virtual bool getWindowContexts(UWindow* window, MContextList& out) = 0;

    // The event of a stored id: ids lie in 1 to 32767 and name an event that is still part of the
    // project; anything else finds none.
    static MEvent* findStoredEvent(MRoot* root, FAttributes& attributes, const char* name);

private:
    // No stored objects: the selection of the project window, or the first object of the project
    // the editor can open; false (no window) when none qualifies or the factory has no constructor.
    bool collectSelection(MRoot* root, std::vector<FRef<MContext>>& contexts, UWindow*& parentWindow);
    // Opens editors for the contexts; the first window becomes the parent's child, takes its stored
    // attributes and shows.
    UWindow* openFor(const std::vector<FRef<MContext>>& contexts, UWindow* parentWindow, FAttributes& attributes);

    std::string name_;
    MEditorConstructor* constructor_; // the editor kind's
};

// The factory of the time editors, named after the kind's unit controller class (the windows'
// base view name).
class MTimeWindowFactory : public MWindowFactory {
public:
    explicit MTimeWindowFactory(const char* name) : MWindowFactory(name, nullptr) {}

    bool ownsWindow(UWindow* window) override;
    MRoot* getWindowRoot(UWindow* window) override;
    bool getWindowContexts(UWindow* window, MContextList& out) override;
};

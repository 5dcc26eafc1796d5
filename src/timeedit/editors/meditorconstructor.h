// MEditorConstructor and its kinds: the registry of editor constructors that decides which editor
// opens for a set of edit contexts, brings an open editor of the same objects to the front, or
// builds a new editor window (single editors, multi-kind editors and the multi-part editor).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class MContext;
class MEditUnitController;
class MEvent;
class UWindow;

// The contexts handed to constructors: the caller keeps them alive while the call runs.
using MContextList = std::vector<MContext*>;
using MWindowList = std::vector<UWindow*>;

// Reference counted: the registry holds one reference to each constructor from start-up to
// shut-down. Main thread.
class MEditorConstructor : public FShared {
    OX_ABSTRACT_CLASS(MEditorConstructor, FShared)
public:
    // Whether this constructor's editor edits the event.
    virtual bool canEdit(MEvent* event) = 0;
    // Appends every context whose event this constructor edits, in the input's order.
    virtual void collectEditable(const MContextList& contexts, MContextList& result);
    // Opens (or brings to front) editors for the contexts; windows opened go into the result.
    virtual bool createEditor(const MContextList& contexts, MWindowList& result) = 0;
    // True when the constructor deals with the contexts itself, without an editor window.
    virtual bool handlesDirectly(const MContextList& contexts);
    // Brings an open editor of the same objects to the front; false when there is none.
    virtual bool activateOpenEditor(const MContextList& contexts);

    // Offers the contexts to the given constructor, else to every registered one (the one that
    // takes most first); the contexts taken are removed from the list. True when the result holds
    // a window afterwards.
    static bool openEditors(MContextList& contexts, MWindowList& result, MEditorConstructor* only = nullptr);

    // The registry takes a reference; a null constructor is refused.
    static bool registerConstructor(MEditorConstructor* constructor);
    // Lets go of a constructor (an editor kind that leaves before shut-down).
    static bool unregisterConstructor(MEditorConstructor* constructor);
    static int32_t countConstructors();
    static MEditorConstructor* getConstructorAt(int32_t index);
};

// An editor kind with several editors (key, list ...): forwards to its current one.
class MMultiEditorConstructor : public MEditorConstructor {
    OX_CLASS(MMultiEditorConstructor, MEditorConstructor)
public:
    MMultiEditorConstructor() = default;
    MMultiEditorConstructor(const MMultiEditorConstructor& other);

    bool canEdit(MEvent*) override { return false; }
    void collectEditable(const MContextList& contexts, MContextList& result) override;
    bool createEditor(const MContextList& contexts, MWindowList& result) override;
    bool handlesDirectly(const MContextList& contexts) override;

    // Takes a reference. The first one added, or one added with makeCurrent, becomes current and
    // default (and goes to the head of the list).
    void addConstructor(MEditorConstructor* constructor, const char* name, bool makeCurrent);
    bool setCurrentConstructor(MEditorConstructor* constructor);
    void resetCurrentConstructor() { current_ = default_; }
    MEditorConstructor* getCurrentConstructor() const { return current_; }
    MEditorConstructor* getDefaultConstructor() const { return default_; }
    MEditorConstructor* findConstructor(const char* name) const;
    // Null when the constructor is not an entry.
    const char* getConstructorName(MEditorConstructor* constructor) const;
    // The entries in their order; -1 (null) for a constructor (index) that is not an entry.
    int32_t countEntries() const { return int32_t(entries_.size()); }
    MEditorConstructor* getEntryAt(int32_t index) const;
    const char* getEntryName(int32_t index) const;
    int32_t indexOfEntry(const MEditorConstructor* constructor) const;

private:
    struct Entry {
        FRef<MEditorConstructor> constructor;
        std::string name;
    };
    std::vector<Entry> entries_;
    MEditorConstructor* current_ = nullptr; // an entry's
    MEditorConstructor* default_ = nullptr; // an entry's
};

// A constructor for the events of one class, optionally edited by one kind of unit controller.
class MEventEditorConstructor : public MEditorConstructor {
    OX_ABSTRACT_CLASS(MEventEditorConstructor, MEditorConstructor)
public:
    MEventEditorConstructor() = default;
    MEventEditorConstructor(const char* eventClass, const char* unitClass);

    bool canEdit(MEvent* event) override;
    bool activateOpenEditor(const MContextList& contexts) override;

    const std::string& getEventClassName() const { return eventClass_; }
    const std::string& getUnitClassName() const { return unitClass_; }

protected:
    std::string eventClass_;
    std::string unitClass_; // empty: no unit class
};

// A constructor whose editor is a time editor window with one unit from its factory.
class MTimeEditorConstructor : public MEventEditorConstructor {
    OX_CLASS(MTimeEditorConstructor, MEventEditorConstructor)
public:
    // A new unit (one reference for the caller) for the contexts, or null.
    using UnitFactory = MEditUnitController* (*)(const MContextList& contexts);

    MTimeEditorConstructor() = default;
    MTimeEditorConstructor(const char* eventClass, const char* unitClass, UnitFactory factory);

    bool createEditor(const MContextList& contexts, MWindowList& result) override;
    MEditUnitController* createUnit(const MContextList& contexts);

private:
    UnitFactory factory_ = nullptr;
};

// The editor of parts of several kinds in one window: one unit per track, in track order.
class MMultiPartEditorConstructor : public MEditorConstructor {
    OX_CLASS(MMultiPartEditorConstructor, MEditorConstructor)
public:
    bool canEdit(MEvent*) override { return false; }
    void collectEditable(const MContextList& contexts, MContextList& result) override;
    bool createEditor(const MContextList& contexts, MWindowList& result) override;

    // The registered time editor constructors (a multi constructor's current one, else its default).
    static std::vector<MTimeEditorConstructor*> collectTimeEditorConstructors();
    // One unit per track group, ordered by the tracks' places in the project; the units (one
    // reference each) are appended. False without groups or time editor constructors.
    static bool createUnits(const MContextList& contexts, std::vector<MEditUnitController*>& units);
};

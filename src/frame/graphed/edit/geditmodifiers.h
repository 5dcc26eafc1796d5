// Edit modifiers: the named modifier-key combinations of tool actions, one category per tool
// module (GEditModifiers), kept in one global pool (GEditModifierPool).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// One category: actions in name order, each with a combination (1 Shift, 2 Alt, 4 Ctrl, 8 Meta;
// 0 none). Reference counted; owned by its pool. Main thread.
class GEditModifiers : public FShared {
    OX_CLASS(GEditModifiers, FShared)
public:
    GEditModifiers() = default;
    explicit GEditModifiers(const char* name) : name_(name) {}

    const char* getName() const { return name_.getText(); }
    // Creates the action when missing. True.
    bool setModifier(const char* action, int32_t combination);
    // 0 for a missing action.
    int32_t getModifier(const char* action) const;
    int32_t countActions() const { return static_cast<int32_t>(actions_.size()); }
    // Null out of range.
    const char* getActionName(int32_t index) const;
    int32_t getModifierAt(int32_t index) const;
    bool setModifierAt(int32_t index, int32_t combination);

    // One string attribute per action: the combination's storage text, "none" for 0.
    bool store(FAttributes& attributes) override;
    // Reads the actions the category has; others in the file are ignored.
    bool restore(FAttributes& attributes) override;

private:
    struct Action {
        CmCString name;
        int64_t combination;
    };
    CmCString name_;
    std::vector<Action> actions_; // sorted by name
};

// The categories in the order they were added. The global pool lives for the whole process.
class GEditModifierPool : public FShared {
    OX_CLASS(GEditModifierPool, FShared)
public:
    GEditModifierPool() = default;
    // A deep copy: every category cloned.
    GEditModifierPool(const GEditModifierPool& other);
    GEditModifierPool& operator=(const GEditModifierPool&) = delete;
    ~GEditModifierPool() override;

    static GEditModifierPool& getGlobal();

    // The first category of that name, or null.
    GEditModifiers* findModifiers(const char* name) const;
    GEditModifiers* getModifiersAt(int32_t index) const;
    int32_t getCount() const { return static_cast<int32_t>(categories_.size()); }
    // Takes over the caller's reference. The first category added to the global pool calls the
    // hook, when one is installed.
    void addModifiers(GEditModifiers* category);
    // What the global pool does with its first category: the preference page registers itself
    // through it (enableEditModifierPreference). Null: nothing.
    static void setFirstCategoryHook(void (*hook)());
    // Drops every category (tests and the end of the process).
    void removeAll();

    // One sub-attribute set per category, named by it.
    bool store(FAttributes& attributes) override;
    // Reads the categories the pool has; others in the file are ignored.
    bool restore(FAttributes& attributes) override;

private:
    std::vector<GEditModifiers*> categories_; // one reference each
};

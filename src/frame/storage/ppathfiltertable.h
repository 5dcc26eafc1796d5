// PPathFilterTable: a path filter (a pattern over relative paths and the folder that replaces the
// base of a matching one), and the module-wide filter list that relative paths consult.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class CmArray;
class CmString;
class FPath;
class FRelativePath;

// A plain object. Entries handed to addFilter belong to the filter list, which destroys them when
// they are replaced or removed and at exit; the default entry (pattern "~/*") belongs to this module
// and is only listed while it has a target. Main thread only.
//
// Patterns are '/'-separated pieces: ".." matches a parent step, "*" anything that is not a parent
// step (and ends the test), a name the step of that name; a leading "~" means "inside the base" and
// a leading "/" a path without a common base, whose next step is the old root.
class PPathFilterTable : public CmObject {
    OX_CLASS(PPathFilterTable, CmObject)
public:
    static constexpr const char* kDefaultPattern = "~/*";

    PPathFilterTable() = default;
    // Holds a copy of the pattern and a reference to the target (null allowed).
    PPathFilterTable(const char* pattern, FPath* target);
    // The copy holds its own references to the same pattern and target.
    PPathFilterTable(const PPathFilterTable& other);
    PPathFilterTable& operator=(const PPathFilterTable&) = delete;
    ~PPathFilterTable() override;

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    // The pattern text; empty when there is none.
    const char* getPattern() const;
    FPath* getTarget() const { return target_.get(); }
    // Retains the new target and releases the old one.
    void setTarget(FPath* target);

    // By the module's sort mode: 1 active entries first, 2 by pattern, 3 by target; -1 against
    // anything but a filter.
    int32_t compare(const CmObject* other) const override;

    // True when this filter's pattern matches the steps of the relative path.
    bool matches(const FRelativePath& path) const;

    // Takes every listed entry with the same pattern off the list, then appends the entry; the list
    // owns it from then on.
    static void addFilter(PPathFilterTable* entry);
    // Takes every listed entry with the entry's pattern off the list.
    static void removeFilter(PPathFilterTable* entry);
    static void removeAllFilters();
    // With a folder: the default entry's target, and the default entry listed once. With null: the
    // default entry leaves the list (and lives on).
    static void setDefaultTarget(FPath* folder);
    // The filter list, in the order entries were added.
    static CmArray& getFilters();
    static PPathFilterTable* getDefaultEntry();

    // Start-up and shut-down of the module's default entry (run by its initialiser and terminator).
    static bool createDefaultEntry();
    static bool destroyDefaultEntry();

    // Decides compare; starts at 1.
    static int32_t sortMode;

private:
    bool active_ = true;
    FRef<CmString> pattern_;
    FRef<FPath> target_;
};

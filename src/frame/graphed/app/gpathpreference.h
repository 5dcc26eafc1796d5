// GPathPreference: a preference that edits a path object of the program (a folder, as a rule) with
// a path selector row; "Defaults" puts the path taken at construction back at once.
#pragma once

#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"

class FNPath;
class UPathSelectorView;

// Owned by the preference manager; main thread. Holds one reference to the program's path, which it
// changes in place, and its own copy of the default.
class GPathPreference : public GPreference {
    OX_ABSTRACT_CLASS(GPathPreference, GPreference)
public:
    // Null path: a preference that edits nothing (its operations do nothing).
    GPathPreference(const char* name, FNPath* path);
    GPathPreference(const GPathPreference&) = delete;
    GPathPreference& operator=(const GPathPreference&) = delete;
    ~GPathPreference() override;

    FNPath* getPath() const { return path_.get(); }
    FNPath* getDefaultPath() const { return default_.get(); }
    UPathSelectorView* getView() const { return view_; }

    bool isInline() const override { return true; }
    void restoreDefault() override;
    void apply() override;
    UView* createView(const URect& rect) override;
    void closeView() override { view_ = nullptr; }
    void setDefaultsKey(const char* section, const char* key) override;
    void saveDefaults() override;
    void loadDefaults() override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

private:
    FRef<FNPath> path_;
    FRef<FNPath> default_; // own copy
    UPathSelectorView* view_ = nullptr; // the dialog's row while shown, not retained
};

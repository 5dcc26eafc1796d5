// GPreferenceEditor: the modal preferences dialog: the pages in a list at the left, the selected
// page's rows or own view at the right, and "Apply", "Defaults", OK and Cancel.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/gui/core/umodaldialog.h"

class UFrame;
class UStringList;
class UTextDisplay;
class UView;

// Made, run and released by GPreferenceManager::showEditor; the manager outlives it. Page views are
// built once per dialog and kept (one reference each) until it is destroyed. Main thread.
class GPreferenceEditor : public UModalDialog {
    OX_ABSTRACT_CLASS(GPreferenceEditor, UModalDialog)
public:
    static constexpr int32_t kApply = 1000;
    static constexpr int32_t kDefaults = 1001;
    static constexpr int32_t kPageList = 2000;

    // index -1: the entry selected when the dialog was closed last.
    GPreferenceEditor(GPreferenceManager& manager, int32_t index);
    GPreferenceEditor(const GPreferenceEditor&) = delete;
    GPreferenceEditor& operator=(const GPreferenceEditor&) = delete;
    ~GPreferenceEditor() override;

    void update(CmObject* sender, int32_t code) override;
    // The rows of a page's inline preferences sorted by sort key, or an own-page preference's view.
    UView* createPageView(GPreferenceManager::Entry* entry, const URect& rect);
    void applyAll();

    // The entry shown and its place among the countable entries (-1: none).
    GPreferenceManager::Entry* getSelectedEntry() const;
    void selectIndex(int32_t index);
    UView* getPageView() const { return pageView_.get(); }
    const char* getTitleText() const;

private:
    void showSelection();

    GPreferenceManager& manager_;
    std::vector<GPreferenceManager::Entry*> entries_; // the list's rows
    UStringList* list_ = nullptr;                     // held by the dialog
    UTextDisplay* title_ = nullptr;
    UFrame* pageFrame_ = nullptr;
    FRef<UView> pageView_; // while shown
    std::map<GPreferenceManager::Entry*, UView*> pageViews_; // one reference each
    std::vector<GPreference*> shown_;
    std::string titleText_;
};

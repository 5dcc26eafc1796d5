// PTemplateList and POpenTemplatePanel: the project templates found in the "templates" folders of
// the program, the working and the user data folder, and the "New Project" dialog that lists them.
#pragma once

#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/umodaldialog.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/fnpath.h"

class UStringList;

// A child view of its dialog; main thread. Row 0 is "Empty"; row i shows templates_[i - 1]. The
// folders are read once, when the list is made.
class PTemplateList : public UView {
    OX_CLASS(PTemplateList, UView)
public:
    // An empty list without rows; nothing uses it but the class system.
    PTemplateList();
    explicit PTemplateList(const URect& rect);
    PTemplateList(const PTemplateList& other);
    PTemplateList& operator=(const PTemplateList&) = delete;

    // A copy of the selected template's path for the caller (who releases it); null for "Empty" or
    // no selection.
    FNPath* getSelectedTemplate() const;
    // The mouse over the list gives it the keys, so the arrows move through the rows at once.
    bool onMouseEnter(const UPoint& where) override;

    UStringList* getList() const { return list_; }
    int32_t countTemplates() const { return int32_t(templates_.size()); }

private:
    void scanFolder(FNPath& folder);

    UStringList* list_ = nullptr; // a child view
    std::vector<FRef<FNPath>> templates_;
};

// Made for one new-project request and released by the application after it has read the answers.
class POpenTemplatePanel : public UModalDialog {
    OX_CLASS(POpenTemplatePanel, UModalDialog)
public:
    POpenTemplatePanel();
    POpenTemplatePanel(const POpenTemplatePanel& other);
    POpenTemplatePanel& operator=(const POpenTemplatePanel&) = delete;

    void update(CmObject* sender, int32_t code) override;
    FNPath* getSelectedTemplate() const { return templateList_ ? templateList_->getSelectedTemplate() : nullptr; }
    PTemplateList* getTemplateList() const { return templateList_; }

    // True until "OK" is pressed: closing the window any other way is a cancel.
    bool cancelled = true;

private:
    PTemplateList* templateList_ = nullptr; // a child view
};

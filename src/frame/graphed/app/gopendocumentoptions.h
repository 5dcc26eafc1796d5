// GOpenDocumentOptions: the dialog offered at start-up: the recent documents, "Open Selection",
// "Open Other...", "New Project" and "Quit" or "Cancel". Its choice travels to the application as
// the posted message "StartupAction".
#pragma once

#include "frame/gui/core/umodaldialog.h"

class UStringList;

// Made, run and released by GApplication::showOpenOptions; at most one exists. Main thread.
class GOpenDocumentOptions : public UModalDialog {
    OX_ABSTRACT_CLASS(GOpenDocumentOptions, UModalDialog)
public:
    // Results (value tags) of the buttons.
    static constexpr int32_t kOpenSelection = 1;
    static constexpr int32_t kNewProject = 100;
    static constexpr int32_t kOpenOther = 101;
    static constexpr int32_t kQuit = -1;

    GOpenDocumentOptions();
    GOpenDocumentOptions(const GOpenDocumentOptions&) = delete;
    GOpenDocumentOptions& operator=(const GOpenDocumentOptions&) = delete;
    // Posts "StartupAction" type 2: the dialog has gone.
    ~GOpenDocumentOptions() override;

    static bool isOpen();
    UStringList* getList() const { return list_; }
    bool showsFullPaths() const { return fullPaths_; }

    void update(CmObject* sender, int32_t code) override;
    bool onKeyDown(const UKeyCode& key) override;

private:
    UStringList* list_ = nullptr; // held by the dialog's views
    bool fullPaths_ = false;
};

// The project browser window ("Browse Project - <project>"): PArrExplorer, the document window, and
// PArrExplorerController, its one edit unit, which builds the tree and folder views, answers the
// tool bars' values and keeps the browser's selection and the project window's in step.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/udocwindow.h"

class GFolderViewer;
class GTreeViewer;
class MRoot;
class PArrInformer;
class PTimeScale;
class TTimeDomainValue;
class UStringListValue;
class UValue;

// Reference counted; owned by the browser's edit controller. Holds one reference to the root and to
// each tool-bar value; the informer belongs to the views. Main thread.
class PArrExplorerController : public GEditUnitController {
    OX_ABSTRACT_CLASS(PArrExplorerController, GEditUnitController) // one per browser window: never copied
public:
    static constexpr int32_t kSyncTag = 1000;

    PArrExplorerController() = default;
    PArrExplorerController(MRoot* root, PTimeScale* timeScale);
    PArrExplorerController(const PArrExplorerController&) = delete;
    ~PArrExplorerController() override;

    using GEditUnitController::createView; // the skin's view hook stays reachable
    UView* createView(const URect& rect) override;
    bool getTitle(CmCString& out) override;
    bool removeView(GViewer* viewer) override;
    // The value a tool-bar control binds by name, made on first request.
    UValue* getValue(const char* name) override;
    // The time format of the time columns (the tool bar's "domain"), made on first request.
    TTimeDomainValue* getDisplayFormatValue();
    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    GTreeViewer* getTreeViewer() const;
    GFolderViewer* getFolderViewer() const;
    PArrInformer* getInformer() const { return informer_; }
    bool isSyncSelection() const { return syncSelection_; }
    // Builds the entries of every track and its direct children.
    void loadTrackEntries();
    // Selects in the browser what is selected in the project.
    void showProjectSelection();
    // Sends the objects of the selected entries to the project window as "Select Objects".
    void selectInProject(CmContainer& entries);
    // Where "Select Objects" goes: the project window (not owned); by default the browser's owner.
    void setProjectWindow(CmObject* window) { projectWindow_ = window; }

private:
    void listen(bool on);
    CmObject* projectWindow() const;

    FRef<MRoot> root_;
    PTimeScale* timeScale_ = nullptr; // the project window's
    PArrInformer* informer_ = nullptr; // held by the views
    bool syncSelection_ = false;
    bool listening_ = false;
    CmObject* projectWindow_ = nullptr;
    FRef<UValue> expandAllValue_, collapseAllValue_, addValue_, syncValue_;
    FRef<UStringListValue> insertValue_, filterValue_;
    FRef<TTimeDomainValue> displayFormatValue_;
};

// The browser's document window; its edit controller (the window's delegate) owns the unit.
class PArrExplorer : public UDocWindow {
    OX_CLASS(PArrExplorer, UDocWindow)
public:
    static constexpr int32_t kMinimumWidth = 415;

    PArrExplorer() = default;
    PArrExplorer(MRoot* root, PTimeScale* timeScale);
    PArrExplorer(const PArrExplorer& other) = default;

    PArrExplorerController* getExplorerController() const;
};

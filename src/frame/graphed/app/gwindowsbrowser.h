// The windows browser: every open window of the program as a tree (owned windows below their
// owner), brought to the front, minimised, restored or closed several at once; shown in a document
// window that keeps its size and place, or in a modal dialog when document windows live inside the
// frame.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/umodaldialog.h"

class GTreeView;
class UStringListValue;
class UWindow;

// The tree of the desktop's windows. Reference counted; held by the browser view. A dependent of
// the desktop while it lives: every change there rebuilds the tree, fully expanded, and drops the
// views' selection. Main thread.
class GWindowsInformer : public GTreeInformer {
    OX_CLASS_COMMON(GWindowsInformer, GTreeInformer)
public:
    GWindowsInformer();
    ~GWindowsInformer() override;

    const char* getText(CmObject* object) override;
    int32_t getIcon(CmObject* object, bool open, UBitmap*& icon) override;
    bool canHaveSubEntries(CmObject* object) override;
    bool getSubObjects(CmObject* object, CmContainer& out, int32_t& hints) override;
    // A double click brings the entry's window to the front and gives the focus back to the tree.
    bool onEntryClick(GTreeEntry* entry, const URect& cell, int32_t column, UView* view, int32_t kind) override;
    void update(CmObject* sender, int32_t code) override;

    // The windows of the selected entries, in tree order.
    std::vector<UWindow*> getSelectedWindows();
    // Every window of the tree, owned ones included.
    std::vector<UWindow*> getAllWindows();
    // The windows the desktop lists itself (no owner), as the tree's first level shows them.
    static std::vector<UWindow*> getTopWindows();

private:
    void rebuild();

    CmObject* desktop_ = nullptr; // followed, not retained
};

// The browser's content: the tree on the left, the buttons and the mode menu on the right. In the
// view tree of its window or dialog; holds one reference to its informer. Main thread.
class GWindowsBrowserView : public UView {
    OX_ABSTRACT_CLASS(GWindowsBrowserView, UView) // holds a tree and its informer: not copied
public:
    enum Mode : int32_t { kSelected = 0, kCascaded = 1, kAll = 2 };
    static constexpr int32_t kOkTag = 1;
    static constexpr int32_t kCancelTag = -1;
    static constexpr int32_t kMinimizeTag = 1000;
    static constexpr int32_t kRestoreTag = 1001;
    static constexpr int32_t kCloseTag = 1002;
    static constexpr int32_t kActivateTag = 1004;

    GWindowsBrowserView() = default;
    explicit GWindowsBrowserView(const URect& rect);
    ~GWindowsBrowserView() override;

    void update(CmObject* sender, int32_t code) override;
    // Runs one of the commands above as its button does.
    void runCommand(int32_t tag);

    GWindowsInformer* getInformer() const { return informer_.get(); }
    GTreeView* getTreeView() const { return treeView_; }
    UStringListValue* getModeValue() const { return modeValue_; }
    int32_t getMode() const;

private:
    FRef<GWindowsInformer> informer_;
    GTreeView* treeView_ = nullptr;        // a child
    UStringListValue* modeValue_ = nullptr; // held by the option menu
};

// The modeless browser, a document window; the desktop holds it while it is open. Its size and
// place are kept in the settings section "GWindowsBrowser". Main thread.
class GWindowsBrowserWindow : public UDocWindow {
    OX_ABSTRACT_CLASS(GWindowsBrowserWindow, UDocWindow)
public:
    static constexpr const char* kSection = "GWindowsBrowser";

    // Builds the whole window and shows it.
    GWindowsBrowserWindow();
    ~GWindowsBrowserWindow() override;

    void update(CmObject* sender, int32_t code) override;
    GWindowsBrowserView* getBrowserView() const { return view_; }

private:
    GWindowsBrowserView* view_ = nullptr; // a child
};

// The modal browser, run and released by the Window menu when document windows live inside the
// frame. Main thread.
class GWindowsBrowserDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(GWindowsBrowserDialog, UModalDialog)
public:
    GWindowsBrowserDialog();

    void update(CmObject* sender, int32_t code) override;
    GWindowsBrowserView* getBrowserView() const { return view_; }

private:
    GWindowsBrowserView* view_ = nullptr; // a child
};

// The containers of the tree viewers: GTreeViewBase (a scroll view with an optional column
// header), GTreeView, GFolderView, the folder title bar and the explorer layout.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uscrollview.h"

class GFolderViewer;
class GTreeInformer;
class GTreeViewer;
class GTreeViewerBase;
class UColumnList;
class USeparatorView;

// A scroll view whose client is one tree viewer. In the view tree; main thread.
class GTreeViewBase : public UScrollView {
    OX_CLASS(GTreeViewBase, UScrollView)
public:
    GTreeViewBase() = default;
    GTreeViewBase(const URect& rect, int32_t scrollFlags, int32_t insetHeight);

    GTreeViewerBase* getViewer() const;
    void setupHeader(bool withHeader);
    bool setColumns(UColumnList* list);
    void sizeChanged(const URect& oldSize) override;

private:
    int32_t insetHeight_ = 0;
};

class GTreeView : public GTreeViewBase {
    OX_CLASS(GTreeView, GTreeViewBase)
public:
    GTreeView() = default;
    GTreeView(const URect& rect, GTreeInformer* informer, uint32_t creationFlags, int32_t scrollFlags,
              int32_t insetHeight);
    GTreeViewer* getTreeViewer() const;
};

class GFolderView : public GTreeViewBase {
    OX_CLASS(GFolderView, GTreeViewBase)
public:
    GFolderView() = default;
    GFolderView(const URect& rect, GTreeView* treeView, int32_t scrollFlags, int32_t insetHeight);
    GFolderView(const URect& rect, GTreeViewer* treeViewer, int32_t scrollFlags, int32_t insetHeight);
    GFolderViewer* getFolderViewer() const;
};

// One line: "Viewing: " and the path of the folder that a folder viewer lists. Retains and
// observes the viewer; in the view tree; main thread.
class GFolderTitleView : public UView {
    OX_CLASS(GFolderTitleView, UView)
public:
    GFolderTitleView() = default;
    GFolderTitleView(const URect& rect, GFolderViewer* viewer);
    GFolderTitleView(const GFolderTitleView& other) : GFolderTitleView(other.getSize(), other.viewer_.get()) {}
    GFolderTitleView& operator=(const GFolderTitleView&) = delete;
    ~GFolderTitleView() override;

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    void updateClientRect() override;
    void updateTitle();

private:
    FRef<GFolderViewer> viewer_;
};

// The explorer layout: the folders on the left, the listed folder on the right (optionally under a
// title bar) and a draggable bar between. In the view tree; main thread.
class GExplorerView : public UView {
    OX_CLASS(GExplorerView, UView)
public:
    GExplorerView() = default;
    GExplorerView(const URect& rect, GTreeInformer* informer, const char* columnTitle, bool withTitle,
                  double treeWidth, int32_t insetHeight);

    GTreeView* getTreeView() const { return treeView_; }
    GFolderView* getFolderView() const { return folderView_; }
    GFolderTitleView* getTitleView() const { return titleView_; }
    USeparatorView* getSeparator() const { return separator_; }

private:
    GTreeView* treeView_ = nullptr;
    GFolderView* folderView_ = nullptr;
    GFolderTitleView* titleView_ = nullptr;
    USeparatorView* separator_ = nullptr;
};

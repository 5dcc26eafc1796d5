// The tree viewer containers: scroll views with column headers, the folder title bar and the
// explorer layout.
#include "frame/graphed/edit/gtreeview.h"

#include <cstdio>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/ucolumnview.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeViewBase, 0)
OX_REGISTER_CLASS(GTreeView, 0)
OX_REGISTER_CLASS(GFolderView, 0)
OX_REGISTER_CLASS(GFolderTitleView, 0)
OX_REGISTER_CLASS(GExplorerView, 0)

namespace {

UTranslatableString gViewing("Viewing: ");

constexpr int32_t kTitleHeight = 20;

} // namespace

// ---- GTreeViewBase ----

GTreeViewBase::GTreeViewBase(const URect& rect, int32_t scrollFlags, int32_t insetHeight)
    : UScrollView(rect, scrollFlags | kNoBackground, nullptr, insetHeight), insetHeight_(insetHeight)
{
}

GTreeViewerBase* GTreeViewBase::getViewer() const
{
    return fCast<GTreeViewerBase>(getClient());
}

void GTreeViewBase::setupHeader(bool withHeader)
{
    updateClientRect();
    GTreeViewerBase* viewer = getViewer();
    if (!withHeader || !viewer)
        return;
    UColumnList* list = viewer->getColumnList();
    if (!list) {
        list = new UColumnList(3);
        viewer->setColumnList(list);
        list->release();
    }
    setFixedChildren(true);
    auto* header = new UColumnView(URect(0, 0, getSize().getWidth(), insetHeight_), list, viewer);
    setHeaderView(header);
}

bool GTreeViewBase::setColumns(UColumnList* list)
{
    if (auto* header = fCast<UColumnView>(getHeaderView()))
        header->setColumnList(list);
    GTreeViewerBase* viewer = getViewer();
    return viewer && viewer->setColumnList(list);
}

void GTreeViewBase::sizeChanged(const URect& oldSize)
{
    UScrollView::sizeChanged(oldSize);
    if (GTreeViewerBase* viewer = getViewer(); viewer && isAttached())
        viewer->updateLayout();
}

// ---- GTreeView and GFolderView ----

GTreeView::GTreeView(const URect& rect, GTreeInformer* informer, uint32_t creationFlags, int32_t scrollFlags,
                     int32_t insetHeight)
    : GTreeViewBase(rect, (creationFlags & GTreeViewer::kWithHeader) ? scrollFlags | kTopInset : scrollFlags,
                    insetHeight)
{
    auto* viewer = new GTreeViewer(URect(0, 0, rect.getWidth(), rect.getHeight()), informer, creationFlags);
    setClient(viewer); // the scroll view takes the reference
    setupHeader((creationFlags & GTreeViewer::kWithHeader) != 0);
    if (creationFlags & 0x1000)
        setAttachment(static_cast<int32_t>(getAttachment() | 0x200));
}

GTreeViewer* GTreeView::getTreeViewer() const
{
    return fCast<GTreeViewer>(getClient());
}

GFolderView::GFolderView(const URect& rect, GTreeView* treeView, int32_t scrollFlags, int32_t insetHeight)
    : GFolderView(rect, treeView ? treeView->getTreeViewer() : nullptr, scrollFlags, insetHeight)
{
}

GFolderView::GFolderView(const URect& rect, GTreeViewer* treeViewer, int32_t scrollFlags, int32_t insetHeight)
    : GTreeViewBase(rect, scrollFlags, insetHeight)
{
    auto* viewer = new GFolderViewer(URect(0, 0, rect.getWidth(), rect.getHeight()), treeViewer);
    setClient(viewer); // the scroll view takes the reference
    setupHeader((scrollFlags & kTopInset) != 0);
}

GFolderViewer* GFolderView::getFolderViewer() const
{
    return fCast<GFolderViewer>(getClient());
}

// ---- GFolderTitleView ----

GFolderTitleView::GFolderTitleView(const URect& rect, GFolderViewer* viewer)
    : UView(rect, nullptr), viewer_(FRef<GFolderViewer>::retain(viewer))
{
    updateClientRect();
    if (viewer_) {
        viewer_->addDependent(this);
        updateTitle();
    }
}

GFolderTitleView::~GFolderTitleView()
{
    if (viewer_)
        viewer_->removeDependent(this);
}

void GFolderTitleView::updateClientRect()
{
    const URect& size = getSize();
    setClientRect(URect(size.left + 2, size.top + 2, size.right - 1, size.bottom - 2));
}

bool GFolderTitleView::drawFrame(const URect&)
{
    UScheme* scheme = getScheme();
    if (!scheme)
        return false;
    UDrawPort port(this);
    port.leaveFrame();
    URect frame(0, 0, getSize().getWidth(), getSize().getHeight());
    frame.inset(1);
    frame.right += 1;
    scheme->drawFrame(port, frame, 3, nullptr);
    return true;
}

bool GFolderTitleView::draw(const URect& update)
{
    UScheme* scheme = getScheme();
    if (scheme) {
        UDrawPort port(this);
        port.setBrush(scheme->getBrush(13));
        port.fillRect(update);
        URect bounds;
        getBounds(bounds);
        bounds.left += 5;
        UFont font = scheme->getFont(1);
        font.setColor(UColor(0));
        port.setFont(font);
        CmCString text(gViewing.getText());
        text.append(getName());
        port.drawText(text.getText(), bounds, 1, 0);
    }
    return UView::draw(update);
}

void GFolderTitleView::updateTitle()
{
    GTreeEntry* folder = viewer_ ? viewer_->getFolder() : nullptr;
    GTree* tree = viewer_ ? viewer_->getTree() : nullptr;
    CmCString path;
    if (folder && tree && !tree->getPath(folder, path, '\\'))
        return;
    setName(path.getText());
    URect bounds;
    getBounds(bounds);
    bounds.left = 5;
    invalidate(bounds);
}

void GFolderTitleView::update(CmObject* sender, int32_t code)
{
    if (sender && sender == viewer_.get()) {
        updateTitle();
        return;
    }
    UView::update(sender, code);
}

// ---- GExplorerView ----

GExplorerView::GExplorerView(const URect& rect, GTreeInformer* informer, const char* columnTitle, bool withTitle,
                             double treeWidth, int32_t insetHeight)
    : UView(rect, columnTitle)
{
    URect bounds;
    getBounds(bounds);
    const int32_t width = bounds.getWidth();
    const int32_t height = bounds.getHeight();
    const int32_t treeSide = treeWidth > 0 ? static_cast<int32_t>(treeWidth) : width / 2;
    const int32_t folderSide = treeWidth > 0 ? width - treeSide : width / 2;
    const bool withColumns = columnTitle && *columnTitle;

    treeView_ = new GTreeView(URect(0, 0, treeSide, height), informer,
                              GTreeViewer::kFoldersOnly | (withColumns ? GTreeViewer::kWithHeader : 0), 0x13,
                              insetHeight);
    if (withColumns) {
        auto* list = new UColumnList(3);
        list->addColumn(1, columnTitle, -1, 0);
        if (UColumn* column = list->getColumnAt(0)) {
            column->number = 50;
            column->width = -1;
        }
        treeView_->setColumns(list);
        list->release();
    }
    addView(treeView_);

    const int32_t top = withTitle ? kTitleHeight : 0;
    const int32_t scroll = (withTitle ? 0x13 : 0x11) | (withColumns ? UScrollView::kTopInset : 0);
    folderView_ = new GFolderView(URect(0, top, folderSide, height), treeView_, scroll, insetHeight);
    folderView_->setAttachment(0xf00);
    auto* side = new UView(URect(treeSide, 0, width, height), nullptr);
    side->addView(folderView_);
    if (withTitle) {
        titleView_ = new GFolderTitleView(URect(0, 0, folderSide, kTitleHeight), folderView_->getFolderViewer());
        titleView_->setAttachment(0x700);
        side->addView(titleView_);
        }
    side->setAttachment(0xf00);
    addView(side);
    separator_ = new USeparatorView(treeView_, side, 0);
    addView(separator_);
}

// The matrix view: construction with client and header, rows and their scale, the row selection
// and its announcements, the content size, and following the column list.
#include "frame/gui/controls/umatrixview.h"

#include <algorithm>

#include "collect/cmbitset.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/ucolumnview.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(UMatrixView, 0)

namespace {
constexpr int32_t kMatrixViewBarMetric = 6;
constexpr int32_t kRowHeightMetric = 7;
constexpr int32_t kAnnounce = 1;

UWindow* matrixViewWindowOf(UView* view)
{
    UView* window = view->getWindow();
    return fCast<UWindow>(window);
}
} // namespace

UMatrixView::UMatrixView() = default;

UMatrixView::UMatrixView(const URect& frame, int32_t flags, UMatrixDef* definition, UColumnList* columns,
                         int32_t insetHeight)
    : UScrollView(frame, flags, nullptr, insetHeight), columns_(FRef<UColumnList>::adopt(columns)),
      selection_(FRef<CmBitSet>::adopt(new CmBitSet))
{
    if (!columns_) {
        columns_ = FRef<UColumnList>::adopt(new UColumnList(3));
        columns_->addColumn(100, nullptr, -1, 0);
    }
    columns_->addDependent(this);
    updateClientRect();

    UScheme* scheme = getScheme();
    rowScale_ = FRef<UScale>::adopt(new UScale(1.0, 0.0, 1.0));
    if (scheme)
        rowScale_->setDefaultStep(scheme->getMetric(kRowHeightMetric));

    const int32_t width = std::max(getVisibleWidth(), columns_->getTotalWidth());
    auto* client = new UMatrixClient(URect(0, 0, width, 100), this);
    setClient(client);
    if (!(flags & (kCellCursor | kRowSelection)))
        client->setWantsFocus(false);
    if ((flags & kCellCursor) && definition && definition->canSelectCell(0, 0))
        client->currentColumn = client->currentRow = 0;
    if (flags & kTopInset) {
        setScrollFlag(kHeaderScrolls);
        setHeaderView(new UColumnView(URect(0, 0, getWidth(), insetHeight), columns_.get(), this));
    }
    resizeClient();
    setMatrixDef(definition);
}

UMatrixView::~UMatrixView()
{
    if (matrixDef_) {
        matrixDef_->setView(nullptr);
        delete matrixDef_;
    }
    rowScale_.reset();
    if (columns_)
        columns_->removeDependent(this);
    columns_.reset();
}

template <class Body>
void UMatrixView::deferred(Body body)
{
    UWindow* window = matrixViewWindowOf(this);
    const bool was = isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    body();
    if (window)
        window->setDeferDrawing(was);
}

UMatrixClient* UMatrixView::getMatrixClient() const
{
    UView* client = getClient();
    return fCast<UMatrixClient>(client);
}

void UMatrixView::setMatrixDef(UMatrixDef* definition)
{
    if (!definition || definition == matrixDef_)
        return;
    if (matrixDef_) {
        matrixDef_->setView(nullptr);
        delete matrixDef_;
    }
    matrixDef_ = definition;
    matrixDef_->setView(this);
}

void UMatrixView::setColumnList(UColumnList* columns)
{
    if (!columns)
        return;
    if (columns_)
        columns_->removeDependent(this);
    columns_ = FRef<UColumnList>::adopt(columns);
    columns_->addDependent(this);
    update(columns_.get(), kAnnounce);
    if (UView* header = getHeaderView(); header && header->isKindOf<UColumnView>())
        static_cast<UColumnView*>(header)->setColumnList(columns_.get());
}

void UMatrixView::setScale(UScale* scale)
{
    rowScale_ = FRef<UScale>::retain(scale);
}

void UMatrixView::setCellEditor(UView* editor)
{
    if (UMatrixClient* client = getMatrixClient())
        client->setCellEditor(editor);
}

UView* UMatrixView::getCellEditor() const
{
    UMatrixClient* client = getMatrixClient();
    return client ? client->getCellEditor() : nullptr;
}

int32_t UMatrixView::countColumns() const { return columns_ ? columns_->getCount() : 0; }

void UMatrixView::resizeClient()
{
    UView* client = getClient();
    if (!client)
        return;
    URect content;
    client->setSize(getContentRect(content), true);
    updateScrollRanges();
}

void UMatrixView::setRowCount(int32_t count)
{
    if (count < 0 || count == rowCount_)
        return;
    UMatrixClient* client = getMatrixClient();
    const int32_t flags = getScrollFlags();
    int32_t select = -1;
    if (count > 0 && (flags & kDefinitionSelects)) {
        bool found = false;
        if (client && client->currentRow == -1 && matrixDef_)
            for (int32_t r = 0; r < count && !found; ++r)
                if (matrixDef_->isRowSelected(r)) {
                    client->currentRow = r;
                    found = true;
                }
        if (!found && (flags & kKeepSelection) && rowCount_ == 0)
            select = 0;
    }
    if (count > 0 && !(flags & kDefinitionSelects) && (flags & kKeepSelection)) {
        if (rowCount_ == 0)
            select = 0;
        else if (count < rowCount_ && selection_->findFirstSet() >= count)
            select = count - 1;
    }
    rowCount_ = count;
    selection_->setSize(count);
    if (select >= 0) {
        if (client)
            client->currentRow = -1;
        selectRow(select);
    }
    resizeClient();
    if (UView* clip = getClipView())
        clip->invalidate();
    deferChanged(kAnnounce);
}

void UMatrixView::setRowHeight(int32_t pixels)
{
    if (!rowScale_)
        return;
    rowScale_->setDefaultStep(pixels);
    resizeClient();
    if (UView* client = getClient())
        client->invalidate();
}

int32_t UMatrixView::getRowHeight() const { return rowScale_ ? rowScale_->getDefaultStep() : 0; }

bool UMatrixView::isRowSelected(int32_t row) const
{
    if (row < 0)
        return false;
    if (getScrollFlags() & kDefinitionSelects)
        return matrixDef_ && matrixDef_->isRowSelected(row);
    return selection_->test(row);
}

void UMatrixView::selectRow(int32_t row)
{
    if (row < 0 || row >= rowCount_)
        return;
    if (getScrollFlags() & kSingleSelection)
        selectNone();
    if (getScrollFlags() & kDefinitionSelects) {
        if (matrixDef_)
            matrixDef_->selectRow(row);
        return;
    }
    UMatrixClient* client = getMatrixClient();
    if (client && selection_->findFirstSet() < 0)
        client->anchorRow = row;
    selection_->set(row);
    if (matrixDef_)
        matrixDef_->selectRow(row);
    if (client) {
        if (client->currentRow == -1)
            client->currentRow = row;
        client->redrawRow(row);
    }
    deferChanged(kAnnounce);
}

void UMatrixView::deselectRow(int32_t row)
{
    if (row < 0)
        return;
    if (getScrollFlags() & kDefinitionSelects) {
        if (matrixDef_)
            matrixDef_->deselectRow(row);
        return;
    }
    selection_->clear(row);
    UMatrixClient* client = getMatrixClient();
    if (client && client->currentRow == row)
        client->currentRow = -1;
    if (matrixDef_)
        matrixDef_->deselectRow(row);
    if (client)
        client->redrawRow(row);
    deferChanged(kAnnounce);
}

void UMatrixView::selectAll()
{
    deferred([this] {
        for (int32_t row = 0; row < rowCount_; ++row)
            if (!isRowSelected(row))
                selectRow(row);
    });
}

void UMatrixView::selectNone()
{
    deferred([this] {
        for (int32_t row = 0; row < rowCount_; ++row)
            if (isRowSelected(row))
                deselectRow(row);
        UMatrixClient* client = getMatrixClient();
        if (client && client->currentRow != -1) {
            const int32_t row = client->currentRow;
            client->currentRow = -1;
            client->redrawRow(row);
        }
    });
}

int32_t UMatrixView::getFirstSelectedRow() const
{
    if (getScrollFlags() & kDefinitionSelects) {
        for (int32_t row = 0; row < rowCount_; ++row)
            if (matrixDef_ && matrixDef_->isRowSelected(row))
                return row;
        return -1;
    }
    return selection_->findFirstSet();
}

int32_t UMatrixView::countSelected() const
{
    int32_t count = 0;
    for (int32_t row = 0; row < rowCount_; ++row)
        count += isRowSelected(row) ? 1 : 0;
    return count;
}

int32_t UMatrixView::getCurrentRow() const
{
    UMatrixClient* client = getMatrixClient();
    return client ? client->currentRow : -1;
}

void UMatrixView::setCurrentRow(int32_t row)
{
    if (UMatrixClient* client = getMatrixClient())
        client->currentRow = client->anchorRow = row;
}

int32_t UMatrixView::getCurrentColumn() const
{
    UMatrixClient* client = getMatrixClient();
    return client ? client->currentColumn : -1;
}

void UMatrixView::setCurrentColumn(int32_t column)
{
    if (UMatrixClient* client = getMatrixClient())
        client->currentColumn = column;
}

int32_t UMatrixView::getAnchorRow() const
{
    UMatrixClient* client = getMatrixClient();
    return client ? client->anchorRow : -1;
}

void UMatrixView::makeCellVisible(int32_t column, int32_t row)
{
    if (UMatrixClient* client = getMatrixClient())
        client->makeCellVisible(column, row);
}

void UMatrixView::invalidateRow(int32_t row)
{
    if (row >= 0 && row < rowCount_)
        if (UMatrixClient* client = getMatrixClient())
            client->redrawRow(row);
}

int32_t UMatrixView::getVisibleWidth()
{
    UScheme* scheme = getScheme();
    return getWidth() - ((getScrollFlags() & kVerticalBar) && scheme ? scheme->getMetric(kMatrixViewBarMetric) : 0);
}

URect& UMatrixView::getContentRect(URect& out)
{
    UView* client = getClient();
    out = client ? client->getSize() : URect();
    out.right = out.left + std::max(getVisibleWidth(), columns_ ? columns_->getTotalWidth() : 0);
    const int64_t rowsHeight = rowScale_ ? rowScale_->getPosition(rowCount_) : 0;
    int64_t available = getHeight() - (rowScale_ ? rowScale_->getDefaultStep() : 0);
    if (getHorizontalBar())
        available -= getHorizontalBar()->getSize().getHeight();
    if (UView* header = getHeaderView())
        available -= header->getSize().getHeight();
    const int64_t height = std::max(rowsHeight, available);
    out.bottom = static_cast<int32_t>(std::min<int64_t>(out.top + height, INT32_MAX));
    return out;
}

void UMatrixView::updateContentSize()
{
    resizeClient();
    invalidate();
}

bool UMatrixView::getCellRect(int32_t visibleColumn, int32_t row, URect& out)
{
    UMatrixClient* client = getMatrixClient();
    return client && client->getCellRect(visibleColumn, row, out);
}

bool UMatrixView::findCell(const UPoint& where, int32_t& column, int32_t& row)
{
    UMatrixClient* client = getMatrixClient();
    if (!client)
        return false;
    std::vector<UView*> chain;
    for (UView* view = client; view && view != this; view = view->getParent())
        chain.push_back(view);
    UPoint p(where);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->parentToLocal(p);
    URect cell;
    return client->isInsideClient(p) && client->findCell(p, column, row, cell);
}

void UMatrixView::update(CmObject* sender, int32_t code)
{
    if (sender && (sender == columns_.get() || sender == rowScale_.get())) {
        UView* client = getClient();
        if (!client)
            return;
        UWindow* window = matrixViewWindowOf(this);
        const bool was = window && window->isDrawingDeferred();
        if (window)
            window->setDeferDrawing(true);
        URect content;
        if (!getContentRect(content).isEqual(client->getSize())) {
            client->setSize(content, true);
            updateScrollRanges();
        }
        if (!(getScrollFlags() & kNoBackground)) {
            client->update(sender, code);
            if (window) {
                window->setDeferDrawing(was);
                if (!was)
                    window->paint(true);
            }
        } else {
            URect visible;
            if (getVisibleRect(visible)) {
                invalidate(visible);
                if (window) {
                    window->setDeferDrawing(was);
                    if (!was)
                        window->paint(true);
                }
            } else if (window) {
                window->setDeferDrawing(was);
            }
        }
        return;
    }
    UScrollView::update(sender, code);
    if (matrixDef_)
        matrixDef_->update(sender, code);
}

void UMatrixView::setName(const char* name)
{
    UView* header = getHeaderView();
    if (header && columns_ && columns_->getCount() == 1) {
        columns_->getColumnAt(0)->title = name ? name : "";
        header->invalidate();
    }
    UView::setName(name);
}

void UMatrixView::sizeChanged(const URect& oldClientRect)
{
    UScrollView::sizeChanged(oldClientRect);
    UView* client = getClient();
    if (!client)
        return;
    URect content;
    getContentRect(content);
    if (content.getWidth() != client->getSize().getWidth() || content.getHeight() != client->getSize().getHeight()) {
        client->setSize(content, true);
        updateScrollRanges();
        if (isAttached())
            if (UView* clip = getClipView())
                clip->redraw();
    }
}

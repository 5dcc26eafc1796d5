// The matrix client: drawing rows and cells, cell geometry, the mouse (row selection with Shift,
// Ctrl and drag tracking, the cell cursor, dialog answers), the in-place editor and drops.
#include "frame/base/fref.h"
#include "frame/gui/controls/umatrixclient.h"

#include <algorithm>

#include "collect/cmbitset.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UMatrixClient, 0)

namespace {

constexpr int32_t kCellFont = 9;
constexpr int32_t kMatrixClientBackgroundBrush = 24;
constexpr int32_t kTextColour = 25;
constexpr int32_t kSelectedBackground = 26;
constexpr int32_t kSelectedText = 27;
constexpr int32_t kFocusFrame = 20;
constexpr int32_t kGridColour = 9;   // standard grey
constexpr int32_t kLightColour = 1;  // standard white
constexpr int32_t kRedColour = 12;
constexpr int32_t kGreenColour = 15;
constexpr int32_t kMatrixClientShift = 1;
constexpr int32_t kMatrixClientCtrl = 4;
constexpr int32_t kRightButton = 4;
constexpr int32_t kAutoscrollPause = 100;

UWindow* matrixClientWindowOf(UView* view)
{
    UView* window = view ? view->getWindow() : nullptr;
    return fCast<UWindow>(window);
}

int32_t matrixClientModifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

} // namespace

UMatrixClient::UMatrixClient(const URect& frame, UMatrixView* matrixView) : UView(frame, nullptr), matrixView_(matrixView)
{
    setWantsFocus(true);
}

UMatrixClient::UMatrixClient(const UMatrixClient& other)
    : UView(other), currentColumn(other.currentColumn), currentRow(other.currentRow), anchorRow(other.anchorRow),
      matrixView_(other.matrixView_)
{
}

UMatrixClient::~UMatrixClient()
{
    if (editor_) {
        editor_->removeDependent(this);
        editor_ = nullptr;
    }
    keySelector_.reset();
    FMessenger::cancelMessages(this);
}

int32_t UMatrixClient::flags() const { return matrixView_ ? matrixView_->getScrollFlags() : 0; }
UMatrixDef* UMatrixClient::definition() const { return matrixView_ ? matrixView_->getMatrixDef() : nullptr; }

int32_t UMatrixClient::rowTop(int32_t row) const
{
    UScale* scale = matrixView_ ? matrixView_->getScale() : nullptr;
    return scale ? static_cast<int32_t>(std::clamp<int64_t>(scale->getPosition(row), INT32_MIN, INT32_MAX)) : 0;
}

void UMatrixClient::clampCurrentRow()
{
    if (matrixView_ && currentRow >= matrixView_->countRows())
        currentRow = matrixView_->countRows() - 1;
}

bool UMatrixClient::isCurrentCell(int32_t row, int32_t column) const
{
    return !editor_ && (flags() & UMatrixView::kCellCursor) && row == currentRow && column == currentColumn &&
           (hasFocus() || (flags() & UMatrixView::kFrameWithoutFocus));
}

void UMatrixClient::drawRowCells(UDrawPort& port, int32_t row, const URect& rowRect, const URect& update, bool separators)
{
    UColumnList* columns = matrixView_->getColumnList();
    UMatrixDef* def = definition();
    UScheme* scheme = getScheme();
    if (!columns || !def)
        return;
    URect rowClip;
    port.getClipRect(rowClip);
    const int32_t width = getWidth();
    const int32_t count = columns->getCount();
    int32_t x = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UColumn& column = *columns->getColumnAt(i);
        if (!column.isVisible())
            continue;
        const bool last = i == count - 1;
        const bool stretched = last && ((flags() & UMatrixView::kStretchLastColumn) || count == 1);
        URect cell(x, rowRect.top, stretched ? width : x + column.width - 1, rowRect.bottom);
        URect clip(cell);
        clip.intersect(rowClip);
        port.setClipRect(clip);
        if (cell.right >= update.left) {
            const bool current = isCurrentCell(row, column.number);
            def->drawCell(port, cell, column.number, row);
            if (current && scheme) {
                port.setClipRect(rowClip);
                URect frame(cell);
                if (!last)
                    frame.right += 1;
                const UColor& focus = scheme->getColor(kFocusFrame);
                UPen pen(hasFocus() ? (focus.getRGB() == scheme->getColor(kSelectedBackground).getRGB() ? UColor(kRedColour)
                                                                                                      : focus)
                                    : UColor(kGreenColour));
                port.setPen(pen);
                port.frameRect(frame);
            }
            if (separators && !stretched) {
                port.setClipRect(rowClip);
                port.setPen(UPen(kGridColour));
                port.moveTo(UPoint(x + column.width - 1, rowRect.top));
                port.lineTo(UPoint(x + column.width - 1, rowRect.bottom - 1));
            }
        }
        x += column.width;
        if (x > update.right)
            break;
    }
    port.setClipRect(rowClip);
}

bool UMatrixClient::draw(const URect& update)
{
    if (!matrixView_ || !definition())
        return UView::draw(update);
    UDrawPort port(this);
    clampCurrentRow();
    UScheme* scheme = getScheme();
    UMatrixDef* def = definition();
    const int32_t width = getWidth();
    const int32_t rows = matrixView_->countRows();
    const int32_t flag = flags();
    def->beginRows();
    UScale* scale = matrixView_->getScale();
    // Rows above the update area are passed over in one step but still counted for the definition.
    int32_t first = scale ? std::clamp(scale->getIndexAt(update.top), 0, rows) : 0;
    for (int32_t r = 0; r < first; ++r)
        def->nextRow();
    for (int32_t r = first; r < rows; ++r) {
        URect rowRect(0, rowTop(r), width, rowTop(r + 1));
        if (rowRect.bottom < update.top) {
            def->nextRow();
            continue;
        }
        if (rowRect.top > update.bottom)
            break;
        if (flag & UMatrixView::kHorizontalGrid) {
            port.setPen(UPen(kGridColour));
            if (flag & UMatrixView::kRaisedGrid) {
                port.moveTo(UPoint(0, rowRect.top));
                port.lineTo(UPoint(width, rowRect.top));
                port.setPen(UPen(kLightColour));
            }
            port.moveTo(UPoint(0, rowRect.bottom - 1));
            port.lineTo(UPoint(width, rowRect.bottom - 1));
            rowRect.bottom -= 1;
        }
        if (scheme) {
            UFont font = scheme->getFont(kCellFont);
            if (matrixView_->isRowSelected(r)) {
                port.setBrush(UBrush(scheme->getColor(kSelectedBackground)));
                port.fillRect(rowRect);
                font.setColor(scheme->getColor(kSelectedText));
            } else {
                font.setColor(scheme->getColor(kTextColour));
            }
            port.setFont(font);
        }
        drawRowCells(port, r, rowRect, update, false);
        def->nextRow();
    }
    def->endRows();
    if ((flag & UMatrixView::kVerticalGrid) && matrixView_->getColumnList()) {
        const int32_t bottom = std::min(rowTop(rows), update.bottom);
        if (update.top < bottom) {
            UColumnList* columns = matrixView_->getColumnList();
            if ((flag & UMatrixView::kRaisedGrid) && update.left <= 0) {
                port.setPen(UPen(kLightColour));
                port.moveTo(UPoint(0, update.top));
                port.lineTo(UPoint(0, bottom - 1));
            }
            int32_t x = 0;
            for (int32_t i = 0; i + 1 < columns->getCount(); ++i) {
                const UColumn& column = *columns->getColumnAt(i);
                if (!column.isVisible())
                    continue;
                x += column.width;
                if (x < update.left)
                    continue;
                port.setPen(UPen(kGridColour));
                port.moveTo(UPoint(x - 1, update.top));
                port.lineTo(UPoint(x - 1, bottom - 1));
                if (flag & UMatrixView::kRaisedGrid) {
                    port.setPen(UPen(kLightColour));
                    port.moveTo(UPoint(x, update.top));
                    port.lineTo(UPoint(x, bottom - 1));
                }
            }
        }
    }
    return UView::draw(update);
}

bool UMatrixClient::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    if (matrixView_ && !(flags() & (UScrollView::kHorizontalBar | UScrollView::kVerticalBar))) {
        UDrawPort port(this);
        port.setBrush(matrixView_->getBackgroundBrush());
        port.fillRect(rect);
    }
    draw(rect);
    return true;
}

void UMatrixClient::redrawRow(int32_t row)
{
    if (!isVisible() || !matrixView_)
        return;
    clampCurrentRow();
    URect rowRect(0, rowTop(row), getWidth(), rowTop(row + 1));
    if (isDrawingDeferred() || (editor_ && row == currentRow)) {
        invalidate(rowRect);
        return;
    }
    if (flags() & UScrollView::kNoBackground) {
        invalidate(rowRect);
        if (UWindow* window = matrixClientWindowOf(this))
            window->paint(true);
        return;
    }
    URect visible;
    if (!getVisibleRect(visible) || !visible.intersect(rowRect) || visible.isEmpty())
        return; // nothing of it shows
    UDrawPort port(this);
    URect erase(rowRect);
    if (flags() & UMatrixView::kHorizontalGrid)
        erase.bottom -= 1;
    port.setBrush(matrixView_->getBackgroundBrush());
    port.fillRect(erase);
    UScheme* scheme = getScheme();
    if (scheme) {
        UFont font = scheme->getFont(kCellFont);
        if (matrixView_->isRowSelected(row)) {
            port.setBrush(scheme->getBrush(kSelectedBackground));
            port.fillRect(erase);
            font.setColor(scheme->getColor(kSelectedText));
        } else {
            font.setColor(scheme->getColor(kTextColour));
        }
        port.setFont(font);
    }
    drawRowCells(port, row, erase, rowRect, (flags() & UMatrixView::kVerticalGrid) != 0);
    if (flags() & UMatrixView::kHorizontalGrid) {
        port.setPen(UPen(kGridColour));
        port.moveTo(UPoint(0, rowRect.bottom - 1));
        port.lineTo(UPoint(getWidth(), rowRect.bottom - 1));
    }
}

bool UMatrixClient::findCell(const UPoint& where, int32_t& column, int32_t& row, URect& cell)
{
    column = row = -1;
    if (!matrixView_ || matrixView_->countRows() == 0 || !matrixView_->getColumnList())
        return false;
    UScale* scale = matrixView_->getScale();
    row = scale ? scale->getIndexAt(where.y) : -1;
    if (row < 0 || row >= matrixView_->countRows()) {
        row = -1;
        return false;
    }
    UColumnList* columns = matrixView_->getColumnList();
    const int32_t width = getWidth();
    const int32_t count = columns->getCount();
    int32_t x = 0;
    const UColumn* hit = nullptr;
    int32_t left = 0, right = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UColumn& c = *columns->getColumnAt(i);
        if (!c.isVisible())
            continue;
        const bool stretched = i == count - 1 && ((flags() & UMatrixView::kStretchLastColumn) || count == 1);
        const int32_t edge = stretched ? width : x + c.width;
        if (edge > where.x) {
            hit = &c;
            left = x;
            right = edge;
            break;
        }
        x += c.width;
        if (edge > width)
            break;
    }
    if (!hit) {
        column = row = 0;
        cell = URect();
        return false;
    }
    right = std::min(right, matrixView_->getVisibleWidth() - getSize().left);
    cell = URect(left, rowTop(row), right, rowTop(row + 1));
    column = hit->number;
    return true;
}

bool UMatrixClient::getCellRect(int32_t visibleColumn, int32_t row, URect& out)
{
    out = URect();
    if (!matrixView_ || !matrixView_->getColumnList())
        return false;
    UColumnList* columns = matrixView_->getColumnList();
    const int32_t count = columns->getCount();
    int32_t x = 0, index = 0, left = 0, right = 0;
    for (int32_t i = 0; i < count; ++i) {
        const UColumn& c = *columns->getColumnAt(i);
        if (!c.isVisible())
            continue;
        const bool stretched = i == count - 1 && ((flags() & UMatrixView::kStretchLastColumn) || count == 1);
        left = x;
        right = stretched ? getWidth() : x + c.width;
        if (index == visibleColumn || stretched)
            break;
        x += c.width;
        left = right = x; // past the last column both end at its right edge
        ++index;
    }
    right = std::min(right, matrixView_->getVisibleWidth() - getSize().left);
    if (left > right)
        return false;
    out = URect(left, rowTop(row), right, rowTop(row + 1));
    return true;
}

void UMatrixClient::makeCellVisible(int32_t column, int32_t row)
{
    URect r(0, rowTop(row), 0, rowTop(row + 1));
    UColumnList* columns = matrixView_ ? matrixView_->getColumnList() : nullptr;
    int32_t left = 0, right = 0;
    if (columns && column >= 0 && columns->getColumnBoundsAt(column, left, right)) {
        r.left = left;
        r.right = right;
    }
    // A row below the visible part scrolls in until it ends at the bottom edge (makeRectVisible
    // aligns the lower edge), so that stepping down moves the list by one row, not a page.
    makeRectVisible(r);
}

void UMatrixClient::setCellEditor(UView* editor)
{
    if (editor_) {
        UView* old = editor_;
        editor_ = nullptr;
        editing_ = false;
        old->removeDependent(this);
        if (removeView(old))
            old->release();
        if (UController* controller = UController::get())
            controller->flushPaintAndTimers();
    }
    editor_ = editor;
    if (editor_) {
        editing_ = true;
        editor_->addDependent(this);
        addView(editor_);
        if (UController* controller = UController::get())
            controller->setFocusView(editor_);
    }
}

void UMatrixClient::update(CmObject* sender, int32_t)
{
    if (sender && sender->isClass<UColumnList>() && isAttached()) {
        setCellEditor(nullptr);
        if (UView* parent = getParent())
            parent->redraw();
    } else if (sender && sender == editor_) {
        FMessenger::postMessage(this, new FMessage("ResetEditControl"));
    }
}

int32_t UMatrixClient::handleMessage(FMessage& message)
{
    if (message.isName("ResetEditControl")) {
        setCellEditor(nullptr);
        return 1;
    }
    if (message.isName("RequestFocus")) {
        if (UController* controller = UController::get())
            controller->setFocusView(this);
        return 1;
    }
    return 0;
}

void UMatrixClient::reportDialogResult(int32_t tag)
{
    UView* window = getWindow();
    if (!window)
        return;
    FRef<UIntValue> result = FRef<UIntValue>::adopt(new UIntValue(0, 1));
    result->setTag(tag);
    result->setValue(1);
    window->update(result.get(), 1);
}

bool UMatrixClient::onMouseMove(const UPoint& where)
{
    if (UView::onMouseMove(where) || !matrixView_ || !matrixView_->isEnabled())
        return true;
    int32_t column = -1, row = -1;
    URect cell;
    if (findCell(where, column, row, cell) && definition())
        return definition()->onMouseOver(column, row);
    return false;
}

bool UMatrixClient::onMouseDown(const UPoint& where)
{
    if (UView::onMouseDown(where) || !matrixView_)
        return true;
    if (!matrixView_->isEnabled())
        return true;
    UMatrixDef* def = definition();
    int32_t column = -1, row = -1;
    URect cell;
    if (!findCell(where, column, row, cell)) {
        if (def && def->editCell(cell, column, -1, false))
            return true;
        if ((flags() & UMatrixView::kClickKeepsSelection) && !(flags() & UMatrixView::kKeepSelection))
            matrixView_->selectNone();
        return false;
    }
    if (editor_)
        setCellEditor(nullptr);
    UController* controller = UController::get();
    const int32_t selectColumn = matrixView_->getSelectColumn();
    if ((flags() & UMatrixView::kRowSelection) && (selectColumn < 0 || selectColumn == column)) {
        const int32_t modifiers = matrixClientModifiersNow() & (kMatrixClientShift | kMatrixClientCtrl);
        const bool rightClick = controller && controller->getClickButton() == kRightButton;
        const bool keep = matrixView_->isRowSelected(row) && ((flags() & UMatrixView::kClickKeepsSelection) || rightClick);
        const int32_t startRow = row;
        if ((flags() & UMatrixView::kNoDragSelection) && modifiers == 0) {
            if (!keep) {
                matrixView_->selectNone();
                matrixView_->selectRow(row);
            }
        } else if (modifiers & kMatrixClientCtrl) {
            if (matrixView_->isRowSelected(row)) {
                matrixView_->deselectRow(row);
            } else {
                if (flags() & UMatrixView::kSingleSelection)
                    matrixView_->selectNone();
                matrixView_->selectRow(row);
            }
        } else {
            trackSelection(row, cell, modifiers, keep);
            row = currentRow;
        }
        if (row != startRow || modifiers != 0)
            return true; // a range or a toggle: no edit, no double click
    } else if (flags() & UMatrixView::kCellCursor) {
        if (column != currentColumn || row != currentRow) {
            if (def && !def->canSelectCell(column, row))
                return true;
            const int32_t old = currentRow;
            currentColumn = column;
            currentRow = row;
            if (old >= 0)
                redrawRow(old);
            if (row != old)
                redrawRow(row);
        }
    }
    if ((flags() & UMatrixView::kDialogList) && getWindow() && controller && controller->detectDoubleClick()) {
        reportDialogResult(1);
        return true;
    }
    currentColumn = column;
    currentRow = row;
    return def ? def->editCell(cell, column, row, false) : false;
}

void UMatrixClient::trackSelection(int32_t row, URect cell, int32_t modifiers, bool keep)
{
    UController* controller = UController::get();
    UWindow* window = matrixClientWindowOf(this);
    matrixView_->setTracking(true);
    int32_t previous = -1;
    CmBitSet before;
    int32_t r = row;
    const int32_t rows = matrixView_->countRows();
    for (;;) {
        const bool wasDeferred = window && window->isDrawingDeferred();
        if (window)
            window->setDeferDrawing(true);
        int32_t scrolledAt = -1;
        if (r != previous) {
            if (previous != -1) {
                const UPoint edge = previous < r ? UPoint(cell.right, cell.bottom + 2) : UPoint(cell.left, cell.top);
                if (makePointVisible(edge))
                    scrolledAt = UController::getTicks();
            }
            if (flags() & UMatrixView::kSingleSelection) {
                if (!matrixView_->isRowSelected(r)) {
                    if (previous == -1)
                        matrixView_->selectNone();
                    else
                        matrixView_->deselectRow(previous);
                    matrixView_->selectRow(r);
                }
            } else if (previous == -1) {
                const int32_t anchor = anchorRow;
                if ((modifiers & kMatrixClientShift) && anchor >= 0) {
                    before.setSize(rows);
                    const int32_t low = std::min(anchor, r), high = std::max(anchor, r);
                    for (int32_t i = 0; i < rows; ++i) {
                        const bool selected = matrixView_->isRowSelected(i);
                        if (i >= low && i <= high) {
                            if (selected)
                                before.set(i);
                            else
                                matrixView_->selectRow(i);
                        } else if (selected) {
                            matrixView_->deselectRow(i);
                        }
                    }
                } else if (!keep) {
                    matrixView_->selectNone();
                    matrixView_->selectRow(r);
                }
            } else {
                const int32_t a = anchorRow;
                for (int32_t i = std::min(previous, r); i <= std::max(previous, r); ++i) {
                    const bool leaves = (i < a && previous < r && i < r) || (i > a && previous >= r && i > r);
                    const bool enters = (i < a && previous >= r && i < previous) || (i > a && previous < r && i > previous);
                    if (leaves) {
                        if (matrixView_->isRowSelected(i) && (before.getSize() == 0 || !before.test(i)))
                            matrixView_->deselectRow(i);
                    } else if (enters && !matrixView_->isRowSelected(i)) {
                        matrixView_->selectRow(i);
                    }
                }
            }
        }
        if (window)
            window->setDeferDrawing(wasDeferred);
        if (scrolledAt >= 0) {
            const int32_t passed = UController::getTicks() - scrolledAt;
            if (passed < kAutoscrollPause)
                UController::sleep(kAutoscrollPause - passed);
        }
        previous = r;
        UPoint p;
        getMousePosition(p);
        int32_t column = -1, hitRow = -1;
        URect hitCell;
        if (findCell(p, column, hitRow, hitCell)) {
            r = hitRow;
            cell = hitCell;
        } else {
            r = previous;
        }
        if (getMouseButtons() == 0 || !controller)
            break;
        controller->flushPaintAndTimers();
        if (UController::isQuitting())
            break;
    }
    currentRow = previous;
    matrixView_->setTracking(false);
}

void UMatrixClient::onFocusGained()
{
    if (editor_)
        setCellEditor(nullptr);
}

bool UMatrixClient::onKeyUp(const UKeyCode& key) { return matrixView_ ? matrixView_->onKeyUp(key) : false; }

bool UMatrixClient::onDragEnter(UDragPack* pack, const UPoint& where)
{
    if (!(flags() & UMatrixView::kAcceptsDrops) || !definition())
        return false;
    int32_t column = -1, row = -1;
    URect cell;
    if (!findCell(where, column, row, cell))
        column = row = -1;
    dropAccepted_ = definition()->canAcceptDrop(pack, column, row);
    return dropAccepted_;
}

bool UMatrixClient::onDragLeave(UDragPack*, const UPoint&)
{
    return (flags() & UMatrixView::kAcceptsDrops) ? dropAccepted_ : false;
}

bool UMatrixClient::onDragOver(const UPoint&, UDragPack*)
{
    return (flags() & UMatrixView::kAcceptsDrops) ? dropAccepted_ : false;
}

bool UMatrixClient::onDrop(const UPoint& where, UDragPack* pack)
{
    if (!(flags() & UMatrixView::kAcceptsDrops) || !definition())
        return false;
    int32_t column = -1, row = -1;
    URect cell;
    if (!findCell(where, column, row, cell))
        column = row = -1;
    definition()->drop(pack, column, row);
    return true; // the data were taken (a copy), whatever the definition made of them
}

bool UMatrixClient::moved()
{
    if (editor_)
        setCellEditor(nullptr);
    return UView::moved();
}

void UMatrixClient::attached(UView* parent)
{
    UView::attached(parent);
    if (matrixView_)
        if (UScheme* scheme = getScheme())
            matrixView_->setBackgroundBrush(scheme->getBrush(kMatrixClientBackgroundBrush));
    if (UMatrixDef* def = definition())
        def->initialize();
    if (UWindow* window = matrixClientWindowOf(this); window && !window->checkFocusView() && wantsFocus())
        window->setFocusView(this);
}

// Keyboard navigation of the matrix client: Return, Enter and Esc, row selection with Shift ranges,
// the cell cursor, and moving the in-place editor from cell to cell.
#include <algorithm>

#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixclient.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uscale.h"

namespace {

constexpr uint8_t kReturn = 4;
constexpr uint8_t kEscape = 6;
constexpr uint8_t kEnd = 9;
constexpr uint8_t kHome = 10;
constexpr uint8_t kUp = 12;
constexpr uint8_t kDown = 14;
constexpr uint8_t kEnter = 19;
constexpr int32_t kMatrixClientKeysShift = 1;

bool isNavigationKey(uint8_t code, bool editing)
{
    switch (code) {
    case UKeyCode::kTab:
    case kUp:
    case kDown:
    case UKeyCode::kPageUp:
    case UKeyCode::kPageDown:
    case kHome:
    case kEnd:
        return true;
    case UKeyCode::kLeft:
    case UKeyCode::kRight:
        return !editing;
    default:
        return false;
    }
}

} // namespace

int32_t UMatrixClient::getCurrentIndex()
{
    if (!matrixView_)
        return -1;
    const int32_t selected = matrixView_->getFirstSelectedRow();
    return selected >= 0 ? selected : -1;
}

void UMatrixClient::selectIndex(int32_t index)
{
    if (!matrixView_ || index < 0 || index >= matrixView_->countRows())
        return;
    currentRow = index;
    matrixView_->selectNone();
    matrixView_->selectRow(index);
    matrixView_->makeCellVisible(0, index);
}

const char* UMatrixClient::getItemText(int32_t index)
{
    if (!matrixView_ || index < 0 || index >= matrixView_->countRows())
        return nullptr;
    UMatrixDef* def = matrixView_->getMatrixDef();
    const char* text = def ? def->getRowText(index) : nullptr;
    return text ? text : ""; // a row without text matches nothing but does not end the search
}

int32_t UMatrixClient::pageUpRow()
{
    URect visible;
    getVisibleRect(visible);
    UScale* scale = matrixView_->getScale();
    const int32_t top = scale ? scale->getIndexAt(visible.top) : 0;
    const int32_t page = visible.getHeight() / std::max(1, matrixView_->getRowHeight());
    return std::max(0, top - page + 1);
}

int32_t UMatrixClient::pageDownRow()
{
    URect visible;
    getVisibleRect(visible);
    UScale* scale = matrixView_->getScale();
    const int32_t top = scale ? scale->getIndexAt(visible.top) : 0;
    const int32_t page = visible.getHeight() / std::max(1, matrixView_->getRowHeight());
    return std::min(matrixView_->countRows() - 1, top + page);
}

bool UMatrixClient::onKeyDown(const UKeyCode& key)
{
    if (!matrixView_)
        return false;
    UMatrixDef* def = matrixView_->getMatrixDef();
    if ((matrixView_->getScrollFlags() & UMatrixView::kTypeAhead) && !getCellEditor()) {
        if (!keySelector_)
            keySelector_ = FRef<UKeySelector>::adopt(new UKeySelector(this));
        if (keySelector_->handleKey(key))
            return true;
    }
    if (def && def->handleKey(key))
        return true;
    const int32_t mode = matrixView_->getScrollFlags();
    const int32_t rows = matrixView_->countRows();
    UColumnList* columns = matrixView_->getColumnList();
    const int32_t columnCount = columns ? columns->getCount() : 0;
    if (key.code == kReturn || key.code == kEnter) {
        if (mode & UMatrixView::kDialogList) {
            reportDialogResult(1);
            return true;
        }
        if ((mode & UMatrixView::kCellCursor) && currentRow >= 0 && currentRow < rows && currentColumn >= 0 &&
            currentColumn < columnCount && def) {
            URect cell;
            getCellRect(columns->getVisibleIndexOf(currentColumn), currentRow, cell);
            return def->editCell(cell, currentColumn, currentRow, true);
        }
        return false;
    }
    if (key.code == kEscape && (mode & UMatrixView::kDialogList)) {
        reportDialogResult(-1);
        return true;
    }
    if (isNavigationKey(key.code, getCellEditor() != nullptr)) {
        if (rows == 0)
            return true;
        UController* controller = UController::get();
        const int32_t modifiers = controller ? controller->getModifiers() : 0;
        if (getCellEditor())
            return keyMoveEditor(key, modifiers);
        if (mode & UMatrixView::kRowSelection) {
            if (keySelectRows(key, modifiers))
                return true;
        } else if (mode & UMatrixView::kCellCursor) {
            return keyMoveCell(key);
        }
    }
    return matrixView_->onKeyDown(key);
}

bool UMatrixClient::keySelectRows(const UKeyCode& key, int32_t modifiers)
{
    const int32_t rows = matrixView_->countRows();
    int32_t target = -1;
    auto firstSelected = [&] {
        for (int32_t i = 0; i < rows; ++i)
            if (matrixView_->isRowSelected(i))
                return i;
        return -1;
    };
    auto lastSelected = [&] {
        for (int32_t i = rows - 1; i >= 0; --i)
            if (matrixView_->isRowSelected(i))
                return i;
        return -1;
    };
    switch (key.code) {
    case kEnd:
        if (!matrixView_->isRowSelected(rows - 1))
            target = rows - 1;
        break;
    case kHome:
        if (!matrixView_->isRowSelected(0))
            target = 0;
        break;
    case kUp:
    case kDown: {
        const int32_t f = firstSelected();
        const int32_t l = lastSelected();
        const bool down = key.code == kDown;
        if (f < 0)
            target = 0;
        else if (anchorRow == f)
            target = down ? (l < rows - 1 ? l + 1 : -1) : (l > 0 ? l - 1 : -1);
        else
            target = down ? (f < rows - 1 ? f + 1 : -1) : (f > 0 ? f - 1 : -1);
        break;
    }
    case UKeyCode::kPageUp:
        target = pageUpRow();
        break;
    case UKeyCode::kPageDown:
        target = pageDownRow();
        break;
    default:
        return false; // Tab and the side arrows go to the matrix view
    }
    currentRow = target;
    if (target < 0)
        return true;
    const bool shift = (modifiers & kMatrixClientKeysShift) != 0;
    if ((matrixView_->getScrollFlags() & UMatrixView::kSingleSelection) || !shift)
        matrixView_->selectNone();
    matrixView_->makeCellVisible(-1, target);
    if (!shift || anchorRow < 0) {
        matrixView_->selectRow(target);
    } else {
        const int32_t a = anchorRow;
        for (int32_t i = 0; i < rows; ++i) {
            bool wanted;
            if (i < a)
                wanted = i >= target;
            else if (i > a)
                wanted = i <= target;
            else
                wanted = true;
            if (wanted != matrixView_->isRowSelected(i)) {
                if (wanted)
                    matrixView_->selectRow(i);
                else
                    matrixView_->deselectRow(i);
            }
        }
    }
    currentRow = target;
    return true;
}

bool UMatrixClient::keyMoveCell(const UKeyCode& key)
{
    UColumnList* columns = matrixView_->getColumnList();
    UMatrixDef* def = matrixView_->getMatrixDef();
    const int32_t rows = matrixView_->countRows();
    const int32_t k = columns ? columns->getCount() : 0;
    if (k == 0)
        return true;
    const int32_t startRow = currentRow;
    const int32_t startCol = columns->getVisibleIndexOf(currentColumn);
    int32_t col = startCol;
    int32_t row = startRow;
    int32_t pc = -1, pr = -1;
    for (;;) {
        switch (key.code) {
        case kEnd: row = rows - 1; break;
        case kHome: row = 0; break;
        case UKeyCode::kLeft:
            if (--col < 0) {
                if (row >= 1) {
                    col = k - 1;
                    --row;
                } else {
                    col = 0;
                }
            }
            break;
        case UKeyCode::kRight:
            if (++col >= k) {
                if (row < rows - 1) {
                    col = 0;
                    ++row;
                } else {
                    col = k - 1;
                }
            }
            break;
        case kUp: --row; break;
        case kDown: ++row; break;
        case UKeyCode::kPageUp: row = pageUpRow(); break;
        case UKeyCode::kPageDown: row = pageDownRow(); break;
        default: return false;
        }
        col = std::clamp(col, 0, k - 1);
        row = std::clamp(row, 0, rows - 1);
        if (col == pc && row == pr) {
            currentColumn = columns->getVisibleColumnNumber(col);
            currentRow = startRow;
            return true;
        }
        if (col == startCol && row == startRow)
            return true;
        pc = col;
        pr = row;
        currentColumn = columns->getVisibleColumnNumber(col);
        currentRow = row;
        if (!def || def->canSelectCell(currentColumn, currentRow))
            break;
    }
    makeCellVisible(col, row);
    if (startRow >= 0)
        redrawRow(startRow);
    if (row != startRow)
        redrawRow(row);
    return true;
}

bool UMatrixClient::keyMoveEditor(const UKeyCode& key, int32_t modifiers)
{
    UColumnList* columns = matrixView_->getColumnList();
    UMatrixDef* def = matrixView_->getMatrixDef();
    const int32_t rows = matrixView_->countRows();
    const int32_t k = columns ? columns->getCount() : 0;
    setCellEditor(nullptr);
    if (UController* controller = UController::get())
        controller->setFocusView(this);
    const int32_t startRow = currentRow;
    const int32_t startCol = columns ? columns->getVisibleIndexOf(currentColumn) : -1;
    int32_t col = startCol;
    int32_t row = startRow;
    int32_t pc = -1, pr = -1;
    const bool back = (modifiers & kMatrixClientKeysShift) != 0;
    // Each attempt moves one cell on; cells whose definition declines to edit are passed over.
    for (int32_t guard = 0; guard <= rows * std::max(k, 1) + 1; ++guard) {
        switch (key.code) {
        case kUp: if (row > 0) --row; break;
        case kDown: if (row < rows - 1) ++row; break;
        case UKeyCode::kPageUp: if (row > 0) row = pageUpRow(); break;
        case UKeyCode::kPageDown: if (row < rows - 1) row = pageDownRow(); break;
        default:
            if (!back) {
                if (col < k - 1)
                    ++col;
                else if (row < rows - 1) {
                    col = 0;
                    ++row;
                }
            } else {
                if (col >= 1)
                    --col;
                else if (row > 0) {
                    col = k - 1;
                    --row;
                }
            }
        }
        if (col == pc && row == pr) {
            currentColumn = columns ? columns->getVisibleColumnNumber(col) : -1;
            currentRow = startRow;
            return true;
        }
        if (col == startCol && row == currentRow)
            return true;
        pc = col;
        pr = row;
        currentColumn = columns ? columns->getVisibleColumnNumber(col) : -1;
        if (row != currentRow) {
            if (matrixView_->getScrollFlags() & UMatrixView::kRowSelection) {
                matrixView_->deselectRow(currentRow);
                matrixView_->selectRow(row);
            } else {
                const int32_t old = currentRow;
                currentRow = row;
                if (old >= 0)
                    redrawRow(old);
                redrawRow(row);
            }
        }
        currentRow = row;
        makeCellVisible(col, row);
        URect cell;
        getCellRect(col, row, cell);
        if (def && def->editCell(cell, currentColumn, currentRow, true))
            return true;
    }
    return true;
}

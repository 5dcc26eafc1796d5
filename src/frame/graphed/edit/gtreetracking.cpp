// The tree viewers' selection tracking: a press that toggles with Ctrl, and otherwise a loop that
// follows the held mouse, extending the selection from an anchor row, with an optional rubber band.
#include <algorithm>
#include <memory>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/edit/gtreeinformer.h"
#include "frame/graphed/edit/gtreeselection.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/skinned/uiconview.h"
#include "frame/trees/gtree.h"

namespace {

// The band grows from the press towards the pointer, turning over when it passes the press.
constexpr int16_t kBandMode = URubberBand::kFlip | URubberBand::kBottom | URubberBand::kRight;

bool between(int32_t row, int32_t a, int32_t b) { return row >= std::min(a, b) && row <= std::max(a, b); }

} // namespace

bool GTreeViewerBase::trackClick(const UPoint& where)
{
    GTreeRowInfo clicked;
    clicked.row = yToRow(where.y);
    URect rect;
    if (clicked.row < 0 || !getRowRectOf(clicked, rect))
        return true;
    if (columnList_)
        editColumn_ = columnList_->getColumnNumberAt(where.x);
    UNestedLoop& loop = UNestedLoop::get();
    const int32_t modifiers = loop.getModifiers();
    GTreeSelection* selection = getTreeSelection();
    if (modifiers & (UKeyCode::kCtrl | UKeyCode::kMeta)) {
        if (selection && selection->containsEntry(clicked.entry)) {
            deselectRow(clicked, rect);
        } else {
            selectRow(clicked, rect, !(treeFlags_ & kMultiple));
            if (getViewerFlags() & kAnnounceSelection)
                sendEntrySelected(clicked.entry);
        }
        return true;
    }
    if (!selection)
        return true;

    // The rows as they stand for the whole gesture: entry and depth of each.
    std::vector<GTreeRowInfo> rows;
    {
        std::unique_ptr<GTreeIterator> it(newRowIterator());
        for (int32_t row = 0; it && !it->isDone(); ++row) {
            GTreeRowInfo info;
            info.row = row;
            info.depth = it->getDepth();
            info.entry = it->next();
            rows.push_back(info);
        }
    }
    const auto rowCount = static_cast<int32_t>(rows.size());
    const bool multiple = (treeFlags_ & kMultiple) != 0;
    const bool spanParents = informer_ && (informer_->getOptions() & GTreeInformer::kSpanParents);
    auto qualifies = [&](int32_t row) { return spanParents || rows[row].depth == clicked.depth; };
    auto rowRect = [&](GTreeRowInfo& info) {
        URect r;
        getRowRect(info, r);
        return r;
    };
    auto add = [&](int32_t row) {
        GTreeRowInfo info = rows[row];
        if (selection->add(info.entry))
            redrawRow(info, true, true);
    };
    auto remove = [&](int32_t row) {
        GTreeRowInfo info = rows[row];
        deselectRow(info, rowRect(info));
    };
    int32_t anchor = clicked.row;
    std::vector<bool> keep; // rows in the first span that were selected already: they stay selected

    FRef<URubberBand> band;
    if (treeFlags_ & kRubberBand) {
        band = FRef<URubberBand>::adopt(new URubberBand(this, URect(where.x, where.y, where.x, where.y), where, kBandMode));
        band->show();
    }
    GTreeRowInfo current = clicked;
    int32_t lastRow = -1;
    int32_t lastColumn = editColumn_;
    for (;;) {
        if (current.row != lastRow) {
            if (band)
                band->hide();
            if (!multiple) {
                selectRow(current, rowRect(current), true);
            } else if (lastRow < 0) {
                if (modifiers & UKeyCode::kShift) {
                    GTreeRowInfo first;
                    first.entry = selection->countEntries() ? selection->entryAt(0) : nullptr;
                    if (first.entry && findRow(first))
                        anchor = first.row;
                    keep.assign(rowCount, false);
                    for (int32_t row = 0; row < rowCount; ++row) {
                        const bool selected = selection->containsEntry(rows[row].entry);
                        if (between(row, anchor, current.row) && qualifies(row)) {
                            if (selected)
                                keep[row] = true;
                            else
                                add(row);
                        } else if (selected) {
                            remove(row);
                        }
                    }
                } else {
                    selectRow(current, rowRect(current), true);
                    if (getViewerFlags() & kAnnounceSelection)
                        sendEntrySelected(current.entry);
                }
            } else {
                for (int32_t row = std::min(lastRow, current.row); row <= std::max(lastRow, current.row); ++row) {
                    const bool was = between(row, anchor, lastRow);
                    const bool is = between(row, anchor, current.row);
                    if (was && !is && !(row < static_cast<int32_t>(keep.size()) && keep[row]))
                        remove(row);
                    else if (is && !was && qualifies(row))
                        add(row);
                }
            }
        } else if (editColumn_ != lastColumn && currentEntry_ == current.entry) {
            redrawRow(current, true, false);
        }
        lastRow = current.row;
        lastColumn = editColumn_;
        if ((treeFlags_ & kSinglePass) || loop.getMouseButtons() == 0 || !loop.flushPaintAndTimers())
            break;
        UPoint pointer = loop.getMousePosition();
        screenToLocal(pointer);
        GTreeRowInfo next;
        next.row = yToRow(pointer.y);
        if (next.row >= 0 && next.row < rowCount) {
            next = rows[next.row];
            current = next;
        }
        if (columnList_)
            editColumn_ = columnList_->getColumnNumberAt(pointer.x);
        URect visible;
        if (getVisibleRect(visible) && !visible.pointInside(pointer)) {
            if (band)
                band->hide();
            makePointVisible(pointer);
            if (band)
                band->show();
        }
        if (band)
            band->track(pointer);
    }
    if (band)
        band->hide();
    return current.row != clicked.row;
}

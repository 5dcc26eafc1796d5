// The event area's selection content as a transfer matrix: a range over track rows, or the
// selected events, copied with times relative to the matrix start.
#include <vector>

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/graphed/edit/gselection.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"

namespace {

// The current context of every row, in row order (null for a row without one).
std::vector<MContext*> rowContexts(const PTrackViewList& list)
{
    std::vector<MContext*> rows;
    for (int32_t i = 0; i < list.countRows(); ++i) {
        PTrackView* row = list.getRowAt(i);
        rows.push_back(row ? row->getContext() : nullptr);
    }
    return rows;
}

// Takes the events the selection holds.
class InSelection : public CmObjectPredicate {
public:
    explicit InSelection(GSelection& selection) : selection_(selection) {}
    bool accept(CmObject* object) override { return selection_.contains(object); }

private:
    GSelection& selection_;
};

} // namespace

MTransferMatrix* PTrackViewList::createRangeTransfer(PRangeSelection* range, bool share)
{
    if (!range || countRows() == 0)
        return nullptr;
    MTransferRange span;
    span.start = range->getStart().getSeconds();
    span.end = range->getEnd().getSeconds();
    if (span.start == span.end)
        return nullptr;
    range->getRows(span.firstRow, span.lastRow);
    const int32_t rows = countRows();
    span.selected.resize(size_t(rows));
    for (int32_t i = 0; i < rows; ++i)
        span.selected[size_t(i)] = range->isRowSelected(i);
    return MTransferMatrix::copyRange(rowContexts(*this), span, share ? 2 : 0);
}

MTransferMatrix* PTrackViewList::createObjectTransfer(GSelection* selection, bool share)
{
    if (!selection || countRows() == 0)
        return nullptr;
    InSelection filter(*selection);
    return MTransferMatrix::copyEvents(rowContexts(*this), filter, share);
}

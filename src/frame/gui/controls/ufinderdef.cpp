// The finder result list's cells, its row walk and dragging a result out.
#include "frame/gui/controls/ufinderdef.h"

#include "collect/cmcontainer.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ufinder.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/urect.h"

OX_REGISTER_CLASS(UFinderDef, 0)

UFinderDef::~UFinderDef()
{
    if (rows_)
        endRows();
}

CmObject* UFinderDef::resultAt(int32_t row) const
{
    if (!finder_)
        return nullptr;
    if (rows_)
        return rows_->current();
    return finder_->getResults().at(row);
}

bool UFinderDef::drawCell(UDrawPort& port, const URect& cell, int32_t, int32_t row)
{
    if (!finder_)
        return false;
    std::lock_guard<FLock> guard(finder_->getResultsLock());
    CmObject* result = resultAt(row);
    const char* text = result ? finder_->getResultText(result) : nullptr;
    if (!text)
        return false;
    URect box(cell);
    box.left += 3;
    port.drawText(text, box, 1, 0);
    return true;
}

bool UFinderDef::editCell(const URect&, int32_t column, int32_t row, bool)
{
    if (row < 0)
        return false;
    UMatrixView* list = getView();
    if (!finder_ || !list || column != 0 || (list->getScrollFlags() & UMatrixView::kNoDragSelection) == 0)
        return true;
    CmObject* result = finder_->getResultAt(row);
    UController* controller = UController::get();
    if (result && controller && controller->detectDrag()) {
        result->retain(); // the package takes over a reference of its own
        auto pack = FRef<UDragPack>::adopt(new UDragPack(result, list, 0));
        pack->doDragDrop();
    }
    return true;
}

void UFinderDef::beginRows()
{
    if (!finder_ || rows_)
        return;
    finder_->getResultsLock().lock(); // held until endRows
    rows_ = finder_->getResults().createIterator();
}

void UFinderDef::nextRow()
{
    if (rows_)
        rows_->next();
}

void UFinderDef::endRows()
{
    if (!rows_)
        return;
    delete rows_;
    rows_ = nullptr;
    finder_->getResultsLock().unlock();
}

// GCommandStringList: rows of shown and key texts drawn in one column, sorted on insertion, and the
// selection reported through the list's value.
#include "frame/graphed/commands/gcommandstringlist.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/core/udrawport.h"
#include "frame/values/uvalue.h"

OX_UNREGISTERED_CLASS(GCommandStringList)

namespace {
// Draws the shown texts; owned by the list.
class StringListDef : public UMatrixDef {
public:
    explicit StringListDef(GCommandStringList& list) : list_(list) {}
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override
    {
        const char* text = column == 0 ? list_.getString(row) : nullptr;
        if (!text)
            return false;
        URect box = cell;
        box.left += 3;
        port.drawText(text, box, 1, 0);
        return true;
    }
    const char* getRowText(int32_t row) override { return list_.getString(row); }

private:
    GCommandStringList& list_;
};

UColumnList* oneColumn(int32_t width, const char* title)
{
    auto* columns = new UColumnList(int16_t(0));
    columns->addColumn(std::max(1, width), title, -1, 0);
    return columns;
}
} // namespace

GCommandStringList::GCommandStringList(const URect& frame, int32_t flags, const char* title, bool sorted)
    : UMatrixView(frame, flags | kSingleSelection | kRowSelection | kStretchLastColumn, nullptr,
                  oneColumn(frame.getWidth(), title), (flags & kTopInset) ? 16 : 0),
      sorted_(sorted), selection_(FRef<UIntValue>::adopt(new UIntValue(-1, 0x7fffffff)))
{
    setMatrixDef(new StringListDef(*this));
    selection_->setValue(-1);
}

GCommandStringList::~GCommandStringList()
{
    selection_->setTarget(nullptr, 0);
    selection_.reset();
}

void GCommandStringList::setTarget(CmObject* target, int32_t tag) { selection_->setTarget(target, tag); }

void GCommandStringList::removeAll()
{
    rows_.clear();
    UMatrixView::selectNone();
    selection_->setValue(-1);
    changingRows_ = true;
    setRowCount(0);
    changingRows_ = false;
}

void GCommandStringList::removeString(int32_t row)
{
    if (row < 0 || row >= countStrings())
        return;
    rows_.erase(rows_.begin() + row);
    UMatrixView::selectNone();
    selection_->setValue(-1);
    changingRows_ = true;
    setRowCount(countStrings());
    changingRows_ = false;
}

const char* GCommandStringList::getString(int32_t row, bool shown) const
{
    if (row < 0 || row >= countStrings())
        return nullptr;
    return shown ? rows_[size_t(row)].shown.c_str() : rows_[size_t(row)].key.c_str();
}

int32_t GCommandStringList::addString(const char* text, bool translate, const char* key)
{
    Row entry;
    entry.shown = text ? (translate ? UTranslator::get().translate(text) : text) : "";
    entry.key = translate ? (text ? text : "") : (key ? key : entry.shown);
    auto place = rows_.end();
    if (sorted_)
        place = std::upper_bound(rows_.begin(), rows_.end(), entry,
                                 [](const Row& a, const Row& b) { return a.shown < b.shown; });
    const auto row = static_cast<int32_t>(place - rows_.begin());
    rows_.insert(place, std::move(entry));
    // Rows move under the selection: it is dropped, not carried to another row.
    UMatrixView::selectNone();
    selection_->setValue(-1);
    changingRows_ = true;
    setRowCount(countStrings());
    changingRows_ = false;
    return row;
}

int32_t GCommandStringList::findString(const char* text) const
{
    for (int32_t i = 0; text && i < countStrings(); ++i)
        if (rows_[size_t(i)].shown == text)
            return i;
    return -1;
}

void GCommandStringList::selectOnly(int32_t row)
{
    if (row < 0 || row >= countStrings()) {
        UMatrixView::selectNone();
        selection_->setUserValue(-1);
        return;
    }
    setCurrentRow(row);
    selectRow(row);
    makeCellVisible(0, row);
}

void GCommandStringList::selectRow(int32_t row)
{
    if (row < 0 || row >= countRows())
        return;
    UMatrixView::selectRow(row); // single selection: the other row goes
    // Only a choice (the user's or selectOnly) is told; a row count change re-selecting is not.
    if (changingRows_)
        selection_->setValue(row);
    else
        selection_->setUserValue(row);
}

void GCommandStringList::selectNone()
{
    UMatrixView::selectNone();
    selection_->setValue(-1);
}

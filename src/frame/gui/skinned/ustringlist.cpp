// String lists: their strings, selection value, sorted insertion, column rule, drawing and in-place
// editing of rows, and the list that keeps keys for its shown texts.
#include "frame/gui/skinned/ustringlist.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UStringListDef, 0)
OX_REGISTER_CLASS(UStringList, 0)
OX_REGISTER_CLASS(UStringListWithTranslation, 0)
OX_REGISTER_CLASS(CmKeyedString, 0)

namespace {

const char* translated(const char* key)
{
    UTranslatableString text(key);
    return text.getText();
}

} // namespace

// Definition -------------------------------------------------------------------------------------

void UStringListDef::update(CmObject* sender, int32_t)
{
    if (!list_ || !sender || !sender->isKindOf<UStringValue>())
        return;
    const int32_t row = list_->getSelection();
    list_->setString(row, static_cast<UStringValue*>(sender)->getString().getText());
    // The list's target learns of the edit through the selection.
    list_->getSelectionValue()->setUserValue(row);
}

bool UStringListDef::drawCell(UDrawPort& port, const URect& cell, int32_t, int32_t row)
{
    CmString* string = list_ ? list_->getStringObject(row) : nullptr;
    if (!string)
        return true;
    URect box(cell);
    box.left += 3;
    port.drawText(translate_ ? translated(string->getText()) : string->getText(), box, 0x1, 0);
    return true;
}

bool UStringListDef::editCell(const URect& cell, int32_t, int32_t row, bool explicitRequest)
{
    if (row < 0 || !list_)
        return false;
    const int32_t style = list_->getStyle();
    bool possible = false;
    if (style & UStringList::kEditOnDoubleClick) {
        UController* controller = UController::get();
        possible = explicitRequest || (controller && controller->detectDoubleClick());
    } else if (style & UStringList::kEditOnClick) {
        possible = true;
    }
    if (!possible)
        return false;
    CmString* string = list_->getStringObject(row);
    if (!string)
        return true;
    UScheme* scheme = list_->getScheme();
    auto* editor = new UTextEdit(cell, 0, string->getText(), nullptr, 0);
    UFont font(scheme->getFont(9));
    font.setColor(scheme->getBrush(24).getColor());
    editor->setFont(font);
    editor->setAlignment(1);
    editor->setTarget(this, 0);
    list_->setCellEditor(editor);
    return true;
}

const char* UStringListDef::getRowText(int32_t row)
{
    CmString* string = list_ ? list_->getStringObject(row) : nullptr;
    return string ? string->getText() : nullptr;
}

// List -------------------------------------------------------------------------------------------

UStringList::UStringList() : selection_(FRef<UIntValue>::adopt(new UIntValue(-1, -1))) { selection_->setValue(-1); }

UStringList::UStringList(const URect& rect, int32_t style, const char* columnTitle)
    : UMatrixView(rect, (style & ~(0x8000 | 0x40000)) | kSingleSelection | (columnTitle ? kTopInset : 0),
                  new UStringListDef(this, (style & kTranslate) != 0), nullptr, 16),
      selection_(FRef<UIntValue>::adopt(new UIntValue(-1, -1))), style_(style & ~(0x8000 | 0x40000))
{
    selection_->setMin(-1);
    selection_->setMax(-1);
    selection_->setValue(-1);
    const int32_t rowHeight = std::max(1, getScheme()->getMetric(7));
    // Only whole rows show.
    if (const int32_t rest = getHeight() % rowHeight; rest != 0) {
        URect r = getSize();
        r.bottom -= rest;
        setSize(r, false);
    }
    if (columnTitle) {
        auto* columns = new UColumnList(3);
        columns->addColumn(100, columnTitle, 100);
        setColumnList(columns);
    }
    setRowHeight(rowHeight);
    setScrollSteps(-1, rowHeight);
}

UStringList::~UStringList()
{
    for (CmString* s : strings_)
        s->release();
}

CmString* UStringList::getStringObject(int32_t index) const
{
    return index >= 0 && index < countStrings() ? strings_[static_cast<size_t>(index)] : nullptr;
}

const char* UStringList::getString(int32_t index) const
{
    CmString* s = getStringObject(index);
    return s ? s->getText() : "";
}

void UStringList::countChanged()
{
    selection_->setMax(countStrings() - 1);
    setRowCount(countStrings());
}

void UStringList::widenColumnFor(const char* text)
{
    UColumnList* columns = getColumnList();
    if (!(getScrollFlags() & kHorizontalBar) || !columns || columns->getCount() == 0)
        return;
    const int32_t w = UOffscreen::getTextWidthForFont(getScheme()->getFont(9), text ? text : "") + 6;
    if (w > columns->getTotalWidth())
        columns->setWidth(columns->getColumnAt(0)->number, w);
}

void UStringList::insertObject(int32_t index, CmString* row)
{
    index = std::clamp(index, 0, countStrings());
    strings_.insert(strings_.begin() + index, row);
    countChanged();
}

void UStringList::addString(const char* text)
{
    insertObject(countStrings(), new CmString(text ? text : ""));
    widenColumnFor(text);
}

void UStringList::insertString(int32_t index, const char* text)
{
    if (index < 0 || index > countStrings())
        return;
    insertObject(index, new CmString(text ? text : ""));
    widenColumnFor(text);
}

int32_t UStringList::sortedIndex(const CmString& shown) const
{
    // Binary search: the first row that compares greater, by the shown texts.
    const bool translate = (style_ & kTranslate) != 0;
    auto it = std::upper_bound(strings_.begin(), strings_.end(), &shown, [translate](const CmString* a, const CmString* b) {
        if (!translate)
            return a->compare(b) < 0;
        CmString shownB(translated(b->getText()));
        return a->compare(&shownB) < 0;
    });
    return static_cast<int32_t>(it - strings_.begin());
}

void UStringList::addStringSorted(const char* text)
{
    const char* key = text ? text : "";
    const CmString shown((style_ & kTranslate) ? translated(key) : key);
    insertObject(sortedIndex(shown), new CmString(key));
    widenColumnFor(key);
}

void UStringList::setString(int32_t index, const char* text)
{
    widenColumnFor(text);
    if (CmString* s = getStringObject(index)) {
        s->getString().assign(text ? text : "");
        invalidateRow(index);
    }
}

bool UStringList::removeString(int32_t index)
{
    if (CmString* s = getStringObject(index)) {
        strings_.erase(strings_.begin() + index);
        s->release();
    }
    // The new maximum may lower the selection first, quietly; only a removed selection is told.
    countChanged();
    if (selection_->getValue() == index)
        selection_->setUserValue(-1);
    return true;
}

bool UStringList::removeAll()
{
    for (CmString* s : strings_)
        s->release();
    strings_.clear();
    countChanged();
    if (selection_->getValue() != -1)
        selection_->setUserValue(-1);
    return true;
}

void UStringList::setTarget(CmObject* target, int32_t tag) { selection_->setTarget(target, tag); }

int32_t UStringList::getSelection() const { return selection_->getValue(); }

void UStringList::selectRow(int32_t row)
{
    selecting_ = true;
    UMatrixView::selectRow(row);
    selecting_ = false;
    if (row >= 0 && row < countStrings())
        selection_->setUserValue(row);
}

void UStringList::deselectRow(int32_t row)
{
    UMatrixView::deselectRow(row);
    if (!selecting_ && selection_->getValue() != -1)
        selection_->setUserValue(-1);
}

void UStringList::selectNone()
{
    UMatrixView::selectNone();
    if (!selecting_ && selection_ && selection_->getValue() != -1)
        selection_->setUserValue(-1);
}

// List with keys ---------------------------------------------------------------------------------

UStringListWithTranslation::~UStringListWithTranslation()
{
    for (CmString* k : keys_)
        k->release();
}

void UStringListWithTranslation::addEntry(const char* text, bool translate, const char* key)
{
    const char* source = text ? text : "";
    const char* shown = translate ? translated(source) : source;
    const char* keyText = translate ? source : (key ? key : "");
    auto* row = new CmKeyedString(shown, countStrings());
    const int32_t at = [&] {
        auto it = std::upper_bound(strings_.begin(), strings_.end(), row,
                                   [](const CmString* a, const CmString* b) { return a->compare(b) < 0; });
        return static_cast<int32_t>(it - strings_.begin());
    }();
    keys_.push_back(new CmString(keyText));
    insertObject(at, row);
}

const char* UStringListWithTranslation::getEntry(int32_t row, bool shown) const
{
    CmString* s = getStringObject(row);
    if (!s)
        return nullptr;
    if (shown)
        return s->getText();
    const int32_t key = static_cast<CmKeyedString*>(s)->getKeyIndex();
    return key >= 0 && key < static_cast<int32_t>(keys_.size()) ? keys_[static_cast<size_t>(key)]->getText() : nullptr;
}

bool UStringListWithTranslation::removeAll()
{
    for (CmString* k : keys_)
        k->release();
    keys_.clear();
    return UStringList::removeAll();
}

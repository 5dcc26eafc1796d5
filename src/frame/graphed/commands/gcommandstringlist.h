// GCommandStringList: the one-column lists of the key command editor: rows of a shown text and a
// key text (the untranslated name behind it), kept sorted by the shown text when asked, with the
// selected row in a value whose target hears each selection at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/controls/umatrixview.h"

class UIntValue;

// A view (reference counted, main thread) owned by the view tree it is added to. Holds one
// reference to its selection value; the target is borrowed and unbound by whoever bound it.
class GCommandStringList : public UMatrixView {
    OX_ABSTRACT_CLASS(GCommandStringList, UMatrixView)
public:
    GCommandStringList() = default;
    // `sorted` keeps the rows in the order of their shown texts; the title heads the one column.
    GCommandStringList(const URect& frame, int32_t flags, const char* title, bool sorted);
    GCommandStringList(const GCommandStringList&) = delete;
    ~GCommandStringList() override;

    int32_t countStrings() const { return static_cast<int32_t>(rows_.size()); }
    void removeAll();
    void removeString(int32_t row);
    // The shown text (or, with shown false, the key text); null for a row that does not exist.
    const char* getString(int32_t row, bool shown = true) const;
    // With translate the shown text is the text's translation and the key text the text itself;
    // without it the shown text is the text and the key text is `key` (the text when null).
    // Answers the row it went to.
    int32_t addString(const char* text, bool translate = false, const char* key = nullptr);
    // The row whose shown text is exactly the text, or -1.
    int32_t findString(const char* text) const;

    // The selected row (-1 for none); the target hears (code 1) whenever a row is selected.
    UIntValue* getSelectionValue() const { return selection_.get(); }
    void setTarget(CmObject* target, int32_t tag);
    // Selects the one row (-1 clears) and tells the target as a click does.
    void selectOnly(int32_t row);

    void selectRow(int32_t row) override;
    void selectNone() override;

private:
    struct Row {
        std::string shown;
        std::string key;
    };
    std::vector<Row> rows_;
    bool sorted_ = false;
    bool changingRows_ = false;
    FRef<UIntValue> selection_;
};

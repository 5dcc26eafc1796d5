// UStringList: a scrolling one-column list of texts with one selected row reported through a value,
// edited in place, optionally showing translations of English keys; its row definition
// UStringListDef; and UStringListWithTranslation, which keeps a key text for every shown row.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmstring.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"

class UIntValue;
class UStringList;

// Owned by its list view (not reference counted); main thread. Reads the view's strings directly:
// rows are indexed in constant time, so a full redraw needs no iterator.
class UStringListDef : public UMatrixDef {
    OX_CLASS(UStringListDef, UMatrixDef)
public:
    UStringListDef() = default;
    UStringListDef(UStringList* list, bool translate) : list_(list), translate_(translate) {}

    // The in-place editor's value reports a user edit: the text goes to the selected row.
    void update(CmObject* sender, int32_t code) override;
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    bool editCell(const URect& cell, int32_t column, int32_t row, bool explicitRequest) override;
    const char* getRowText(int32_t row) override;

private:
    UStringList* list_ = nullptr; // the owning view
    bool translate_ = false;
};

// A view (reference counted, main thread). Owns its strings (one reference each) and its selection
// value, whose target and tag are the list's.
class UStringList : public UMatrixView {
    OX_ABSTRACT_CLASS(UStringList, UMatrixView) // a matrix view is not copied
public:
    static constexpr int32_t kEditOnDoubleClick = 0x02000000;
    static constexpr int32_t kEditOnClick = 0x04000000;
    static constexpr int32_t kTranslate = 0x08000000;

    UStringList();
    UStringList(const URect& rect, int32_t style, const char* columnTitle);
    ~UStringList() override;

    int32_t countStrings() const { return static_cast<int32_t>(strings_.size()); }
    // The text at the index; a shared empty text outside the list.
    const char* getString(int32_t index) const;
    CmString* getStringObject(int32_t index) const;
    void addString(const char* text);
    void insertString(int32_t index, const char* text);
    // Before the first string that compares greater (by the shown text with kTranslate).
    void addStringSorted(const char* text);
    void setString(int32_t index, const char* text);
    bool removeString(int32_t index);
    virtual bool removeAll();
    void setTarget(CmObject* target, int32_t tag);
    int32_t getSelection() const;
    UIntValue* getSelectionValue() const { return selection_.get(); }
    int32_t getStyle() const { return style_; }

    void selectRow(int32_t row) override;
    void deselectRow(int32_t row) override;
    void selectNone() override;

protected:
    // Inserts a row object (taking the caller's reference) at the index and updates the counts.
    void insertObject(int32_t index, CmString* row);
    // The index before which a row showing `shown` goes in sorted order.
    int32_t sortedIndex(const CmString& shown) const;
    void countChanged();
    void widenColumnFor(const char* text);

    std::vector<CmString*> strings_; // owned
    FRef<UIntValue> selection_;
    int32_t style_ = 0;
    bool selecting_ = false; // the view's own deselection inside selectRow is not a user's
};

// A string (the shown text) that knows the index of its key in its list's keys.
class CmKeyedString : public CmString {
    OX_CLASS(CmKeyedString, CmString)
public:
    CmKeyedString() = default;
    CmKeyedString(const char* text, int32_t keyIndex) : CmString(text), keyIndex_(keyIndex) {}
    int32_t getKeyIndex() const { return keyIndex_; }

private:
    int32_t keyIndex_ = 0;
};

// A string list whose rows are kept sorted by their shown texts, each with a key text. Same owner and
// thread as UStringList.
class UStringListWithTranslation : public UStringList {
    OX_ABSTRACT_CLASS(UStringListWithTranslation, UStringList)
public:
    UStringListWithTranslation() = default;
    UStringListWithTranslation(const URect& rect, int32_t style, const char* columnTitle) : UStringList(rect, style, columnTitle) {}
    ~UStringListWithTranslation() override;

    // With translate, shows the translation of text and keeps text as the key; else shows text.
    void addEntry(const char* text, bool translate, const char* key);
    // The shown text (shown) or the key of a row; null outside the list.
    const char* getEntry(int32_t row, bool shown) const;
    bool removeAll() override;

private:
    std::vector<CmString*> keys_; // owned
};

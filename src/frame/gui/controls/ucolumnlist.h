// UColumn and UColumnList: the columns of a list or grid view (width, minimum width, title, data
// number, visibility, order and sorting) with their binary and attribute forms.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class CmBitSet;
class CmLinkedList;

// One column. Owned by its list (not reference counted), main thread only.
class UColumn : public CmObject {
    OX_CLASS(UColumn, CmObject)
public:
    static constexpr int32_t kMovable = 0x1;
    static constexpr int32_t kVisible = 0x2;
    static constexpr int32_t kSortable = 0x4;
    static constexpr int32_t kHideable = 0x8;

    UColumn() : UColumn(0, nullptr, -1, false) {}
    // A minimum width of -1 stands for the width; with `translate` the title is the translated name.
    UColumn(int32_t width, const char* name, int32_t minWidth, bool translate);

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    int32_t width = 0;
    int32_t minWidth = 0;
    CmCString name;
    CmCString title;
    int32_t number = 0;
    int32_t flags = kMovable | kVisible;

    bool isVisible() const { return (flags & kVisible) != 0; }

private:
    // The title after reading: the translation of the name, or the name when that is empty.
    void translateTitle();
};

// The columns of one or more views. Reference counted: each view that shows it holds a reference
// and is its dependent; changes are announced with code 1 while the bits below tell what changed.
// Main thread only.
class UColumnList : public FShared {
    OX_CLASS(UColumnList, FShared)
public:
    static constexpr int16_t kMovable = 0x1;        // new columns are movable
    static constexpr int16_t kInteractive = 0x2;    // the header reacts to the mouse
    static constexpr int16_t kTranslated = 0x4;     // titles are translated
    static constexpr int16_t kSortable = 0x8;       // new columns are sortable
    static constexpr int16_t kHideable = 0x10;      // new columns are hideable
    static constexpr int16_t kDescending = 0x20;    // sort order is descending
    static constexpr int16_t kSortChanged = 0x40;   // during an announcement: sorting or order changed
    static constexpr int16_t kSortToggled = 0x80;   // during an announcement: direction toggled
    static constexpr int16_t kVisibilityChanged = 0x100; // during an announcement

    // Column flags of addColumn, which only take the list's defaults away.
    static constexpr int32_t kNotMovable = 0x1;
    static constexpr int32_t kNotSortable = 0x8;
    static constexpr int32_t kNotHideable = 0x10;

    // Limits on what stored data may give a list: more columns or wider ones are damaged data.
    static constexpr int32_t kMaxColumns = 1024;
    static constexpr int32_t kMaxWidth = 0x7FFF;

    UColumnList() : UColumnList(kMovable | kInteractive) {}
    explicit UColumnList(int16_t flags);
    UColumnList(const UColumnList& other);
    UColumnList& operator=(const UColumnList&) = delete;
    ~UColumnList() override;

    int32_t getCount() const;
    int32_t countVisible() const;
    // In list order (display order); null outside.
    UColumn* getColumnAt(int32_t listIndex) const;

    bool addColumn(int32_t width, const char* name, int32_t minWidth = -1, int32_t columnFlags = 0);
    bool insertFirstColumn(int32_t width, const char* name, int32_t minWidth = -1, int32_t columnFlags = 0);
    bool removeColumn(int32_t visibleIndex);
    bool removeColumnObject(UColumn* column);
    void removeAll();
    // Takes the column out without destroying it and puts it back at another list index; the
    // column header uses these to reorder.
    UColumn* takeColumnAt(int32_t listIndex);
    bool insertColumnAt(int32_t listIndex, UColumn* column);

    bool getColumnBoundsAt(int32_t listIndex, int32_t& left, int32_t& right) const;
    bool getColumnBounds(int32_t number, int32_t& left, int32_t& right) const;
    UColumn* getVisibleColumn(int32_t visibleIndex) const;
    UColumn* getColumnByNumber(int32_t number) const;
    UColumn* findColumn(const char* name) const;
    int32_t getVisibleIndexAt(int32_t x) const;
    int32_t getColumnNumberAt(int32_t x) const;
    int32_t getVisibleIndexOf(int32_t number) const;
    int32_t getVisibleColumnNumber(int32_t visibleIndex) const;
    int32_t getTotalWidth() const;

    bool setMinWidth(int32_t number, int32_t minWidth);
    bool setWidth(int32_t number, int32_t width);
    bool setColumnVisible(int32_t number, bool visible);
    bool getVisibility(CmBitSet& visible) const;
    bool applyVisibility(const CmBitSet& visible);
    void setSortingColumn(int32_t number) { sortingColumn = static_cast<int16_t>(number); }

    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    int16_t flags;
    int16_t sortingColumn = 0;

private:
    UColumn* makeColumn(int32_t width, const char* name, int32_t minWidth, int32_t columnFlags) const;
    // A column read from stored data, its sizes clamped; false when its number is out of range or
    // already taken (then the caller drops it).
    bool acceptStored(UColumn& column, const CmLinkedList& taken) const;
    // Hides or shows one column; hiding the sorting column resets it and marks a sort change.
    void applyVisible(UColumn& column, bool visible);

    FRef<CmLinkedList> columns_; // owns its columns
};

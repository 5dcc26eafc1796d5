// UMatrixView: the framework's list and grid: a scroll view over a UMatrixClient whose rows come
// from a row scale and whose columns come from a column list, with the row selection and the
// content definition.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uscrollview.h"

class CmBitSet;
class UColumnList;
class UMatrixClient;
class UMatrixDef;
class UScale;

// A view (reference counted, main thread). Owns its definition; holds one reference to its
// column list (as its dependent) and to its row scale. Selection and row-count changes are
// announced to dependents with deferred change 1.
class UMatrixView : public UScrollView {
    OX_ABSTRACT_CLASS(UMatrixView, UScrollView) // owns its definition: a view is not copied
public:
    static constexpr int32_t kVerticalGrid = 0x400;
    static constexpr int32_t kHorizontalGrid = 0x800;
    static constexpr int32_t kRowSelection = 0x1000;
    static constexpr int32_t kSingleSelection = 0x2000;
    static constexpr int32_t kKeepSelection = 0x4000;
    static constexpr int32_t kDefinitionSelects = 0x8000;
    static constexpr int32_t kNoDragSelection = 0x10000;
    static constexpr int32_t kCellCursor = 0x20000;
    static constexpr int32_t kAcceptsDrops = 0x40000;
    static constexpr int32_t kDialogList = 0x80000;
    static constexpr int32_t kStretchLastColumn = 0x100000;
    static constexpr int32_t kTypeAhead = 0x200000;
    static constexpr int32_t kClickKeepsSelection = 0x400000;
    static constexpr int32_t kRaisedGrid = 0x800000;
    static constexpr int32_t kFrameWithoutFocus = 0x1000000;

    UMatrixView();
    // Takes over the definition and the caller's reference to the list (null: one column 100 wide).
    UMatrixView(const URect& frame, int32_t flags, UMatrixDef* definition, UColumnList* columns, int32_t insetHeight);
    UMatrixView(const UMatrixView&) = delete;
    ~UMatrixView() override;

    UMatrixDef* getMatrixDef() const { return matrixDef_; }
    void setMatrixDef(UMatrixDef* definition);
    UColumnList* getColumnList() const { return columns_.get(); }
    void setColumnList(UColumnList* columns);
    UScale* getScale() const { return rowScale_.get(); }
    void setScale(UScale* scale);
    UMatrixClient* getMatrixClient() const;
    void setCellEditor(UView* editor);
    UView* getCellEditor() const;

    virtual int32_t countColumns() const;
    virtual void setRowCount(int32_t count);
    virtual int32_t countRows() const { return rowCount_; }
    virtual void setRowHeight(int32_t pixels);
    virtual int32_t getRowHeight() const;
    virtual bool isRowSelected(int32_t row) const;
    virtual void selectRow(int32_t row);
    virtual void deselectRow(int32_t row);
    virtual void selectAll();
    virtual void selectNone();
    virtual void makeCellVisible(int32_t column, int32_t row);
    virtual void invalidateRow(int32_t row);
    virtual URect& getContentRect(URect& out);
    int32_t getFirstSelectedRow() const;
    int32_t countSelected() const;
    // The rows the view keeps selected (one bit per row; unused when the content keeps them).
    const CmBitSet& getSelection() const { return *selection_; }

    int32_t getCurrentRow() const;
    void setCurrentRow(int32_t row);
    int32_t getCurrentColumn() const;
    void setCurrentColumn(int32_t column);
    int32_t getAnchorRow() const;
    void setSelectColumn(int32_t column) { selectColumn_ = column; }
    int32_t getSelectColumn() const { return selectColumn_; }
    bool isTracking() const { return tracking_; }
    void setTracking(bool tracking) { tracking_ = tracking; }

    int32_t getVisibleWidth();
    void updateContentSize();
    bool getCellRect(int32_t visibleColumn, int32_t row, URect& out);
    // A point of the matrix view's coordinates: the cell under it.
    bool findCell(const UPoint& where, int32_t& column, int32_t& row);

    void update(CmObject* sender, int32_t code) override;
    void setName(const char* name) override;
    void sizeChanged(const URect& oldClientRect) override;

private:
    // Runs the operation with the window's drawing deferred, then restores the deferral.
    template <class Body>
    void deferred(Body body);
    void resizeClient();

    FRef<UScale> rowScale_;
    int32_t rowCount_ = 0;
    bool tracking_ = false;
    int32_t selectColumn_ = -1;
    UMatrixDef* matrixDef_ = nullptr; // owned
    FRef<UColumnList> columns_;
    FRef<CmBitSet> selection_; // owned
};

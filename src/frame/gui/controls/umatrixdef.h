// UMatrixDef: the content of a matrix view: draws cells, answers clicks, keys and drops, keeps the
// selection where a list wants to, and gives a row's text. Every answer has a harmless default.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/gui/core/ukeycode.h"

class UDragPack;
class UDrawPort;
class UMatrixView;
class URect;

// Owned outright by the matrix view that shows it (not reference counted); main thread.
class UMatrixDef : public CmObject {
    OX_CLASS(UMatrixDef, CmObject)
public:
    UMatrixDef() = default;

    virtual bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row);
    virtual bool editCell(const URect& cell, int32_t column, int32_t row, bool fromKeyboard);
    virtual bool canSelectCell(int32_t column, int32_t row);
    virtual bool selectRow(int32_t row);
    virtual bool deselectRow(int32_t row);
    virtual bool isRowSelected(int32_t row);
    virtual bool prepare();
    virtual bool refresh();
    virtual bool canAcceptDrop(UDragPack* pack, int32_t column, int32_t row);
    virtual bool drop(UDragPack* pack, int32_t column, int32_t row);
    virtual bool handleKey(UKeyCode key);
    virtual bool onMouseOver(int32_t column, int32_t row);
    virtual const char* getRowText(int32_t row);
    virtual void beginRows();
    virtual void nextRow();
    virtual void endRows();
    virtual void setView(UMatrixView* view) { view_ = view; }

    UMatrixView* getView() const { return view_; }

private:
    UMatrixView* view_ = nullptr; // not owned
};

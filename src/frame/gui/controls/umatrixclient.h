// UMatrixClient: the scrolled view of a matrix view: draws rows and cells through the definition,
// turns clicks, drags and keys into selections or a current cell, hosts one in-place editor and
// passes drops to the definition.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/controls/ukeyselector.h"
#include "frame/gui/core/uview.h"

class UDrawPort;
class UMatrixView;
class UMatrixDef;
class UKeySelector;

// Made by its matrix view, which keeps it as its scroll client (reference counted, main thread).
// The matrix view is not retained: it owns the client.
class UMatrixClient : public UView, public UKeySelectorTarget {
    OX_CLASS(UMatrixClient, UView)
public:
    UMatrixClient() = default;
    UMatrixClient(const URect& frame, UMatrixView* matrixView);
    UMatrixClient(const UMatrixClient& other);
    ~UMatrixClient() override;

    virtual bool findCell(const UPoint& where, int32_t& column, int32_t& row, URect& cell);
    virtual void redrawRow(int32_t row);
    bool getCellRect(int32_t visibleColumn, int32_t row, URect& out);
    void makeCellVisible(int32_t column, int32_t row);
    void setCellEditor(UView* editor);
    UView* getCellEditor() const { return editor_; }

    int32_t currentColumn = -1;
    int32_t currentRow = -1;
    int32_t anchorRow = -1;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint&) override { return true; }
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override;
    void onFocusGained() override;
    bool onDragEnter(UDragPack* pack, const UPoint& where) override;
    bool onDragLeave(UDragPack* pack, const UPoint& where) override;
    bool onDragOver(const UPoint& where, UDragPack* pack) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    bool moved() override;
    void attached(UView* parent) override;

    // Type-ahead (matrix views made with kTypeAhead): rows by the definition's row texts.
    int32_t getCurrentIndex() override;
    void selectIndex(int32_t index) override;
    const char* getItemText(int32_t index) override;

private:
    int32_t flags() const;
    UMatrixDef* definition() const;
    int32_t rowTop(int32_t row) const;
    void clampCurrentRow();
    // Draws one row's cells (and the current cell's frame) into the port.
    void drawRowCells(UDrawPort& port, int32_t row, const URect& rowRect, const URect& update, bool separators);
    bool isCurrentCell(int32_t row, int32_t column) const;
    void trackSelection(int32_t row, URect cell, int32_t modifiers, bool keep);
    void reportDialogResult(int32_t tag);
    int32_t pageUpRow();
    int32_t pageDownRow();
    bool keySelectRows(const UKeyCode& key, int32_t modifiers);
    bool keyMoveCell(const UKeyCode& key);
    bool keyMoveEditor(const UKeyCode& key, int32_t modifiers);

    UMatrixView* matrixView_ = nullptr; // not retained
    UView* editor_ = nullptr;           // a child while installed
    bool dropAccepted_ = false;
    bool editing_ = false;
    FRef<UKeySelector> keySelector_; // made with the first key of a type-ahead list
};

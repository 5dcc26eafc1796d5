// The edit history window: the undo and redo stacks of one action processor as a list with a
// dividing line between undone and performed actions; moving the line undoes or redoes.
#pragma once

#include <cstdint>

#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/umodaldialog.h"

class CmStack;
class GAction;
class GActionProcessor;

// The list's content: rows are the redo stack (bottom first) then the undo stack (top first).
// `position` is the last undone row (-1 when nothing is undone). Owned by its list view; the
// processor and its stacks are borrowed for the one modal run. Main thread.
class GActionStackDef : public UMatrixDef {
    OX_CLASS(GActionStackDef, UMatrixDef)
public:
    GActionStackDef() = default;
    GActionStackDef(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);

    int32_t countRows() const;
    GAction* getAction(int32_t row) const;
    int32_t getPosition() const { return position_; }
    bool drawCell(UDrawPort& port, const URect& rect, int32_t column, int32_t row) override;
    const char* getRowText(int32_t row) override;
    // Clamps, then undoes (moving down) or redoes (moving up) one action per row crossed.
    void setPosition(int32_t newPosition);
    // setPosition while the list is in a window.
    void moveTo(int32_t newPosition);
    // Follows the mouse while a button is held, moving the line to the row boundary nearest to it.
    void trackMouse();

private:
    GActionProcessor* processor_ = nullptr;
    CmStack* undoStack_ = nullptr;
    CmStack* redoStack_ = nullptr;
    int32_t position_ = -1;
};

// The history list: the line moves by keys (Home, End, arrows, page keys) and by dragging.
class UStackView : public UMatrixView {
    OX_ABSTRACT_CLASS(UStackView, UMatrixView) // owns its definition: not copied
public:
    UStackView() = default;
    UStackView(const URect& frame, int32_t flags, UMatrixDef* definition, UColumnList* columns, int32_t insetHeight)
        : UMatrixView(frame, flags, definition, columns, insetHeight) {}
    UStackView(const UStackView&) = delete;

    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;

private:
    GActionStackDef* stackDef() const;
};

// The dialog's content: the list with the columns "Action" and the description.
class GActionStackView : public UView {
    OX_ABSTRACT_CLASS(GActionStackView, UView)
public:
    GActionStackView() = default;
    GActionStackView(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);
    GActionStackView(const GActionStackView&) = delete;

    GActionStackDef* getDef() const { return def_; }
    UStackView* getList() const { return list_; }

private:
    GActionStackDef* def_ = nullptr; // owned by the list
    UStackView* list_ = nullptr;      // a child
};

// The modal dialog "Edit History"; made, run and released by GActionProcessor::showHistory.
class GActionStackDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(GActionStackDialog, UModalDialog)
public:
    GActionStackDialog() = default;
    GActionStackDialog(GActionProcessor* processor, CmStack* undoStack, CmStack* redoStack);
    GActionStackDialog(const GActionStackDialog&) = delete;
    ~GActionStackDialog() override;

    void buildContent();
    // The OK button asks the window to close.
    void update(CmObject* sender, int32_t code) override;
    GActionStackView* getStackView() const { return view_; }

private:
    GActionProcessor* processor_ = nullptr;
    CmStack* undoStack_ = nullptr;
    CmStack* redoStack_ = nullptr;
    GActionStackView* view_ = nullptr;
};

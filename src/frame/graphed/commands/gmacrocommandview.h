// The macro editor: the panel of the key command editor that lists the macros and the steps of the
// selected one, creates, renames and deletes macros and adds and removes their steps.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/core/uview.h"

class GCommandCategory;
class GCommandEditorView;
class GCommandManager;
class GMacroCommand;
class UMatrixView;

// The macros list's content: the commands of the category "Macro", renamed in place. Owned by its
// matrix view; a dependent of the manager while it lives. The editor view is borrowed (null when
// made by class name). Main thread.
class GMacroCommandListDef : public UMatrixDef {
    OX_ABSTRACT_CLASS(GMacroCommandListDef, UMatrixDef)
public:
    static constexpr const char* kNewMacroName = "New Command";
    static constexpr int32_t kTitleEdit = 1000;

    GMacroCommandListDef();
    GMacroCommandListDef(GCommandEditorView* editorView, GCommandManager* manager);
    ~GMacroCommandListDef() override;

    // The typed title of the in-place editor renames the macro at the current row.
    void update(CmObject* sender, int32_t code) override;
    bool refresh() override { return updateRowCount(); }
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    const char* getRowText(int32_t row) override;
    // Opens the title editor on a forced call or a double click.
    bool editCell(const URect& cell, int32_t column, int32_t row, bool force) override;

    // Makes (or finds) the macro "New Command" and starts editing its title; refused while a
    // macro without steps exists.
    void newMacro();
    bool updateRowCount();
    // The macro of the first selected row, or null.
    GMacroCommand* getSelectedMacro() const;
    GCommandCategory* getCategory() const;
    GCommandManager* getManager() const { return manager_; }

private:
    GCommandEditorView* editorView_ = nullptr;
    GCommandManager* manager_ = nullptr;
};

// The steps list's content: "category - command" of each step of the selected macro. Follows the
// macros list (as its dependent, holding a reference to it). Owned by its matrix view.
class UMacroCommandsDef : public UMatrixDef {
    OX_ABSTRACT_CLASS(UMacroCommandsDef, UMatrixDef)
public:
    explicit UMacroCommandsDef(GMacroCommandListDef* macros);
    ~UMacroCommandsDef() override;

    // A new selection in the macros list shows its steps.
    void update(CmObject* sender, int32_t code) override;
    bool refresh() override { return updateRowCount(); }
    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    bool updateRowCount();

private:
    GMacroCommandListDef* macros_ = nullptr;
    FRef<UMatrixView> macrosView_;
};

// The panel: both lists and the four buttons. A view (reference counted) of the key command
// editor's macro frame; a dependent of the manager while it lives. Made only by its editor: it has
// no default constructor, so nothing makes it by class name (from a file). Main thread.
class GMacroCommandView : public UView {
    OX_ABSTRACT_CLASS(GMacroCommandView, UView)
public:
    enum Tag : int32_t { kNewMacro = 1000, kDeleteMacro = 1001, kAddCommand = 1002, kRemoveCommand = 1003 };

    GMacroCommandView(const URect& rect, GCommandEditorView* editorView);
    ~GMacroCommandView() override;

    void update(CmObject* sender, int32_t code) override;

    UMatrixView* getMacrosView() const { return macrosView_; }
    UMatrixView* getStepsView() const { return stepsView_; }
    GMacroCommandListDef* getMacrosDef() const { return macrosDef_; }

private:
    GCommandEditorView* editorView_ = nullptr;
    GCommandManager* manager_ = nullptr;
    UMatrixView* macrosView_ = nullptr;
    UMatrixView* stepsView_ = nullptr;
    GMacroCommandListDef* macrosDef_ = nullptr; // owned by the macros view
};

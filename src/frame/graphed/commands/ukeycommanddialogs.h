// The key command lists: the matrix view that selects the row of a typed key (UMatrixKeyView), the
// rows' definition (UKeyCommandListDef), the dialog listing every binding (UListKeyDialog) and the
// dialog that finds commands by the beginning of their titles (UCommandSearchDialog).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/controls/umatrixdef.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/umodaldialog.h"

class GCommandManager;
class UStringValue;

// Rows shown by the lists: a key, the translated category (as the category text) and the command's
// title (as the name text).
using GKeyCommandRows = std::vector<FRef<GKeyCommand>>;

// Draws the rows of a borrowed row list in three columns (key, category, command). Owned by its
// matrix view; main thread.
class UKeyCommandListDef : public UMatrixDef {
    OX_CLASS(UKeyCommandListDef, UMatrixDef)
public:
    UKeyCommandListDef() = default;
    explicit UKeyCommandListDef(const GKeyCommandRows* rows) : rows_(rows) {}

    bool drawCell(UDrawPort& port, const URect& cell, int32_t column, int32_t row) override;
    // The command text; null for a row that does not exist.
    const char* getRowText(int32_t row) override;

private:
    GKeyCommand* rowAt(int32_t row) const;
    const GKeyCommandRows* rows_ = nullptr;
};

// A matrix view of key command rows in which pressing a bound key selects the first row of that key.
class UMatrixKeyView : public UMatrixView {
    OX_ABSTRACT_CLASS(UMatrixKeyView, UMatrixView)
public:
    UMatrixKeyView() = default;
    UMatrixKeyView(const URect& frame, int32_t flags, UMatrixDef* definition, UColumnList* columns)
        : UMatrixView(frame, flags, definition, columns, 16) {}

    // The rows typed keys are looked up in (borrowed).
    void setKeyCommands(const GKeyCommandRows* rows) { rows_ = rows; }
    bool onKeyDown(const UKeyCode& key) override;
    // Selects the first row bound to the key; false when none is.
    bool selectKey(const UKeyCode& key);

private:
    const GKeyCommandRows* rows_ = nullptr;
};

// "List of key commands": every binding, read only. The rows are the caller's and outlive it. Stores
// its column layout when it goes. Main thread; made, run and released by the caller.
class UListKeyDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(UListKeyDialog, UModalDialog)
public:
    UListKeyDialog() = default;
    UListKeyDialog(const URect& rect, int32_t style, const char* title, const GKeyCommandRows* rows);
    ~UListKeyDialog() override;

    void update(CmObject* sender, int32_t code) override;
    UMatrixKeyView* getMatrixView() const { return view_; }

private:
    UMatrixKeyView* view_ = nullptr;
};

// "Search Key Command": commands whose titles begin with the typed text, with their first keys.
class UCommandSearchDialog : public UModalDialog {
    OX_ABSTRACT_CLASS(UCommandSearchDialog, UModalDialog)
public:
    explicit UCommandSearchDialog(GCommandManager* manager = nullptr);
    ~UCommandSearchDialog() override;

    void update(CmObject* sender, int32_t code) override;
    void search();
    // The translated category and the title of the selected row; false without one.
    bool getSelection(CmCString& category, CmCString& title) const;

    UStringValue* getSearchText() const { return searchText_.get(); }
    UMatrixView* getResultView() const { return resultView_; }
    const GKeyCommandRows& getResults() const { return results_; }

private:
    GCommandManager* manager_ = nullptr;
    FRef<UStringValue> searchText_;
    UMatrixView* resultView_ = nullptr;
    GKeyCommandRows results_;
};

// The settings section and key that keep both dialogs' column layout.
constexpr const char* kListKeyDialogSection = "ListKeyDialog";
constexpr const char* kListKeyDialogColumns = "Columns";
// Stores the default layout when the section is still empty; true.
bool initListKeyDialogColumns();

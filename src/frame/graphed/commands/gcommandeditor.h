// The key command editor: the dialog (GCommandEditor) and its content (GCommandEditorView) in which
// the user sees the commands by category, binds typed keys to them, removes and resets bindings,
// finds, lists, exports and imports them, and shows the macro panel.
#pragma once

#include <cstdint>
#include <string>

#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/umodaldialog.h"

class GCommand;
class GCommandManager;
class GCommandStringList;
class UControl;
class UFrame;
class UKeyCodeEdit;
class ULabel;

// The editor's content. A view of the dialog (reference counted, main thread); the manager is
// borrowed (the global one outlives every dialog). A dependent of its key field while it lives.
class GCommandEditorView : public UView {
    OX_ABSTRACT_CLASS(GCommandEditorView, UView)
public:
    // Tags of the controls' values.
    enum Tag : int32_t {
        kCommandsList = 1000,
        kCategoriesList = 1001,
        kKeysList = 1002,
        kAssign = 1003,
        kRemove = 1004,
        kReset = 1005,
        kImport = 1006,
        kExport = 1007,
        kShowList = 1008,
    };

    GCommandEditorView() = default;
    GCommandEditorView(const URect& rect, GCommandManager* manager);
    GCommandEditorView(const GCommandEditorView&) = delete;
    ~GCommandEditorView() override;

    void fillCategories();
    bool fillCommands();
    void fillKeys();
    GCommand* getCommandAt(int32_t row) const;

    void assignKey();
    // True when the key may be bound: it is free, its command is gone, or the user agreed to take
    // it from the command that has it.
    bool checkConflict(const UKeyCode& key);
    void removeKey();
    void resetCommand();
    // With ask, only after the user agreed.
    void resetAll(bool ask);
    bool exportFile();
    bool importFile();
    bool showList();

    // Where export and import ask for the file (null: the file selector).
    // `save` tells export from import; `macrosOffered` whether macro files may be chosen. False
    // when the user cancelled.
    using FileChooser = bool (*)(bool save, const char* title, bool macrosOffered, std::string& path);
    static void setFileChooser(FileChooser chooser);

    void update(CmObject* sender, int32_t code) override;
    // "SelectCommand" with "Category" and "Title" selects that command.
    int32_t handleMessage(FMessage& message) override;

    GCommandManager* getManager() const { return manager_; }
    GCommand* getCurrentCommand() const { return currentCommand_; }
    int32_t getCategoryRow() const { return categoryRow_; }
    int32_t getCommandRow() const { return commandRow_; }
    int32_t getKeyRow() const { return keyRow_; }
    GCommandStringList* getCategoriesList() const { return categories_; }
    GCommandStringList* getCommandsList() const { return commands_; }
    GCommandStringList* getKeysList() const { return keys_; }
    UKeyCodeEdit* getKeyField() const { return keyField_; }
    ULabel* getInfoLabel() const { return info_; }

private:
    // The category and command names behind the selected rows; null when a row is missing.
    const char* categoryName() const;
    const char* commandName() const;
    void refreshFromManager();
    void clearKeyField();
    void showConflictInfo();

    GCommandManager* manager_ = nullptr;
    int32_t categoryRow_ = 0;
    int32_t commandRow_ = -1;
    GCommand* currentCommand_ = nullptr;
    GCommandStringList* categories_ = nullptr;
    GCommandStringList* commands_ = nullptr;
    GCommandStringList* keys_ = nullptr;
    int32_t keyRow_ = -1;
    UKeyCodeEdit* keyField_ = nullptr;
    ULabel* info_ = nullptr;
};

// The modal dialog "Key Commands"; made, run and released by GCommandManager::openEditor. Owns
// the macro panel while it is detached.
class GCommandEditor : public UModalDialog {
    OX_ABSTRACT_CLASS(GCommandEditor, UModalDialog)
public:
    enum Tag : int32_t { kOk = 1, kResetAll = 1000, kMacros = 1001, kSearch = 1002 };

    GCommandEditor() = default;
    explicit GCommandEditor(GCommandManager* manager);
    GCommandEditor(const GCommandEditor&) = delete;
    ~GCommandEditor() override;

    void update(CmObject* sender, int32_t code) override;
    // Hides the macro panel first, so the stored size never includes it.
    bool close() override;
    void showMacros(bool show);
    bool areMacrosShown() const;

    GCommandEditorView* getEditorView() const { return editorView_; }
    UFrame* getMacroFrame() const { return macroFrame_; }
    UControl* getMacrosButton() const { return macrosButton_; }

private:
    void resizeKeepingLayout(int32_t clientHeight);

    GCommandManager* manager_ = nullptr;
    UFrame* editorFrame_ = nullptr;
    GCommandEditorView* editorView_ = nullptr;
    UFrame* macroFrame_ = nullptr; // retained
    UControl* macrosButton_ = nullptr;
};

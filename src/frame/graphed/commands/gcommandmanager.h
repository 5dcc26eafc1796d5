// GCommandManager: the program's commands by category and name, the handlers that receive their
// actions, the key bindings (with those waiting for commands not made yet), the macros and the
// menus that list them; saving and loading the bindings and macros.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/gmodel.h"
#include "frame/gui/core/ukeycode.h"

class FArchive;
class GCommand;
class GCommandCategory;
class GKeyCommand;
class GMacroCommand;
class UMenu;

// One row of a default command table: category, name and key (all 0 for none).
struct GCommandTableRow {
    const char* category;
    const char* name;
    UKeyCode key;
};

// One global manager serves the program (get); any manager made later becomes the global one until
// it dies, when the program's own is global again (tests make their own). Reference-counted; the
// global one lives to the end of the process. It owns its categories (and so every command) and
// its bindings; handlers and macro menus are borrowed (each removes itself before it dies). Main
// thread only, no locks.
class GCommandManager : public GModel {
    OX_CLASS(GCommandManager, GModel)
public:
    GCommandManager();
    // Copies the flag and every list (copies of categories and bindings); it does not become the
    // global manager.
    GCommandManager(const GCommandManager& other);
    GCommandManager& operator=(const GCommandManager&) = delete;
    ~GCommandManager() override;

    static GCommandManager& get();

    // --- Categories and commands ---
    // Appends a category without looking for one of that name. True.
    bool addCategory(const char* name);
    GCommandCategory* findCategory(const char* name) const;
    int32_t countCategories() const { return static_cast<int32_t>(categories_.size()); }
    GCommandCategory* getCategoryAt(int32_t index) const;
    const std::vector<GCommandCategory*>& getCategories() const { return categories_; }
    // Releases the category with its commands, their bindings and their places in macros.
    void removeCategory(const char* name);

    // Appends the command to its category (made when missing) and binds the keys waiting for it.
    // Takes over the caller's ownership; null (the command released) when no category was had.
    GCommand* addCommand(GCommand* command);
    // Made with the key when one is given, else with the title; then addCommand.
    GCommand* createCommand(const char* category, const char* name, const UKeyCode* key, const char* title);
    GCommand* findCommand(const char* category, const char* name) const;
    // The existing command, else a new one without a key.
    GCommand* newCommand(const char* category, const char* name, const char* title);
    // One table row: the key joins the command's default keys and is bound unless already taken.
    GCommand* registerCommand(const char* category, const char* name, const UKeyCode& key);
    int32_t registerCommands(const GCommandTableRow* table, int32_t count);
    // Releases the first command of that name in the category with its bindings, after taking it
    // out of every macro.
    void removeCommand(const char* category, const char* name);

    // --- Bindings ---
    // True when nothing was added (no key, or the key is bound already); false when bound now.
    bool addKeyCommand(const char* category, const char* name, const UKeyCode& key);
    // Appends every binding of the command in binding order (borrowed); true when there was one.
    bool findKeyCommands(const char* category, const char* name, std::vector<GKeyCommand*>& into) const;
    bool findPendingKeyCommands(const char* category, const char* name, std::vector<GKeyCommand*>& into) const;
    // The binding of the key (at most one); true when found.
    bool findKeyCommandsByKey(const UKeyCode& key, std::vector<GKeyCommand*>& into) const;
    // Releases the binding of the key; false when there is none.
    bool removeKeyCommand(const UKeyCode& key);
    // Empties the bindings and the pending bindings. True.
    bool removeAllKeyCommands();
    const std::vector<GKeyCommand*>& getKeyCommands() const { return bindings_; }
    const std::vector<GKeyCommand*>& getPendingKeyCommands() const { return pending_; }
    // Runs the command bound to the key (character lowered); true when the key is bound, even to a
    // command that does not exist.
    bool handleKey(const UKeyCode& key);
    // The key a menu item of the command shows: its last binding, character upper-cased; the empty
    // key without a binding.
    UKeyCode getShortcut(const char* category, const char* name) const;

    // --- Handlers (the shared list that the dispatch of actions walks) ---
    void addHandler(CmObject* handler);
    void removeHandler(CmObject* handler);

    // --- Menus ---
    // Every menu item bound to a command shows the command's shortcut.
    void updateMenuShortcuts();
    // Items of that very command show the key.
    void updateMenuShortcut(GCommand* command, const UKeyCode& key);
    // A new "Macros" menu (one reference for the caller), remembered and filled.
    UMenu* createMacroMenu();
    void removeMacroMenu(UMenu* menu);
    void fillMacroMenu(UMenu* menu);
    // Refills every remembered macro menu.
    void macrosChanged();

    // --- Macros ---
    // The macro of that name, made when missing; null when a command of that name is no macro.
    GMacroCommand* newMacro(const char* name, const char* title);
    GMacroCommand* addMacro(const char* name, const UKeyCode& key);
    // Gives the macro a new name and title; its key bindings go with it. False for a macro that is
    // not in "Macro" or an empty name.
    bool renameMacro(GMacroCommand* macro, const char* name, const char* title);
    bool areMacrosEnabled() const { return macrosEnabled_; }
    void setMacrosEnabled(bool enabled) { macrosEnabled_ = enabled; }

    // --- Storage ---
    // "Categories" with the bindings, then "Macros". True.
    bool store(FAttributes& attributes) override;
    bool storeKeyCommands(FAttributes& attributes);
    bool storeMacros(FAttributes& attributes);
    // Macros, then bindings; then the macro menus, the menu shortcuts and change 1. True.
    bool restore(FAttributes& attributes) override;
    bool restoreMacros(FAttributes& attributes);
    bool restoreKeyCommands(FAttributes& attributes);
    // The older binary file: a count, then the binding records.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The settings store's hooks: "Key Commands" at start-up (the older "Key Commands.bin" when it
    // cannot be loaded) and at exit.
    static void loadKeyCommands();
    static bool saveKeyCommands();
    // Where the alert "Could not read keycommands" goes (null: the standard error stream, until
    // the program's alert boxes exist).
    using AlertFunction = void (*)(const char* text);
    static void setAlertFunction(AlertFunction function);

    // Kind 0 runs the key command editor over this manager (openEditor); null in every case.
    CmObject* createEditor(int32_t kind) override;
    CmObject* openEditor(int32_t kind);

private:
    void releaseBindingsOf(const char* category, const char* name);
    // Takes the command out of every macro's steps.
    void forgetStep(GCommand* command);
    void showShortcut(const char* category, const char* name);
    // Every menu of the main bar and of the windows' bars, submenus included.
    std::vector<UMenu*> collectMenus() const;

    std::vector<GCommandCategory*> categories_; // owned
    std::vector<UMenu*> macroMenus_;            // borrowed
    std::vector<GKeyCommand*> bindings_;        // owned
    std::vector<GKeyCommand*> pending_;         // owned
    bool macrosEnabled_ = true;
};

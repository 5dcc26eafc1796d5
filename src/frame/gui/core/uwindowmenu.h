// UWindowMenu: the Window menu of a menu bar: commands that close, minimise, restore and arrange
// the windows, and below them the list of open windows, owned windows under their owners.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/gui/core/umenu.h"

class UMenuBar;
class UWindow;

// Made by createWindowMenu and owned by its bar like any of the bar's menus; it lives as long as the
// bar. It answers to its class name as a plain menu. Entries and overflow places hold their windows
// without references: a window is removed (removeWindow) before it dies. Main thread.
class UWindowMenu : public UMenu {
public:
    // Tags of the command items and of the window entries.
    static constexpr int32_t kMinimizeAllTag = -1000;
    static constexpr int32_t kRestoreAllTag = -999;
    static constexpr int32_t kCloseAllTag = -998;
    static constexpr int32_t kCloseTag = -997;
    static constexpr int32_t kBrowserTag = -996;
    static constexpr int32_t kWindowTag = -995;
    static constexpr int32_t kTileHorizontallyTag = -994;
    static constexpr int32_t kTileVerticallyTag = -993;
    static constexpr int32_t kCascadeTag = -992;
    // Windows listed at most; the others wait in the overflow list.
    static constexpr int32_t kMaxEntries = 10;

    // Builds the menu into the bar, with the window manager's "Window Layouts" submenu when asked;
    // false when the bar has a Window menu already (or there is no bar).
    static bool createWindowMenu(UMenuBar* bar, bool withLayouts);
    // The bar's Window menu, or null.
    static UWindowMenu* find(UMenuBar* bar);

    // The operations a bar offers for its Window menu; nothing (or -1 for the message) without one.
    static void addWindow(UMenuBar* bar, UWindow* window);
    static void removeWindow(UMenuBar* bar, UWindow* window);
    static void renameWindow(UMenuBar* bar, UWindow* window);
    // 0 for anything but 1002; -1 without a Window menu; else performs the command of "Tag" (1).
    static int32_t handleBarMessage(UMenuBar* bar, FMessage& message);

    // What windows tell the Window menus: a window was added to an owner (null or the desktop for a
    // top-level window), removed from it, or renamed. Where each window keeps its own bar, the
    // owner's bar and the bars of further owners that keep their own window list hear of it (a
    // top-level window goes to the main bar); in the other modes the main bar does. A removal also
    // reaches the main bar, so that no bar keeps an entry of a window that dies.
    static void windowAdded(UWindow* owner, UWindow* window);
    static void windowRemoved(UWindow* owner, UWindow* window);
    static void windowRenamed(UWindow* window);

    ~UWindowMenu() override = default;

    void addWindow(UWindow* window);
    void removeWindow(UWindow* window);
    void renameWindow(UWindow* window);
    // The command of a tag; false for a tag that is no command.
    bool runCommand(int32_t tag);
    // The command items send 1002 here with their "Tag".
    int32_t handleMessage(FMessage& message) override;

    int32_t getFixedCount() const { return fixedCount_; }
    const std::vector<UWindow*>& getOverflow() const { return overflow_; }
    int32_t countEntries() const;
    // The entry text of a window: its name, indented by two blanks per owner when owned windows
    // are listed under their owners.
    std::string entryText(UWindow* window) const;

private:
    explicit UWindowMenu(const char* title);

    // Owned windows are listed under their owners (always, except where each window keeps its own
    // bar and this bar's window keeps no window list).
    bool isIndented() const;
    UWindow* barWindow() const;
    // The position of the window's entry, or -1.
    int32_t findEntry(const UWindow* window) const;
    UWindow* entryWindow(int32_t position) const;
    // Removes the entry at the position and lists the first waiting window instead.
    void dropEntry(int32_t position);
    // Every listed and waiting window, in menu order then overflow order.
    std::vector<UWindow*> allWindows() const;
    void arrange(int32_t tag);
    void openBrowser();
    void closeAll();

    std::vector<UWindow*> overflow_;
    int32_t fixedCount_ = 0;
};

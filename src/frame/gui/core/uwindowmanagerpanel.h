// UWindowManagerPanel: the floating panel in which the user activates, creates, renames and
// removes window layouts; it follows the window manager, so every change of the list shows at once.
#pragma once

#include <set>

#include "frame/gui/core/uwindow.h"

// Made by UWindowManager::openOrganizer with one reference, handed to the window (released by
// close). Lives in the desktop's panel plane; main thread.
class UWindowManagerPanel : public UWindow {
    OX_CLASS(UWindowManagerPanel, UWindow)
public:
    // Button tags.
    enum : int32_t { kOk = 1, kRemove = 10001, kActivate = 10002, kNew = 10005 };
    // Key codes the list answers.
    enum : int32_t { kReturnKey = 4, kEscapeKey = 6, kEnterKey = 19 };
    // Name edits carry this tag plus their row.
    static constexpr int32_t kNameTagBase = 1000;

    UWindowManagerPanel();
    UWindowManagerPanel(const UWindowManagerPanel& other) : UWindow(other) {}
    ~UWindowManagerPanel() override;

    int32_t getRowCount() const { return rowCount_; }
    const std::set<int32_t>& getSelection() const { return selection_; }
    void select(int32_t row, bool add = false);
    bool isKeepOpen() const { return keepOpen_; }
    void setKeepOpen(bool keep) { keepOpen_ = keep; }
    // The row whose name cell is open for editing, -1 for none.
    int32_t getEditingRow() const { return editingRow_; }

    void onButton(int32_t tag);
    // True when the list took the key (escape is never reported as taken).
    bool onListKey(int32_t code);
    // A name edit ended: renames the layout at tag minus 1000.
    bool onNameEdited(int32_t tag, const char* text);
    void activateRow(int32_t row);

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;

    // Drawing and clicks: the list with its "#" and "Layout Name" columns, the "Keep window open"
    // check box and the buttons "OK", "Remove", "Activate" and "New" in one row below it. The
    // rectangles are in the panel's local (client) coordinates; a row past the list is empty.
    static constexpr int32_t kRowHeight = 16;
    static constexpr int32_t kNumberWidth = 25;
    static constexpr int32_t kNameWidth = 140;
    URect getListRect() const;
    URect getRowRect(int32_t row) const;
    URect getCheckBoxRect() const;
    URect getButtonRect(int32_t tag) const;
    bool drawWindow(const URect& update) override;
    // A click on a row selects it (with Shift or Ctrl it joins the selection), on the check box
    // switches keep-open, on a button does its action.
    bool onMouseDown(const UPoint& where) override;

private:
    void requestClose();

    int32_t rowCount_ = 0;
    std::set<int32_t> selection_;
    bool keepOpen_ = false;
    int32_t editingRow_ = -1;
};

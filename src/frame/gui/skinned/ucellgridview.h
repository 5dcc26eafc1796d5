// UCellGridView, a view of equal cells in a grid; UGridOptionMenu, the option menu that pops up such a
// grid; and the tracking of the grid popup.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/uoptionmenu.h"

// Reference counted like every view. Subclasses draw the cells. Main thread.
class UCellGridView : public UView {
    OX_ABSTRACT_CLASS(UCellGridView, UView)
public:
    // Orientation 1 fills the grid column by column, anything else row by row.
    UCellGridView(int32_t perLine, int32_t count, int32_t cellWidth, int32_t cellHeight, int32_t orientation);
    UCellGridView(const UCellGridView& other) = default;

    // Draws cell `index` plain or highlighted; -1 is ignored.
    virtual void drawCell(int32_t index, bool highlighted) = 0;
    bool draw(const URect& update) override;

    URect getCellRect(int32_t index) const;
    URect getAllCellsRect() const;
    // The first cell holding the point (local coordinates), or -1.
    int32_t findCell(const UPoint& where) const;
    int32_t getCount() const { return count_; }

private:
    int16_t perLine_;
    int16_t count_;
    int16_t cellWidth_;
    int16_t cellHeight_;
    int16_t orientation_;
};

// The grid pops up at a screen point until the mouse button state changes; the cell under the pointer
// then, or -1.
int32_t trackCellGridPopup(UCellGridView* grid, const UPoint& screen);

// An option menu whose popup is a grid of cells. It takes over its creator's reference to the grid.
// Answers to the class name "UOptionMenu".
class UGridOptionMenu : public UOptionMenu {
public:
    UGridOptionMenu(const URect& rect, const char* name, UCellGridView* grid, UValue* value);
    UGridOptionMenu(const UGridOptionMenu& other);
    ~UGridOptionMenu() override;

    bool drawFrame(const URect& update) override { return UOptionMenu::drawFrame(update); }
    bool redraw(const URect& rect) override { return UView::redraw(rect); }
    bool onMouseDown(const UPoint& where) override;

private:
    UCellGridView* grid_ = nullptr;
};

// Cell grids: the layout of the cells, the grid option menu and the popup that tracks the grid.
#include "frame/gui/skinned/ucellgridview.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upopupwindow.h"
#include "frame/values/uvalue.h"

// Unnamed in the registry: only its subclasses are made.
OX_UNREGISTERED_CLASS(UCellGridView)

namespace {
constexpr int32_t kGridPopupStyle = 210;
constexpr int32_t kSettleTime = 100;
} // namespace

UCellGridView::UCellGridView(int32_t perLine, int32_t count, int32_t cellWidth, int32_t cellHeight, int32_t orientation)
    : UView(URect(), ""), perLine_(static_cast<int16_t>(perLine > 0 ? perLine : 1)), count_(static_cast<int16_t>(count)),
      cellWidth_(static_cast<int16_t>(cellWidth)), cellHeight_(static_cast<int16_t>(cellHeight)),
      orientation_(static_cast<int16_t>(orientation))
{
    UView::setSize(getAllCellsRect(), false);
    updateClientRect();
}

URect UCellGridView::getCellRect(int32_t index) const
{
    const int32_t a = index / perLine_, b = index % perLine_;
    const int32_t x = orientation_ == 1 ? a * cellWidth_ : b * cellWidth_;
    const int32_t y = orientation_ == 1 ? b * cellHeight_ : a * cellHeight_;
    return URect(x, y, x + cellWidth_, y + cellHeight_);
}

URect UCellGridView::getAllCellsRect() const
{
    URect all;
    for (int32_t i = 0; i < count_; ++i)
        all.join(getCellRect(i));
    return all;
}

int32_t UCellGridView::findCell(const UPoint& where) const
{
    for (int32_t i = 0; i < count_; ++i)
        if (getCellRect(i).pointInside(where))
            return i;
    return -1;
}

bool UCellGridView::draw(const URect&)
{
    for (int32_t i = 0; i < count_; ++i)
        drawCell(i, false);
    return true;
}

int32_t trackCellGridPopup(UCellGridView* grid, const UPoint& screen)
{
    if (!grid)
        return -1;
    UNestedLoop& loop = UNestedLoop::get();
    const URect place(screen.x, screen.y, screen.x + grid->getSize().getWidth(), screen.y + grid->getSize().getHeight());
    auto* popup = new UPopupWindow(place, kGridPopupStyle, "");
    popup->setBackgroundBrush(UBrush(1));
    grid->retain();
    popup->addView(grid);
    popup->show();
    loop.sleep(kSettleTime);
    const int32_t buttons = loop.getMouseButtons();
    int32_t current = -1;
    while (loop.getMouseButtons() == buttons && loop.flushPaintAndTimers()) {
        UPoint p = loop.getMousePosition();
        grid->screenToLocal(p);
        const int32_t cell = grid->findCell(p);
        if (cell >= 0 && cell != current) {
            grid->drawCell(current, false);
            grid->drawCell(cell, true);
            current = cell;
        } else if (cell < 0) {
            grid->drawCell(current, false);
            current = -1;
        }
    }
    popup->hide();
    popup->close();
    if (UController* controller = UController::get())
        controller->processPendingMessages();
    return current;
}

UGridOptionMenu::UGridOptionMenu(const URect& rect, const char* name, UCellGridView* grid, UValue* value)
    : UOptionMenu(rect, kNoAutoWidth, value, name, 0), grid_(grid)
{
    getValueObject()->setMin(0);
    getValueObject()->setMax(grid_ ? grid_->getCount() - 1 : 0);
}

UGridOptionMenu::UGridOptionMenu(const UGridOptionMenu& other) : UOptionMenu(other), grid_(other.grid_)
{
    if (grid_)
        grid_->retain();
}

UGridOptionMenu::~UGridOptionMenu()
{
    if (grid_)
        grid_->release();
}

bool UGridOptionMenu::onMouseDown(const UPoint&)
{
    UPoint at(0, 0);
    localToScreen(at);
    const int32_t index = trackCellGridPopup(grid_, at);
    if (index >= 0)
        getValueObject()->setUserValue(index);
    return true;
}

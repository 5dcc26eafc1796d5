// The column header: drawing the cells, hover tracking of edges and cells, resizing, sorting,
// reordering by dragging a cell as a sprite, and the context menu that shows and hides columns.
#include "frame/base/fref.h"
#include "frame/gui/controls/ucolumnview.h"

#include <algorithm>
#include <memory>

#include "collect/cmbitset.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ucolumnlist.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UColumnView, 0)

namespace {

constexpr int32_t kPressed = 0x1;
constexpr int32_t kEdgeSlack = 3;
constexpr int32_t kTitleInset = 5;
constexpr int32_t kTitleAlign = 1;
constexpr int32_t kHeaderBrush = 14;
constexpr int32_t kTitleFont = 11;
constexpr int32_t kSplitCursor = 8;
constexpr int32_t kMoveCursor = 5;
UTranslatableString kShowAllText("Show All");
UTranslatableString kHideAllText("Hide All");

UWindow* columnViewWindowOf(UView* view)
{
    UView* window = view->getWindow();
    return fCast<UWindow>(window);
}

void showCursor(UView* view, int32_t number)
{
    if (UController* controller = UController::get())
        controller->setCursor(number < 0 ? nullptr : UCursor::get(number), view);
}

// Holds the pointer loop of a gesture: true while a button is held and the program goes on.
bool stillPressed(UView* view)
{
    UController* controller = UController::get();
    if (!controller || view->getMouseButtons() == 0)
        return false;
    controller->flushPaintAndTimers();
    return !UController::isQuitting();
}

} // namespace

UColumnView::UColumnView(int32_t height, UColumnList* list, UView* owner)
    : UColumnView(URect(0, -height, 0, -1), list, owner)
{
}

UColumnView::UColumnView(const URect& frame, UColumnList* list, UView* owner) : UView(frame, nullptr), owner_(owner)
{
    setAttachment(0x700);
    if (UScheme* scheme = getScheme())
        font_ = scheme->getFont(kTitleFont);
    attachList(list);
}

UColumnView::UColumnView() = default;

UColumnView::UColumnView(const UColumnView& other) : UView(other), owner_(other.owner_), font_(other.font_)
{
    attachList(other.list_.get());
}

UColumnView::~UColumnView() { attachList(nullptr); }

void UColumnView::attachList(UColumnList* list)
{
    if (list_.get() == list)
        return;
    if (list_)
        list_->removeDependent(this);
    list_ = FRef<UColumnList>::retain(list);
    resizeColumn_ = clickColumn_ = nullptr;
    if (list_)
        list_->addDependent(this);
}

void UColumnView::setColumnList(UColumnList* list)
{
    if (list == list_.get())
        return;
    attachList(list);
    if (isAttached())
        refresh();
}

void UColumnView::refresh()
{
    invalidate();
    if (!isDrawingDeferred())
        if (UWindow* window = columnViewWindowOf(this))
            window->paint(true);
}

void UColumnView::update(CmObject* sender, int32_t)
{
    if (sender && sender == list_.get())
        refresh();
}

void UColumnView::drawTitle(UDrawPort& port, const UColumn& column, const URect& box)
{
    port.drawText(column.title.getText(), box, kTitleAlign, kTitleInset);
}

bool UColumnView::draw(const URect& update)
{
    if (!list_)
        return false;
    UDrawPort port(this);
    UScheme* scheme = getScheme();
    UView* scroll = getScrollView();
    const bool neverBlit = scroll && (static_cast<UScrollView*>(scroll)->getScrollFlags() & UScrollView::kNeverBlit);
    if (scheme && !neverBlit) {
        port.setBrush(scheme->getBrush(kHeaderBrush));
        port.fillRect(update);
    }
    port.setFont(font_);
    URect cell(0, 0, getWidth(), getHeight());
    const int32_t visible = list_->countVisible();
    if (visible < 2) {
        cell.right += 2;
        if (scheme)
            scheme->drawHeaderCell(port, cell, 0);
        if (visible == 1)
            drawTitle(port, *list_->getVisibleColumn(0), cell);
        return true;
    }
    URect clip;
    port.getClipRect(clip);
    const int32_t headerRight = getWidth();
    for (int32_t i = 0; i < list_->getCount(); ++i) {
        const UColumn& column = *list_->getColumnAt(i);
        if (!column.isVisible())
            continue;
        cell.right = cell.left + column.width;
        port.setClipRect(clip);
        if (scheme)
            scheme->drawHeaderCell(port, cell, 0);
        URect text(cell);
        if ((list_->flags & UColumnList::kSortable) && column.number == list_->sortingColumn) {
            const int32_t inset = cell.getHeight() / 4;
            URect arrow(cell.left + inset, cell.top + inset, cell.left + cell.getHeight() - inset, cell.bottom - inset);
            if (scheme)
                scheme->drawSortArrow(port, arrow, (list_->flags & UColumnList::kDescending) != 0);
            text.left = cell.left + cell.getHeight();
        }
        text.right -= kTitleInset;
        URect textClip(text);
        textClip.intersect(clip);
        port.setClipRect(textClip);
        drawTitle(port, column, text);
        cell.left = cell.right;
        if (cell.right > headerRight)
            break;
    }
    port.setClipRect(clip);
    if (cell.left < headerRight && scheme)
        scheme->drawHeaderCell(port, URect(cell.left, cell.top, headerRight + 2, cell.bottom), 0);
    return true;
}

bool UColumnView::reactsToClicks(const UColumn& column) const
{
    return ((list_->flags & UColumnList::kMovable) && (column.flags & UColumn::kMovable)) ||
           ((list_->flags & UColumnList::kSortable) && (column.flags & UColumn::kSortable));
}

bool UColumnView::onMouseMove(const UPoint& where)
{
    if ((trackState_ & kPressed) || !list_ || !(list_->flags & UColumnList::kInteractive) || list_->getCount() < 2)
        return true;
    const bool hadResize = resizeColumn_ != nullptr;
    const bool hadMovable = clickColumn_ && (clickColumn_->flags & UColumn::kMovable);
    resizeColumn_ = clickColumn_ = nullptr;
    int32_t left = 0;
    for (int32_t i = 0; i < list_->getCount(); ++i) {
        UColumn* column = list_->getColumnAt(i);
        if (!column->isVisible())
            continue;
        const int32_t right = left + column->width;
        if (where.x >= right - kEdgeSlack && where.x <= right + kEdgeSlack) {
            resizeColumn_ = column;
            break;
        }
        if (reactsToClicks(*column) && where.x > left && where.x < right) {
            clickColumn_ = column;
            break;
        }
        left = right;
        if (left + kEdgeSlack > where.x)
            break;
    }
    if (resizeColumn_) {
        if (!hadResize)
            showCursor(this, kSplitCursor);
    } else if (clickColumn_ && (clickColumn_->flags & UColumn::kMovable)) {
        if (!hadMovable)
            showCursor(this, kMoveCursor);
    } else if (hadResize || hadMovable) {
        showCursor(this, -1);
    }
    return true;
}

bool UColumnView::onMouseEnter(const UPoint& where)
{
    onMouseMove(where);
    return true;
}

bool UColumnView::onMouseExit(const UPoint&)
{
    if (!(trackState_ & kPressed)) {
        if (resizeColumn_ || clickColumn_)
            showCursor(this, -1);
        resizeColumn_ = clickColumn_ = nullptr;
    }
    return true;
}

bool UColumnView::onMouseDown(const UPoint& where)
{
    trackState_ |= kPressed;
    if (list_) {
        if (resizeColumn_)
            resize(*resizeColumn_);
        else if (clickColumn_ && (list_->flags & (UColumnList::kMovable | UColumnList::kSortable)))
            click(*clickColumn_, where);
    }
    trackState_ &= ~kPressed;
    return true;
}

void UColumnView::resize(UColumn& column)
{
    UWindow* window = columnViewWindowOf(this);
    if (!window)
        return;
    const int32_t startWidth = column.width;
    int32_t accumulated = 0;
    URect visible;
    getVisibleRect(visible);
    const int32_t startLeft = visible.left;
    UPoint p;
    window->getMousePosition(p);
    while (stillPressed(this)) {
        const UPoint previous = p;
        window->getMousePosition(p);
        UPoint local(p);
        windowToLocal(local);
        if (local.x < visible.left || local.x > visible.right) {
            makePointVisible(local);
            getVisibleRect(visible);
        }
        p.x += visible.left - startLeft; // the header scrolled under the pointer
        if (p.x == previous.x && p.y == previous.y)
            continue;
        accumulated += p.x - previous.x;
        const int32_t width = std::max(startWidth + accumulated, column.minWidth);
        if (width == column.width)
            continue;
        column.width = width;
        const bool deferred = window->isDrawingDeferred();
        window->setDeferDrawing(true);
        list_->changed(1);
        FDependencies::flushDeferred();
        window->setDeferDrawing(deferred);
        window->paint(true);
        getVisibleRect(visible);
    }
}

void UColumnView::click(UColumn& column, const UPoint& where)
{
    if (list_->getCount() < 2)
        return;
    UController* controller = UController::get();
    const bool sortable = (list_->flags & UColumnList::kSortable) && (column.flags & UColumn::kSortable);
    if (sortable && !(controller && controller->detectDrag())) {
        if (column.number == list_->sortingColumn) {
            list_->flags ^= UColumnList::kDescending;
            list_->flags |= UColumnList::kSortToggled;
        } else {
            list_->sortingColumn = static_cast<int16_t>(column.number);
            list_->flags &= ~UColumnList::kDescending;
        }
        list_->flags |= UColumnList::kSortChanged;
        list_->changed(1);
        list_->flags &= ~(UColumnList::kSortChanged | UColumnList::kSortToggled);
        return;
    }
    if (column.flags & UColumn::kMovable)
        reorder(column, where);
}

void UColumnView::drawDraggedCell(UDrawPort& port, USprite& sprite)
{
    URect r = sprite.getRect();
    r.left += 1;
    r.top += 1;
    if (auto* column = static_cast<UColumn*>(sprite.getOwner())) {
        if (UScheme* scheme = UScheme::getDefaultScheme()) {
            port.setBrush(scheme->getBrush(kHeaderBrush));
            port.fillRect(r);
        }
        URect clip;
        port.getClipRect(clip);
        URect textClip(r.left, r.top, r.right - kTitleInset, r.bottom);
        textClip.intersect(clip);
        port.setClipRect(textClip);
        port.drawText(column->title.getText(), r, kTitleAlign, kTitleInset);
        port.setClipRect(clip);
    }
    UPen pen(0); // standard colour 0
    pen.width = 2;
    port.setPen(pen);
    port.frameRect(r);
}

void UColumnView::reorder(UColumn& column, const UPoint& where)
{
    int32_t start = -1;
    for (int32_t i = 0; i < list_->getCount(); ++i)
        if (list_->getColumnAt(i) == &column)
            start = i;
    int32_t left = 0, right = 0;
    if (start < 0 || !list_->getColumnBoundsAt(start, left, right))
        return;
    FRef<USprite> sprite = FRef<USprite>::adopt(new USprite(URect(left, 0, right, getHeight()), 0, drawDraggedCell, UPoint(0, 0), &column));
    int32_t drag = 0;
    UPoint previous(where);
    URect visible;
    getVisibleRect(visible);
    {
        auto port = std::make_unique<UDrawPort>(this);
        port->setFont(font_);
        sprite->show(*port, sprite->getRect());
        while (stillPressed(this)) {
            UPoint m;
            getMousePosition(m);
            if (m.x < visible.left || m.x > visible.right) {
                sprite->hide(*port);
                port.reset();
                if (makePointVisible(m))
                    getVisibleRect(visible);
                drag += m.x - previous.x;
                previous = m;
                port = std::make_unique<UDrawPort>(this);
                port->setFont(font_);
                sprite->setPosition(UPoint(drag, 0));
                sprite->show(*port, visible);
            } else if (m.x != previous.x || m.y != previous.y) {
                drag += m.x - previous.x;
                sprite->moveTo(*port, UPoint(drag, 0));
                previous = m;
            }
        }
        sprite->hide(*port);
    }
    if (drag == 0)
        return;
    const int32_t target = left + drag;
    int32_t d = 0;
    int32_t edge = 0;
    for (int32_t i = 0; i < list_->getCount(); ++i) {
        if (edge > target)
            break;
        ++d;
        const UColumn* c = list_->getColumnAt(i);
        if (c->isVisible())
            edge += c->width;
    }
    if (d == start)
        return;
    for (int32_t i = std::min(start, d); i <= std::max(start, d) && i < list_->getCount(); ++i)
        if (!(list_->getColumnAt(i)->flags & UColumn::kMovable))
            return;
    UColumn* taken = list_->takeColumnAt(start);
    if (start < d)
        --d;
    list_->insertColumnAt(d, taken);
    list_->flags |= UColumnList::kSortChanged;
    list_->changed(1);
    list_->flags &= ~UColumnList::kSortChanged;
}

int32_t UColumnView::handleMessage(FMessage& message)
{
    if (!list_)
        return 0;
    if (message.isId(FMessageId::kContextMenuRequest)) {
        CmObject* object = message.getObject("ContextMenu");
        if (!object || !object->isKindOf<UContextMenu>())
            return 0;
        auto* menu = static_cast<UContextMenu*>(object);
        int32_t added = 0;
        for (int32_t i = 0; i < list_->getCount(); ++i) {
            const UColumn& column = *list_->getColumnAt(i);
            if (!(column.flags & UColumn::kHideable))
                continue;
            if (UMenuItem* item = menu->addItem(column.title.getText(), kColumnItem + column.number, this, nullptr, 0)) {
                item->setChecked(column.isVisible());
                ++added;
            }
        }
        if (added > 1) {
            menu->addItem("~-~");
            menu->addItem(kShowAllText.getText(), kShowAll, this, nullptr, 0);
            menu->addItem(kHideAllText.getText(), kHideAll, this, nullptr, 0);
        }
        return added > 0 ? 1 : 2;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        if (tag - kColumnItem >= 0 && tag - kColumnItem < list_->getCount()) {
            CmObject* object = message.getObject("MenuItem");
            const bool checked = object && object->isKindOf<UMenuItem>() && static_cast<UMenuItem*>(object)->isChecked();
            list_->setColumnVisible(tag - kColumnItem, !checked);
            return 1;
        }
        if (tag == kShowAll || tag == kHideAll) {
            CmBitSet visible;
            list_->getVisibility(visible);
            if (tag == kShowAll)
                visible.setAll();
            else
                visible.clearAll();
            list_->applyVisibility(visible);
            return 1;
        }
    }
    return 0;
}

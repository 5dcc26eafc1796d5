// The scroll view: its layout of clip view, bars and header, the scroll ranges, moving the client
// when a value changes (by blitting what stays visible), wheel and middle-button drag, and the clip
// view that draws around the client.
#include "frame/base/fref.h"
#include "frame/gui/core/uscrollview.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uscrollvalue.h"

OX_REGISTER_CLASS(UScrollView, 0)
OX_REGISTER_CLASS(UScrollClient, 0)

namespace {

constexpr int32_t kMiddleButton = 2;
constexpr int32_t kBarMetric = 6;
constexpr int32_t kBackgroundBrush = 18;
constexpr int32_t kMoveHandCursor = 5;
constexpr int32_t kSizeGripStyle = 0x800;

int32_t clampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

UWindow* windowOf(UView* view)
{
    UView* window = view->getWindow();
    return fCast<UWindow>(window);
}

} // namespace

UScrollView::UScrollView(const URect& frame, int32_t flags, UView* client, int32_t insetHeight)
    : UView(frame, nullptr), scrollFlags_(flags), client_(client), insetHeight_(insetHeight)
{
    UScheme* scheme = getScheme();
    if (scheme)
        backgroundBrush_ = scheme->getBrush(kBackgroundBrush);
    updateClientRect();

    URect area;
    clip_ = new UScrollClient(getVisibleArea(area));
    clip_->setAttachment(0xf00);
    if (client_)
        clip_->addView(client_);
    addView(clip_);

    struct Axis {
        UScrollValue*& value;
        UView*& bar;
        int32_t flag;
        int32_t orientation;
        int32_t attachment;
    };
    for (Axis axis : {Axis{horizontal_, horizontalBar_, kHorizontalBar, 0, 0xd00},
                      Axis{vertical_, verticalBar_, kVerticalBar, 1, 0xe00}}) {
        axis.value = new UScrollValue(0, 0);
        axis.value->addDependent(this);
        if (!(scrollFlags_ & axis.flag))
            continue;
        axis.value->setMax(10);
        URect barRect;
        if (axis.orientation == 0)
            getHorizontalBarRect(barRect);
        else
            getVerticalBarRect(barRect);
        UControl* bar = scheme ? scheme->createControl(UScheme::kScrollBar, barRect, axis.orientation, axis.value,
                                                       nullptr)
                               : nullptr;
        if (bar) {
            bar->setAttachment(axis.attachment);
            addView(bar);
            axis.bar = bar;
        }
    }
    updateScrollRanges();
}

UScrollView::UScrollView(const UScrollView& other)
    : UView(other), scrollFlags_(other.scrollFlags_), insetHeight_(other.insetHeight_),
      barInsets_(other.barInsets_), horizontalStep_(other.horizontalStep_), verticalStep_(other.verticalStep_),
      backgroundBrush_(other.backgroundBrush_)
{
    // A copy has no children: it shares the values only.
    replaceValue(vertical_, other.vertical_, nullptr);
    replaceValue(horizontal_, other.horizontal_, nullptr);
}

UScrollView::~UScrollView()
{
    replaceValue(vertical_, nullptr, nullptr);
    replaceValue(horizontal_, nullptr, nullptr);
}

void UScrollView::replaceValue(UScrollValue*& slot, UScrollValue* value, UView* bar)
{
    if (slot == value)
        return;
    if (slot) {
        slot->removeDependent(this);
        slot->release();
    }
    if (value) {
        value->retain();
        value->addDependent(this);
        if (bar && bar->isKindOf("UControl"))
            static_cast<UControl*>(bar)->setValueObject(value);
    }
    slot = value;
}

void UScrollView::setVerticalScrollValue(UScrollValue* value)
{
    replaceValue(vertical_, value, verticalBar_);
    updateScrollRanges();
}

void UScrollView::setHorizontalScrollValue(UScrollValue* value)
{
    replaceValue(horizontal_, value, horizontalBar_);
    updateScrollRanges();
}

bool UScrollView::setClient(UView* client)
{
    if (!clip_)
        return false;
    if (client_ && clip_->removeView(client_))
        client_->release();
    client_ = client;
    if (client_)
        clip_->addView(client_);
    updateScrollRanges();
    return true;
}

bool UScrollView::setHeaderView(UView* header)
{
    if (!(scrollFlags_ & kTopInset))
        return false;
    if (header_ && removeView(header_))
        header_->release();
    header_ = header;
    if (header_)
        addView(header_);
    return true;
}

int32_t UScrollView::getBarWidth()
{
    UScheme* scheme = getScheme();
    return scheme ? scheme->getMetric(kBarMetric) : 0;
}

URect& UScrollView::getVisibleArea(URect& out)
{
    const int32_t bar = getBarWidth();
    out = URect(0, (scrollFlags_ & kTopInset) ? insetHeight_ : 0, getWidth(), getHeight());
    if (scrollFlags_ & kHorizontalBar)
        out.bottom -= bar;
    if (scrollFlags_ & kVerticalBar)
        out.right -= bar;
    return out;
}

bool UScrollView::decideCornerReserved()
{
    reserveCorner_ = false;
    UWindow* window = windowOf(this);
    if (!window || !(window->getStyle() & kSizeGripStyle))
        return false;
    const int32_t bar = getBarWidth();
    UPoint corner(getWidth(), getHeight());
    localToWindow(corner);
    const URect& client = window->getClientRect();
    reserveCorner_ = client.right - bar < corner.x && client.bottom - bar < corner.y;
    return reserveCorner_;
}

URect& UScrollView::getHorizontalBarRect(URect& out)
{
    decideCornerReserved();
    const int32_t bar = getBarWidth();
    const int32_t width = getWidth();
    const int32_t height = getHeight();
    out = URect(0, (scrollFlags_ & kHorizontalBar) ? height - bar : height, width, height);
    if ((scrollFlags_ & kVerticalBar) || reserveCorner_)
        out.right -= bar;
    if (barInsets_.right > 0)
        out.right -= barInsets_.right;
    if (barInsets_.left > 0)
        out.left += barInsets_.left;
    return out;
}

URect& UScrollView::getVerticalBarRect(URect& out)
{
    decideCornerReserved();
    const int32_t bar = getBarWidth();
    const int32_t width = getWidth();
    out = URect(width, (scrollFlags_ & kTopInset) ? insetHeight_ : 0, width, getHeight());
    if ((scrollFlags_ & kHorizontalBar) || reserveCorner_)
        out.bottom -= bar;
    if (scrollFlags_ & kVerticalBar)
        out.left -= bar;
    if (barInsets_.bottom > 0)
        out.bottom -= barInsets_.bottom;
    if (barInsets_.top > 0)
        out.top += barInsets_.top;
    return out;
}

void UScrollView::updateClientRect()
{
    const int32_t b = (scrollFlags_ & kBorder) ? 2 : 0;
    const URect& frame = getSize();
    setClientRect(URect(b, b, frame.getWidth() - b, frame.getHeight() - b));
}

bool UScrollView::setScrollSteps(int32_t horizontal, int32_t vertical)
{
    horizontalStep_ = horizontal;
    verticalStep_ = vertical;
    updateScrollRanges();
    return true;
}

void UScrollView::setHorizontalPosition(int32_t position)
{
    if (horizontal_)
        horizontal_->setValue(position);
}

void UScrollView::setVerticalPosition(int32_t position)
{
    if (vertical_)
        vertical_->setValue(position);
}

int32_t UScrollView::getHorizontalPosition() const { return horizontal_ ? horizontal_->getValue() : 0; }
int32_t UScrollView::getVerticalPosition() const { return vertical_ ? vertical_->getValue() : 0; }

void UScrollView::setInsetHeight(int32_t height)
{
    insetHeight_ = height;
    URect r;
    if (clip_)
        clip_->setSize(getVisibleArea(r), true);
    updateScrollRanges();
    if (verticalBar_)
        verticalBar_->setSize(getVerticalBarRect(r), true);
}

void UScrollView::setHorizontalBarInsets(int32_t left, int32_t right)
{
    if (left > -2)
        barInsets_.left = left;
    if (right > -2)
        barInsets_.right = right;
    URect r;
    if (horizontalBar_)
        horizontalBar_->setSize(getHorizontalBarRect(r), true);
    updateScrollRanges();
}

void UScrollView::setVerticalBarInsets(int32_t top, int32_t bottom)
{
    if (top > -2)
        barInsets_.top = top;
    if (bottom > -2)
        barInsets_.bottom = bottom;
    URect r;
    if (verticalBar_)
        verticalBar_->setSize(getVerticalBarRect(r), true);
    updateScrollRanges();
}

bool UScrollView::moveValue(int32_t direction, bool page)
{
    UScrollValue* value = (direction == 1 || direction == -1) ? horizontal_
                          : (direction == 2 || direction == -2) ? vertical_
                                                                : nullptr;
    if (!value)
        return false;
    const int64_t amount = page ? value->getPageStep() : value->getStep();
    value->setValue(clampToInt(value->getValue() + (direction < 0 ? -amount : amount)));
    return true;
}

bool UScrollView::scrollPage(int32_t direction) { return moveValue(direction, true); }
bool UScrollView::scrollStep(int32_t direction) { return moveValue(direction, false); }

void UScrollView::updateRange(UScrollValue* value, int32_t step, int32_t visible, int32_t total)
{
    if (step > 0) {
        visible /= step;
        total = clampToInt((static_cast<int64_t>(total) + step - 1) / step);
    }
    visible = std::max(visible, 1);
    total = std::max(total, 1);
    value->setStep(step > 0 ? 1 : visible / 5);
    value->setPageStep(visible - visible / 10);
    const int32_t page = std::min(visible, total);
    value->setPageSize(page);
    value->setMax(total - page);
}

void UScrollView::updateScrollRanges()
{
    if (!client_ || !clip_ || (scrollFlags_ & kFrozenRanges))
        return;
    const URect& f = client_->getSize();
    if (horizontal_)
        updateRange(horizontal_, horizontalStep_, clip_->getWidth(), f.getWidth());
    if (vertical_)
        updateRange(vertical_, verticalStep_, clip_->getHeight(), f.getHeight());
}

void UScrollView::paintNow(UView* view, const URect& area)
{
    view->invalidate(area);
    if (UWindow* window = windowOf(this))
        window->paint(true);
}

void UScrollView::update(CmObject*, int32_t)
{
    if (!client_ || !clip_)
        return;
    const URect f = client_->getSize();
    int32_t dx = 0;
    int32_t dy = 0;
    if (horizontal_) {
        const int32_t offset = clampToInt(horizontalStep_ > 0 ? int64_t(horizontal_->getValue()) * horizontalStep_
                                                              : horizontal_->getValue());
        dx = offset + f.left;
        horizontalOffset_ = offset;
    }
    if (vertical_) {
        const int32_t offset = clampToInt(verticalStep_ > 0 ? int64_t(vertical_->getValue()) * verticalStep_
                                                            : vertical_->getValue());
        dy = offset + f.top;
        verticalOffset_ = offset;
    }
    if (dx == 0 && dy == 0)
        return;
    UWindow* window = windowOf(this);
    const bool live = window && !window->isDrawingDeferred();
    if (live)
        window->paint(false); // what the blit moves must be current

    if (dx != 0 && header_ && (scrollFlags_ & kHeaderScrolls)) {
        URect h = header_->getSize();
        h.left -= dx;
        header_->setSize(h, false);
        URect visible;
        if (live && !(scrollFlags_ & kNeverBlit) && header_->getVisibleRect(visible))
            paintNow(header_, visible);
        else
            header_->invalidate();
    }

    URect moved(f);
    moved.moveTo(UPoint(f.left - dx, f.top - dy));
    client_->setSize(moved, false);

    if (!window)
        return;
    if (window->isDrawingDeferred()) {
        clip_->invalidate();
        return;
    }
    URect all;
    clip_->getBounds(all);
    if (scrollFlags_ & kNeverBlit) {
        paintNow(clip_, all);
        return;
    }
    URect remaining(all);
    remaining.offset(dx, dy);
    if (remaining.intersect(all) && !remaining.isEmpty()) {
        URect visible;
        clip_->getVisibleRect(visible);
        {
            UDrawPort port(clip_);
            port.scrollRect(visible, UPoint(-dx, -dy));
        }
        // The strips the move uncovered are drawn by the next paint.
        if (dy > 0)
            clip_->invalidate(URect(visible.left, visible.bottom - dy, visible.right, visible.bottom));
        else if (dy < 0)
            clip_->invalidate(URect(visible.left, visible.top, visible.right, visible.top - dy));
        if (dx > 0)
            clip_->invalidate(URect(visible.right - dx, visible.top, visible.right, visible.bottom));
        else if (dx < 0)
            clip_->invalidate(URect(visible.left, visible.top, visible.left - dx, visible.bottom));
    } else {
        paintNow(clip_, all); // a jump past the whole view: nothing to blit
    }
}

int32_t UScrollView::handleMessage(FMessage& message)
{
    if (message.isName("Wheel")) {
        UScrollValue* value = vertical_ ? vertical_ : horizontal_;
        if (value && clip_) {
            const bool isVertical = value == vertical_;
            int32_t amount = isVertical ? clip_->getHeight() : clip_->getWidth();
            const int32_t step = isVertical ? verticalStep_ : horizontalStep_;
            if (step > 0)
                amount /= step;
            amount /= 5;
            value->setUserValue(clampToInt(value->getValue() - int64_t(message.getInt("Distance")) * amount));
        }
        return 1;
    }
    if (client_ && !message.isId(FMessageId::kContextMenuRequest))
        return client_->handleMessage(message);
    return 0;
}

bool UScrollView::drawFrame(const URect&)
{
    if (!(scrollFlags_ & kBorder))
        return true;
    UScheme* scheme = getScheme();
    if (!scheme)
        return true;
    UDrawPort port(this);
    port.enterFrame();
    const URect& frame = getSize();
    const bool both = reserveCorner_ || ((scrollFlags_ & kHorizontalBar) && (scrollFlags_ & kVerticalBar));
    scheme->drawScrollFrame(port, URect(frame.getWidth(), frame.getHeight()), both);
    return true;
}

bool UScrollView::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    if (!(scrollFlags_ & kNoBackground)) {
        UDrawPort port(this);
        port.setBrush(backgroundBrush_);
        port.fillRect(rect);
    }
    UView::draw(rect);
    return true;
}

bool UScrollView::onMouseDown(const UPoint& where)
{
    UController* controller = UController::get();
    if (!controller || controller->getClickButton() != kMiddleButton)
        return UView::onMouseDown(where);
    return middleDrag(where);
}

bool UScrollView::middleDrag(const UPoint& where)
{
    UView* window = getWindow();
    UController* controller = UController::get();
    if (!window || !controller)
        return false;
    FRef<FMessage> notice = FRef<FMessage>::adopt(new FMessage("WillScroll"));
    window->handleMessage(*notice);

    UPoint click;
    getMousePosition(click);
    (void)where;
    const int32_t startX = horizontal_ ? horizontal_->getValue() : 0;
    const int32_t startY = vertical_ ? vertical_->getValue() : 0;
    UCursor* previous = controller->getCursor();
    if (previous)
        previous->retain();
    controller->setCursor(UCursor::get(kMoveHandCursor), this);

    UPoint last(click);
    while (getMouseButtons() != 0) {
        UPoint now;
        getMousePosition(now);
        if (now.x != last.x || now.y != last.y) {
            if (vertical_)
                vertical_->setUserValue(clampToInt(int64_t(startY) + click.y - now.y));
            if (horizontal_)
                horizontal_->setUserValue(clampToInt(int64_t(startX) + click.x - now.x));
            last = now;
        }
        controller->flushPaintAndTimers();
        if (UController::isQuitting())
            break;
    }
    if (previous)
        controller->setCursor(previous, this); // the reference passes back to the controller
    return true;
}

void UScrollView::sizeChanged(const URect& oldClientRect)
{
    UView::sizeChanged(oldClientRect);
    UWindow* window = windowOf(this);
    if (!window) {
        updateScrollRanges();
        return;
    }
    const bool deferred = window->isDrawingDeferred();
    window->setDeferDrawing(true);
    updateScrollRanges();
    URect r;
    if (horizontalBar_)
        horizontalBar_->setSize(getHorizontalBarRect(r), true);
    if (verticalBar_)
        verticalBar_->setSize(getVerticalBarRect(r), true);
    if (horizontalBar_ && verticalBar_) {
        const int32_t bar = getBarWidth();
        URect bounds;
        getBounds(bounds);
        URect corner(bounds.right - bar, bounds.bottom - bar, bounds.right, bounds.bottom);
        if (scrollFlags_ & kBorder) {
            corner.right += 2;
            corner.bottom += 2;
            corner.left -= std::max(0, getWidth() - oldClientRect.getWidth());
            corner.top -= std::max(0, getHeight() - oldClientRect.getHeight());
        }
        invalidate(corner);
    }
    window->setDeferDrawing(deferred);
}

bool UScrollView::showFocus(bool show)
{
    focusShown_ = show;
    return true;
}

// ---- UScrollClient ----------------------------------------------------------------------------

UScrollView* UScrollClient::scrollView() const
{
    UView* parent = getParent();
    return fCast<UScrollView>(parent);
}

int32_t UScrollClient::handleMessage(FMessage& message)
{
    if (!message.isId(FMessageId::kContextMenuRequest) || message.getObject("BaseView") != this)
        return 0;
    UView* client = getFirstView();
    return client ? client->handleMessage(message) : 0;
}

bool UScrollClient::draw(const URect& update)
{
    UScrollView* owner = scrollView();
    const int32_t flags = owner ? owner->getScrollFlags() : 0;
    if (owner) {
        UDrawPort port(this);
        port.setBrush(owner->getBackgroundBrush());
        UView* client = getFirstView();
        if ((flags & UScrollView::kFillAroundClient) && client) {
            URect inner = client->getClientRect();
            inner.offset(client->getSize().left, client->getSize().top);
            URect bounds;
            getBounds(bounds);
            for (const URect& band : {URect(bounds.left, bounds.top, inner.left, bounds.bottom),
                                      URect(inner.left, bounds.top, inner.right, inner.top),
                                      URect(inner.right, bounds.top, bounds.right, bounds.bottom),
                                      URect(inner.left, inner.bottom, inner.right, bounds.bottom)})
                if (!band.isEmpty())
                    port.fillRect(band);
        } else if (!(flags & UScrollView::kNoBackground)) {
            port.fillRect(update);
        }
    }
    return UView::draw(update);
}

bool UScrollClient::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    UScrollView* owner = scrollView();
    UView* client = getFirstView();
    if (owner && client && (owner->getScrollFlags() & UScrollView::kNoBackground)) {
        URect outside(rect);
        if (outside.subtract(client->getSize()) && !outside.isEmpty()) {
            UDrawPort port(this);
            port.eraseRect(outside);
        }
    }
    return draw(rect);
}

bool UScrollClient::setChildSize(UView* child, const URect& frame, bool invalidate)
{
    if (child)
        child->setSize(frame, invalidate);
    if (UScrollView* owner = scrollView())
        owner->updateScrollRanges();
    return true;
}

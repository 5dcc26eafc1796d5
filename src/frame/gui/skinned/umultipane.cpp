// The multi-pane view: panes, tabs, their layout and drawing, tab clicks and Ctrl+Tab.
#include "frame/gui/skinned/umultipane.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"

OX_REGISTER_CLASS(UMultiPane, 0)

namespace {
constexpr int32_t kTabHeightMetric = 12;
constexpr int32_t kInsetMetric = 14;
constexpr int32_t kTabFont = 10;
constexpr int32_t kTabTextColor = 16;
constexpr int32_t kPaneFrame = 10;
constexpr int32_t kTabsLeft = 6;
} // namespace

UMultiPane::UMultiPane(const URect& rect, int32_t tabPosition) : UView(rect, nullptr), tabPosition_(tabPosition)
{
    updateClientRect();
    setWantsFocus(true);
}

UMultiPane::~UMultiPane()
{
    // The shown pane is a child through the same reference the list holds: take it out first.
    for (UView* pane : panes_)
        if (hasView(pane))
            UView::removeView(pane);
    for (UView* pane : panes_)
        pane->release();
}

UView* UMultiPane::getPane(int32_t index) const
{
    return index >= 0 && index < getPaneCount() ? panes_[static_cast<size_t>(index)] : nullptr;
}

void UMultiPane::layoutTabs()
{
    if (!isAttached())
        return;
    UScheme* scheme = getScheme();
    const UFont& font = scheme->getFont(kTabFont);
    int32_t widest = 0;
    for (UView* pane : panes_)
        widest = std::max(widest, UOffscreen::getTextWidthForFont(font, pane->getName()));
    tabWidth_ = widest > 0 ? widest + 18 : 0;
    const int32_t height = scheme->getMetric(kTabHeightMetric);
    tabRow_.left = kTabsLeft;
    tabRow_.right = getSize().getWidth() - 12;
    if (hasTabsAtTop()) {
        tabRow_.top = 0;
        tabRow_.bottom = height;
    } else {
        tabRow_.bottom = getSize().getHeight();
        tabRow_.top = tabRow_.bottom - height;
    }
}

void UMultiPane::updateClientRect()
{
    UScheme* scheme = getScheme();
    const int32_t inset = scheme->getMetric(kInsetMetric), tabs = scheme->getMetric(kTabHeightMetric);
    URect client(0, 0, getSize().getWidth(), getSize().getHeight());
    client.inset(inset);
    if (hasTabsAtTop())
        client.top += tabs;
    else
        client.bottom -= tabs;
    setClientRect(client);
}

bool UMultiPane::addView(UView* pane)
{
    if (!pane)
        return false;
    panes_.push_back(pane);
    if (active_ < 0)
        showPane(0);
    layoutTabs();
    return true;
}

bool UMultiPane::removeView(UView* pane)
{
    auto found = std::find(panes_.begin(), panes_.end(), pane);
    if (found == panes_.end())
        return false;
    const bool wasShown = hasView(pane);
    if (wasShown)
        UView::removeView(pane); // the child list shared the list's reference
    panes_.erase(found);
    if (wasShown)
        showPane(0);
    return false;
}

void UMultiPane::showPane(int32_t index)
{
    while (UView* child = getFirstView()) {
        // A shown pane is held by the list: the reference the child list gave back stays there.
        UView::removeView(child);
        if (std::find(panes_.begin(), panes_.end(), child) == panes_.end())
            child->release();
    }
    if (UView* pane = getPane(index)) {
        UView::addView(pane);
        FMessage message("SetActivePane");
        pane->handleMessage(message);
    }
    active_ = index;
    invalidate();
}

void UMultiPane::sizeChanged(const URect& oldClientRect)
{
    layoutTabs();
    updateClientRect();
    // Hidden panes follow the size too, by the same attachment rules as the shown one.
    const int32_t dw = getWidth() - oldClientRect.getWidth(), dh = getHeight() - oldClientRect.getHeight();
    for (UView* pane : panes_) {
        if (hasView(pane))
            continue;
        const uint32_t attach = pane->getAttachment();
        URect frame = pane->getSize();
        if (attach & kAttachRight) {
            frame.right += dw;
            if (!(attach & kAttachLeft))
                frame.left += dw;
        }
        if (attach & kAttachBottom) {
            frame.bottom += dh;
            if (!(attach & kAttachTop))
                frame.top += dh;
        }
        if (!frame.isEqual(pane->getSize()))
            pane->setSize(frame, false);
    }
    UView::sizeChanged(oldClientRect);
}

void UMultiPane::autoSize(int32_t rightMargin, int32_t bottomMargin)
{
    URect all(0, 0, getPaneCount() * tabWidth_, 0);
    for (UView* pane : panes_)
        all.join(pane->getSize());
    URect size = getSize();
    if (bottomMargin >= 0)
        size.bottom = size.top + all.bottom + bottomMargin + (getSize().getHeight() - getHeight());
    if (rightMargin >= 0)
        size.right = size.left + all.right + rightMargin + (getSize().getWidth() - getWidth());
    if (size.isEqual(getSize()))
        return;
    if (getParent())
        getParent()->setChildSize(this, size, true);
    else
        setSize(size, true);
}

bool UMultiPane::drawFrame(const URect&)
{
    UDrawPort port(this);
    port.enterFrame();
    UScheme* scheme = getScheme();
    const int32_t tabs = scheme->getMetric(kTabHeightMetric), inset = scheme->getMetric(kInsetMetric);
    URect frame(0, 0, getSize().getWidth(), getSize().getHeight());
    if (hasTabsAtTop())
        frame.top += tabs;
    else
        frame.bottom -= tabs;
    scheme->drawFrame(port, frame, kPaneFrame, nullptr);
    URect tab = tabRow_;
    tab.right = tab.left + tabWidth_;
    if (hasTabsAtTop())
        tab.bottom += inset;
    else
        tab.top -= inset;
    UFont font = scheme->getFont(kTabFont);
    font.setColor(scheme->getColor(kTabTextColor));
    port.setFont(font);
    for (int32_t i = 0; i < getPaneCount(); ++i) {
        const bool active = i == active_;
        const int32_t kind = hasTabsAtTop() ? (active ? 11 : 12) : (active ? 13 : 14);
        scheme->drawFrame(port, tab, kind, nullptr);
        port.drawText(panes_[static_cast<size_t>(i)]->getName(), tab, 0, 0);
        tab.offset(tabWidth_, 0);
    }
    return true;
}

bool UMultiPane::onFrameMouseDown(const UPoint& where)
{
    for (int32_t i = 0; i < getPaneCount() && tabWidth_ > 0; ++i) {
        const int32_t left = kTabsLeft + i * tabWidth_;
        if (URect(left, tabRow_.top, left + tabWidth_, tabRow_.bottom).pointInside(where)) {
            showPane(i);
            URect frame;
            redraw(getFrameBounds(frame));
            return true;
        }
    }
    return false;
}

bool UMultiPane::onKeyDown(const UKeyCode& key)
{
    if (key.code == UKeyCode::kTab && (key.modifiers & UKeyCode::kCtrl)) {
        const int32_t count = getPaneCount();
        if (count > 0) {
            const int32_t next = (key.modifiers & UKeyCode::kShift) ? (active_ + count - 1) % count
                                                                   : (active_ + 1) % count;
            showPane(next);
            invalidateInParent();
        }
        return true;
    }
    return UView::onKeyDown(key);
}

void UMultiPane::attached(UView* parent)
{
    layoutTabs();
    if (UView* shown = getFirstView()) {
        FMessage message("SetActivePane");
        shown->handleMessage(message);
    }
    UView::attached(parent);
}

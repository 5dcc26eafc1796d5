// PEditUnitController's place in the frame: the scrolled event area with its vertical bar and zoom
// slider, and the frame's columns following a change of the header or right-column width.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/uslider.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimeview.h"

namespace {

constexpr int32_t kSliderStyle = USlider::kVertical | USlider::kRampMode;
constexpr int32_t kAreaFlags = UScrollView::kBorder | UScrollView::kNoBackground;
constexpr int32_t kAreaInsetHeight = 16;

// The scroll bar's thickness: the scheme's horizontal arrow width, 18 before the system tells.
int32_t scrollBarSize()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t size = scheme ? scheme->getMetric(6) : 0;
    return size > 0 ? size : 18;
}

USlider* makeZoomSlider(const URect& rect, PTimeView* viewer)
{
    UScale* scale = viewer->getScale();
    if (!scale)
        return nullptr;
    auto* slider = new USlider(rect, kSliderStyle, scale->getZoomValue());
    slider->setAttachment(UView::kAttachRight | UView::kAttachBottom);
    return slider;
}

} // namespace

bool PEditUnitController::buildEditArea(UView* parent, PTimeView* eventViewer, const URect& given, int32_t options)
{
    if (!parent || !eventViewer)
        return true;
    URect rect = given;
    const URect& client = parent->getClientRect();
    rect.left = std::max(rect.left, client.left);
    rect.top = std::max(rect.top, client.top);
    rect.right = std::min(rect.right, client.right);
    rect.bottom = std::min(rect.bottom, client.bottom);
    const int32_t bar = scrollBarSize();
    const bool verticalBar = (options & kAreaVerticalBar) != 0;
    const bool zoomSlider = (options & kAreaZoomSlider) != 0;

    if (zoomSlider && !verticalBar) {
        // The slider stands beside the area in a strip of its own.
        rect.right -= bar;
        if (USlider* slider = makeZoomSlider(
                URect(rect.right, rect.bottom - kZoomSliderHeight, rect.right + bar, rect.bottom), eventViewer))
            parent->addView(slider);
    }
    auto* area = new UScrollView(rect, kAreaFlags | (verticalBar ? UScrollView::kVerticalBar : 0), eventViewer,
                                 kAreaInsetHeight);
    area->setAttachment((options & kAreaHorizontalOnly) ? UView::kAttachLeft | UView::kAttachRight : 0xF00);
    if (zoomSlider && verticalBar) {
        // The slider takes the foot of the vertical bar.
        area->setVerticalBarInsets(0, kZoomSliderHeight);
        URect barRect;
        area->getVerticalBarRect(barRect);
        if (USlider* slider = makeZoomSlider(
                URect(barRect.left, barRect.bottom, barRect.right, barRect.bottom + kZoomSliderHeight), eventViewer))
            area->addView(slider);
    }
    URect visible;
    area->getVisibleArea(visible);
    URect viewerRect = eventViewer->getSize();
    viewerRect.moveTo(UPoint(0, 0));
    viewerRect.right = std::max(viewerRect.right, visible.getWidth());
    viewerRect.bottom = std::max(viewerRect.bottom, visible.getHeight());
    eventViewer->setSize(viewerRect, false);
    parent->addView(area);

    if (auto* controller = fCast<PTimeEditController>(getController())) {
        eventViewer->setTimeScale(controller->getTimeScale());
        area->setHorizontalScrollValue(controller->getScrollValue());
    }
    addView(eventViewer);
    return true;
}

bool PEditUnitController::changeWorkAreaInsets(int32_t deltaLeft, int32_t deltaRight)
{
    UView* frame = getFrame();
    if (!frame)
        return false;
    UView* eventArea = nullptr;
    for (UView* child = frame->getFirstView(); child && !eventArea; child = frame->getNextView(child))
        if (auto* area = fCast<UScrollView>(child); area && fCast<PTimeView>(area->getClient()))
            eventArea = child;
    if (!eventArea)
        return true;
    const int32_t left = eventArea->getSize().left;
    const int32_t right = eventArea->getSize().right;
    std::vector<UView*> children;
    for (UView* child = frame->getFirstView(); child; child = frame->getNextView(child))
        children.push_back(child);
    for (UView* child : children) {
        URect size = child->getSize();
        if (size.right <= left) {
            size.right += deltaLeft;
            if (!(child->getAttachment() & UView::kAttachLeft))
                size.left += deltaLeft;
        } else if (size.left >= right) {
            size.left -= deltaRight;
            if (!(child->getAttachment() & UView::kAttachRight))
                size.right -= deltaRight;
        } else if (size.left == left) {
            size.left += deltaLeft;
            size.right -= deltaRight;
        } else {
            continue;
        }
        child->setSize(size, true);
    }
    return true;
}

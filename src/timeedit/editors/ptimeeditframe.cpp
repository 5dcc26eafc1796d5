// PTimeEditController's window frame: a column of info line, overview, ruler row, event area and
// bottom bar (scroll bar and zoom slider), and the reaction to a resized window.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fdefaults.h"
#include "frame/gui/core/ubaseview.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/uscrollbar.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/values/uscrollvalue.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalemenu.h"
#include "timeedit/editors/ptimescalevalue.h"
#include "timeedit/editors/ptimescaleview.h"
#include "timeedit/editors/ptimeview.h"
#include "timeedit/editors/pzoommemory.h"
#include "transport/ttransportdevice.h"

namespace {

// The scroll bar's thickness: the scheme's horizontal arrow width, 18 before the system tells.
int32_t timeEditFrameScrollBarSize()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t size = scheme ? scheme->getMetric(6) : 0;
    return size > 0 ? size : 18;
}

bool settingShown(FDefaults* settings, const char* key)
{
    int32_t value = 1;
    return !settings || !settings->findInt(key, &value) || value != 0;
}

} // namespace

UView* PTimeEditController::createInfoView(const URect&) { return nullptr; }

void PTimeEditController::installToolBarIfAny(UView* toolBar, UView* baseView)
{
    if (toolBar && baseView)
        installToolBar(toolBar, baseView);
}

UView* PTimeEditController::createFrame(const URect& rect)
{
    FDefaults* settings = getSettings();
    CmCString title;
    getTitle(title);
    frame_ = new UBaseView(rect, 0x31FF, title.getText());
    const int32_t units = countUnits();
    setStateFlag(kSingleLane, units == 1);

    insetLeft_ = 0;
    insetRight_ = 0;
    bool musicalLinear = true;
    for (int32_t u = 0; u < units; ++u)
        if (auto* unit = fCast<PEditUnitController>(getUnit(u))) {
            insetLeft_ = std::max(insetLeft_, unit->getHeaderSize());
            insetRight_ = std::max(insetRight_, unit->getRightSize());
            musicalLinear = musicalLinear && (unit->getUnitFlags() & PEditUnitController::kAllowsMusicalLinear);
        }
    updateScaleRange();

    const int32_t width = rect.getWidth();
    const int32_t height = rect.getHeight();
    int32_t y = 0;
    if (!(stateFlags_ & kNoInfoLine)) {
        if (UView* info = createInfoView(URect(0, 0, width, kInfoLineHeight))) {
            infoView_ = FRef<UView>::retain(info);
            info->setAttachment(0x500);
            const bool shown = settings ? settingShown(settings, "Show Info") : true;
            getInfoVisibleValue()->setValue(shown ? 1 : 0);
            infoShown_ = shown;
            if (shown) {
                frame_->addView(info);
                y = info->getSize().bottom;
            }
        }
    }
    auto* single = units == 1 ? fCast<PEditUnitController>(getUnit(0)) : nullptr;
    if (single) {
        bool forced = false;
        if (UView* overview = single->createOverview(URect(0, y, width, y + kOverviewHeight), forced)) {
            overview_ = FRef<UView>::retain(overview);
            overview->setAttachment(0x700);
            int32_t shown = 0;
            const bool show = forced || !settings || (settings->findInt("Show Overview", &shown) && shown != 0);
            getOverviewVisibleValue()->setValue(show ? 1 : 0);
            overviewShown_ = show;
            if (show) {
                frame_->addView(overview);
                y = overview->getSize().bottom;
            }
        }
    }
    // A unit without the standard layout builds its whole view itself.
    if (units == 1 && (!single || !(single->getUnitFlags() & PEditUnitController::kStandardLayout))) {
        if (UView* view = getUnit(0)->createView(URect(0, y, width, height))) {
            view->setAttachment(0xF00);
            frame_->addView(view);
        }
        installToolBarIfAny(getUnit(0)->createToolBar(), frame_);
        return frame_;
    }

    frame_->addView(createRulerRow(URect(insetLeft_, y, width - insetRight_, y + kRulerRowHeight)));
    if (rulerView_) {
        auto* rulerUnit = new PEditUnitController(0);
        addUnit(rulerUnit);
        rulerUnit->addView(fCast<GViewer>(rulerView_));
    }
    y += kRulerRowHeight;

    const int32_t m = timeEditFrameScrollBarSize();
    URect area(0, y, width, height - m);
    if (single) {
        if (UView* viewer = single->createEventViewer(area, insetLeft_, width - insetRight_)) {
            viewer->setAttachment(0xF00);
            frame_->addView(viewer);
            if (!single->getFrame())
                single->setFrame(viewer);
        }
        if (insetLeft_ > 0) {
            if (UView* view = single->createTopView(URect(0, y - kRulerRowHeight, insetLeft_, y)))
                frame_->addView(view);
            if (UView* view = single->createHeaderView(URect(0, height - m, insetLeft_, height)))
                frame_->addView(view);
        }
        if (insetRight_ > 0) {
            if (UView* view = single->createRightTopView(URect(width - insetRight_, y - kRulerRowHeight, width, y)))
                frame_->addView(view);
            if (UView* view = single->createRightBottomView(URect(width - insetRight_, height - m, width, height)))
                frame_->addView(view);
        }
    } else {
        area.bottom = std::max(area.bottom, kLanesMinimumBottom);
        auto* container = new UView(area, "Lanes");
        URect q(0, 0, area.getWidth(), 0);
        std::vector<UView*> rows;
        for (int32_t u = 0; u < countUnits(); ++u) {
            auto* unit = fCast<PEditUnitController>(getUnit(u));
            if (!unit || unit->getView(0) == fCast<GViewer>(rulerView_))
                continue;
            q.bottom = q.top + unit->getDefaultHeight();
            if (UView* row = createLaneRow(q, unit, insetLeft_, area.getWidth() - insetRight_, nullptr)) {
                row->setAttachment(0x500);
                q.top += row->getSize().getHeight();
                container->addView(row);
                rows.push_back(row);
            }
        }
        distributeLaneHeights(container, rows, false);
        container->setAttachment(0xF00);
        frame_->addView(container);
    }
    installToolBarIfAny(units == 1 ? getUnit(0)->createToolBar() : createToolBar(), frame_);
    buildBottomBar(URect(insetLeft_, y, width - insetRight_, height - m), frame_);
    timeScale_->setFlag(PTimeScale::kMayChangeLinear, musicalLinear);
    timeScale_->setTimeLinear();
    return frame_;
}

UView* PTimeEditController::createRulerRow(const URect& rect)
{
    auto* row = new UView(rect, "Ruler Row");
    const int32_t m = timeEditFrameScrollBarSize();
    auto* ruler = new PTimeScaleView(URect(0, 0, rect.getWidth(), kRulerHeight), PTimeScaleView::kAlternateLook);
    if (UScheme* scheme = ruler->getScheme())
        ruler->setBackgroundBrush(scheme->getBrush(9));
    ruler->setTimeScale(timeScale_.get());
    rulerView_ = ruler;
    auto* scroller = new UScrollView(URect(0, 0, rect.getWidth() - (m + 1), kRulerRowHeight), 0x50, ruler, kRulerHeight);
    scroller->setAttachment(0x500);
    scroller->setHorizontalScrollValue(scrollValue_.get());
    row->addView(scroller);
    auto* menu = new PTimeScaleMenu(URect(rect.getWidth() - (m + 1), 0, rect.getWidth() - 1, kRulerRowHeight), ruler);
    menu->setAttachment(0x600);
    row->addView(menu);
    scrollView_ = scroller;
    row->setAttachment(0x500);
    ruler->sizeToTimeRange();
    return row;
}

bool PTimeEditController::buildBottomBar(const URect& area, UView* frame)
{
    if (!isDetached()) {
        if (TTransportDevice* device = TTransportDevice::get()) {
            device->addLocateClient(this);
            cursor_ = device->getRunningTime();
        }
    } else {
        cursorX_ = 0;
        cursor_.setValue(0.0);
    }
    const int32_t m = timeEditFrameScrollBarSize();
    auto* bar = new UView(URect(area.left, area.bottom, area.right - m, area.bottom + m), "Bottom Bar");
    bar->setAttachment(0xD00);
    bottomBar_ = bar;
    URect client(0, 0, bar->getSize().getWidth(), m);
    URect barRect = client;
    barRect.right -= kZoomSliderWidth + PZoomMemory::kWidth;
    auto* scrollBar = new UScrollBar(barRect, 0, scrollValue_.get());
    scrollBar->setAttachment(0xF00);
    bar->addView(scrollBar);
    // The zoom presets' button between the scroll bar and the zoom slider.
    auto* zoomMemory = new PZoomMemory(URect(barRect.right, 0, barRect.right + PZoomMemory::kWidth, m), this);
    zoomMemory->setAttachment(0xE00);
    bar->addView(zoomMemory);
    barRect.right += PZoomMemory::kWidth;
    auto* slider = new USlider(URect(barRect.right, 0, barRect.right + kZoomSliderWidth, m), 0x110,
                               timeScale_->getZoomValue());
    slider->setAttachment(0xE00);
    bar->addView(slider);
    if (frame)
        frame->addView(bar);
    updateScaleRange();
    return true;
}

void PTimeEditController::frameResized(const URect& oldSize, const URect& newSize)
{
    if (timeScale_ && oldSize.getWidth() != newSize.getWidth()) {
        updateUnits(true);
        fillVisibleArea();
    }
    if (oldSize.getHeight() != newSize.getHeight())
        frameHeightChanged(newSize.getHeight() - oldSize.getHeight());
}

void PTimeEditController::frameHeightChanged(int32_t delta)
{
    if (!(stateFlags_ & (kSizing | kMaximized)) || (stateFlags_ & kSingleLane))
        return;
    setStateFlag(kMaximized, false);
    spreadHeightChange(delta);
}

// PTimeEditController: the values, zoom, visible range, position cursor and commands of a time editor.
#include "timeedit/editors/ptimeeditcontroller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "collect/cmlinkedlist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "transport/ttimeobject.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

OX_UNREGISTERED_CLASS(PTimeEditController)

namespace {

bool isText(const CmCString& text, const char* expected) { return std::strcmp(text.getText(), expected) == 0; }

// A time value the controller can switch on and off (the second cursor's).
class SwitchableTimeValue : public TTimeValue {
public:
    using TTimeValue::TTimeValue;
    void setEnabled(bool on) { setFlag(kEnabled, on); }
};

FRef<TTimeValue> makeTimeValue(CmObject* target, int32_t tag)
{
    auto value = FRef<TTimeValue>::adopt(new SwitchableTimeValue(TTimeDomain::seconds()));
    value->setTarget(target, tag);
    return value;
}

} // namespace

PTimeEditController::PTimeEditController()
{
    timeScale_ = FRef<PTimeScale>::adopt(new PTimeScale);
    timeScale_->setFlag(PTimeScale::kGrid, true);
    timeScale_->setController(this);
    timeScale_->addDependent(this);
    timeValue_ = makeTimeValue(this, kTimeValueTag);
    static_cast<SwitchableTimeValue*>(timeValue_.get())->setEnabled(false);
    visibleStart_ = makeTimeValue(this, kVisibleRangeTag);
    visibleEnd_ = makeTimeValue(this, kVisibleRangeTag);
    scrollValue_ = FRef<UScrollValue>::adopt(new UScrollValue(0, 1000000));
    scrollValue_->setTarget(this, kScrollTag);
    autoScroll_ = FRef<UValue>::adopt(new UIntValue(0, 1));
    autoScroll_->setValue(1);
    autoScroll_->setTarget(this, kAutoScrollTag);
    snapState_ = FRef<UValue>::adopt(new UIntValue(0, 1));
    snapState_->setTarget(this, kSnapStateTag);
}

PTimeEditController::~PTimeEditController()
{
    if (TTransportDevice* device = TTransportDevice::get())
        device->removeLocateClient(this);
    releaseStripViews();
    for (UValue* value : {snapState_.get(), static_cast<UValue*>(scrollValue_.get()), autoScroll_.get(),
                          infoVisible_.get(), overviewVisible_.get()})
        if (value)
            value->setTarget(nullptr, 0);
    for (TTimeValue* value : {timeValue_.get(), visibleStart_.get(), visibleEnd_.get()})
        value->setTarget(nullptr, 0);
    if (timeScale_) {
        timeScale_->setController(nullptr);
        timeScale_->removeDependent(this);
    }
}

void PTimeEditController::setTimeScale(PTimeScale* scale)
{
    if (scale == timeScale_.get())
        return;
    if (timeScale_)
        timeScale_->removeDependent(this);
    timeScale_ = FRef<PTimeScale>::retain(scale);
    if (timeScale_)
        timeScale_->addDependent(this);
}

bool PTimeEditController::isSnapOn() const { return snapState_ && snapState_->getValue() != 0; }

void PTimeEditController::setSnapper(PTimeSnapper* snapper) { snapper_ = FRef<PTimeSnapper>::retain(snapper); }

bool PTimeEditController::isTransportRunning() const
{
    TGTransport* transport = TGTransport::get();
    return transport && transport->getState() == TGTransport::kStarted;
}

int32_t PTimeEditController::getModifiersNow() const
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

void PTimeEditController::setManipulating(bool manipulating) { setStateFlag(kManipulating, manipulating); }

bool PTimeEditController::isTimeValueEnabled() const { return timeValue_ && timeValue_->isEnabled(); }

TTime PTimeEditController::getTimeValueTime() const { return timeValue_ ? timeValue_->getTime() : TTime(); }

void PTimeEditController::setTimeValueTime(const TTime& time)
{
    TTime clamped = time;
    if (timeScale_) {
        if (clamped.isBefore(timeScale_->getStart()))
            clamped = timeScale_->getStart();
        else if (clamped.isAfter(timeScale_->getEnd()))
            clamped = timeScale_->getEnd();
    }
    timeValue_->setTimeAndReport(clamped);
}

void PTimeEditController::enableTimeValue(bool on)
{
    if (isTimeValueEnabled() == on)
        return;
    autoScroll_->setEnabled(!on);
    static_cast<SwitchableTimeValue*>(timeValue_.get())->setEnabled(on);
    if (on && timeScale_ &&
        (timeValue_->getTime().isBefore(timeScale_->getStart()) || timeValue_->getTime().isAfter(timeScale_->getEnd())))
        timeValue_->setTimeAndReport(timeScale_->getStart());
}

void PTimeEditController::setSwitchValue(int32_t value) { autoScroll_->setUserValue(value); }

void PTimeEditController::suspendAutoScroll(bool on)
{
    if (on) {
        setStateFlag(kSuspended, true);
        return;
    }
    setStateFlag(kSuspended, false);
    if (stateFlags_ & kAutoScrollParked) {
        autoScroll_->setValue(1);
        setStateFlag(kAutoScrollParked, false);
    }
}

UValue* PTimeEditController::getInfoVisibleValue()
{
    if (!infoVisible_) {
        infoVisible_ = FRef<UValue>::adopt(new UIntValue(0, 1));
        infoVisible_->setTarget(this, kInfoLineTag);
    }
    return infoVisible_.get();
}

UValue* PTimeEditController::getOverviewVisibleValue()
{
    if (!overviewVisible_) {
        overviewVisible_ = FRef<UValue>::adopt(new UIntValue(0, 1));
        overviewVisible_->setTarget(this, kOverviewTag);
    }
    return overviewVisible_.get();
}

void PTimeEditController::getStartTime(TTime& out) const
{
    if (timeScale_)
        out.assign(timeScale_->getStart());
}

void PTimeEditController::getEndTime(TTime& out) const
{
    if (timeScale_)
        out.assign(timeScale_->getEnd());
}

bool PTimeEditController::getTimeRange(TTime& start, TTime& end)
{
    getStartTime(start);
    getEndTime(end);
    return true;
}

bool PTimeEditController::getVisibleRange(TTime& start, TTime& end)
{
    if (!scrollView_ || !timeScale_)
        return false;
    URect area;
    scrollView_->getVisibleArea(area);
    const int32_t position = scrollView_->getHorizontalPosition();
    timeScale_->xToTime(position, start);
    timeScale_->xToTime(position + area.getWidth(), end);
    return true;
}

void PTimeEditController::updateUnits(bool notify)
{
    updateScaleRange();
    for (int32_t u = 0; u < countUnits(); ++u) {
        GEditUnitController* unit = getUnit(u);
        if (auto* timeUnit = fCast<PEditUnitController>(unit)) {
            timeUnit->updateTimeViews(notify, cursorX_, timeValueX_);
            continue;
        }
        for (int32_t v = 0; unit && v < unit->countViews(); ++v) {
            auto* view = fCast<PTimeView>(unit->getView(v));
            if (!view)
                continue;
            view->sizeToTimeRange();
            view->setCursorPosition(cursorX_, false);
            if (notify)
                view->invalidate();
        }
    }
    if (scrollView_)
        scrollView_->updateScrollRanges();
    TTime start;
    TTime end;
    if (getVisibleRange(start, end)) {
        visibleStart_->setTime(start);
        visibleEnd_->setTime(end);
    }
}

namespace {

// Moves the scroll view to x as the user would, through the shared value when the view uses it.
void scrollTo(UScrollView* scrollView, UScrollValue* shared, int32_t x)
{
    if (x < 0)
        x = 0;
    if (scrollView && scrollView->getHorizontalScrollValue() != shared)
        scrollView->setHorizontalPosition(x);
    else
        shared->setUserValue(x);
}

} // namespace

bool PTimeEditController::zoomToRange(const TTime& startTime, const TTime& endTime, bool notify, bool margin)
{
    TTime start = startTime;
    TTime end = endTime;
    if (margin && start.getDomain().isEqual(end.getDomain())) {
        const double d = (end.getValue() - start.getValue()) / 20.0;
        start.setValue(std::max(start.getValue() - d, 0.0));
        end.setValue(end.getValue() + d);
    }
    if (!scrollView_ || !timeScale_)
        return false;
    setStateFlag(kBusy, true);
    URect area;
    scrollView_->getVisibleArea(area);
    const TTimeDomain& linear = timeScale_->getLinearDomain();
    const double length = end.getValueIn(linear) - start.getValueIn(linear);
    if (!(length > 0.0) || area.getWidth() <= 0) {
        setStateFlag(kBusy, false);
        return false;
    }
    timeScale_->setZoom(double(float(length / area.getWidth())));
    updateUnits(notify);
    int32_t x = 0;
    timeScale_->timeToX(start, x);
    scrollTo(scrollView_, scrollValue_.get(), x);
    visibleStart_->setTime(start);
    visibleEnd_->setTime(end);
    if (notify)
        FDependencies::flushDeferred(nullptr);
    setStateFlag(kBusy, false);
    noteZoomDone();
    return true;
}

bool PTimeEditController::setZoom(const TTime& originTime, float zoom, bool notify, bool centre)
{
    if (!scrollView_ || !timeScale_)
        return false;
    setStateFlag(kBusy, true);
    TTime visibleStart;
    TTime visibleEnd;
    getVisibleRange(visibleStart, visibleEnd);
    TTime origin = originTime;
    if (origin.isBefore(visibleStart) || origin.isAfter(visibleEnd))
        origin.setValue(visibleStart.getValueIn(origin.getDomain()) +
                        (visibleEnd.getValueIn(origin.getDomain()) - visibleStart.getValueIn(origin.getDomain())) / 2.0);
    int32_t originX = 0;
    int32_t startX = 0;
    timeScale_->timeToX(origin, originX);
    timeScale_->timeToX(visibleStart, startX);
    const int64_t offset = int64_t(originX) - startX;
    timeScale_->setZoom(double(zoom));
    updateUnits(notify);
    timeScale_->timeToX(origin, originX);
    int64_t position = 0;
    if (centre) {
        URect area;
        scrollView_->getVisibleArea(area);
        position = int64_t(originX) - area.getWidth() / 2;
    } else {
        position = int64_t(originX) - offset;
    }
    scrollTo(scrollView_, scrollValue_.get(), int32_t(std::clamp<int64_t>(position, 0, 2147483647)));
    if (getVisibleRange(visibleStart, visibleEnd)) {
        visibleStart_->setTime(visibleStart);
        visibleEnd_->setTime(visibleEnd);
    }
    if (notify)
        FDependencies::flushDeferred(nullptr);
    setStateFlag(kBusy, false);
    noteZoomDone();
    return true;
}

bool PTimeEditController::zoomBy(const TTime& origin, float factor, bool notify, bool centre)
{
    if (!timeScale_)
        return false;
    return setZoom(origin, float(timeScale_->getZoom() * double(factor)), notify, centre);
}

bool PTimeEditController::zoomStep(bool zoomIn)
{
    setStateFlag(kZooming, true);
    const TTime origin = isTimeValueEnabled() ? getTimeValueTime() : cursor_;
    const bool done = zoomBy(origin, zoomIn ? 1.0f / kZoomStepFactor : kZoomStepFactor, true, true);
    setStateFlag(kZooming, false);
    if (stateFlags_ & kRedrawPendingZooming) {
        setStateFlag(kRedrawPendingZooming, false);
        setStateFlag(kRedrawPending, true);
    }
    return done;
}

void PTimeEditController::releaseStripViews()
{
    struct Strip {
        FRef<UView>* view;
        bool* shown;
    };
    for (const Strip& strip : {Strip{&infoView_, &infoShown_}, Strip{&overview_, &overviewShown_}}) {
        if (!*strip.view)
            continue;
        // The view tree's reference is ours too while the view is hidden.
        if (!*strip.shown)
            (*strip.view)->release();
        strip.view->reset();
        *strip.shown = false;
    }
}

void PTimeEditController::showStripView(UView* view, bool show)
{
    bool& shown = view == infoView_.get() ? infoShown_ : overviewShown_;
    if (!view || !frame_ || shown == show)
        return;
    shown = show;
    // The info line sits on top, the overview below it when the info line shows.
    if (show) {
        URect size = view->getSize();
        const int32_t top = view == overview_.get() && infoView_ && infoView_->getParent() ? infoView_->getSize().bottom : 0;
        size.offset(0, top - size.top);
        view->setSize(size, false);
        frame_->insertViewShifting(view, 0, UView::kStackVertical | UView::kStackForward);
    } else {
        frame_->removeViewShifting(view, 0, UView::kStackVertical | UView::kStackForward);
    }
    frame_->invalidate();
}

void PTimeEditController::toggleSwitch(UValue* value)
{
    if (value)
        value->setUserValue(value->getValue() > 0 ? 0 : value->getMax());
}

void PTimeEditController::update(CmObject* sender, int32_t code)
{
    if (sender && sender == timeScale_.get()) {
        if ((stateFlags_ & kBusy) || countUnits() == 0)
            return;
        if (timeScale_->getFlags() & PTimeScale::kDisplayChanged)
            timeValue_->setDomain(timeScale_->getDisplayDomain());
        updateUnits(false);
        for (int32_t u = 0; u < countUnits(); ++u)
            getUnit(u)->update(sender, code);
        return;
    }
    if (auto* time = fCast<TTimeValue>(sender); time && time->getTarget() == this) {
        if (time->getTag() == kVisibleRangeTag)
            zoomToRange(visibleStart_->getTime(), visibleEnd_->getTime(), true, false);
        else if (time->getTag() == kTimeValueTag)
            timeValueChanged();
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value || value->getTarget() != this) {
        GEditController::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case kScrollTag: {
        TTime start;
        TTime end;
        if (getVisibleRange(start, end)) {
            visibleStart_->setTime(start);
            visibleEnd_->setTime(end);
        }
        break;
    }
    case kAutoScrollTag:
        if (stateFlags_ & kAutoScrollParked) {
            autoScroll_->setValue(1);
            setStateFlag(kAutoScrollParked, false);
        }
        if (TGTransport* transport = TGTransport::get(); transport && transport->getState() != TGTransport::kRunning) {
            --cursorX_;
            setPosition(TTime(TTimeDomain::seconds(), transport->getPosition()));
        }
        break;
    case kSnapStateTag:
        for (int32_t u = 0; u < countUnits(); ++u) {
            FMessage message("Snap OnOff");
            message.setInt("Status", value->getValue());
            getUnit(u)->handleMessage(message);
        }
        break;
    case kInfoLineTag:
        showStripView(infoView_.get(), value->getValue() != 0);
        break;
    case kOverviewTag:
        showStripView(overview_.get(), value->getValue() != 0);
        break;
    case kZoomInTag:
    case kZoomOutTag:
        if (value->getValue() != 0)
            zoomStep(value->getTag() == kZoomInTag);
        break;
    default:
        break;
    }
}

int32_t PTimeEditController::handleCommand(GAction& action, bool query)
{
    const CmCString& category = action.getCategory();
    const CmCString& name = action.getName();
    if (isText(category, "Zoom")) {
        if (isText(name, "Zoom In") || isText(name, "Zoom Out")) {
            if (!query)
                zoomStep(isText(name, "Zoom In"));
            return 1;
        }
        if (isText(name, "Zoom Full")) {
            TTime start;
            TTime end;
            if (!query && getTimeRange(start, end))
                zoomToRange(start, end, true, true);
            return 1;
        }
        if (isText(name, "Zoom to Locators")) {
            if (!query)
                if (TransportDevice* device = TransportDevice::get())
                    zoomToRange(device->getLeftLocator(), device->getRightLocator(), true, true);
            return 1;
        }
        return 0;
    }
    if (isText(category, "Editors")) {
        UValue* value = isText(name, "Show/Hide Infoview") ? infoVisible_.get()
                        : isText(name, "Show/Hide Overview") ? overviewVisible_.get()
                                                              : nullptr;
        if (!isText(name, "Show/Hide Infoview") && !isText(name, "Show/Hide Overview"))
            return 0;
        if (!value)
            return -1;
        if (!query)
            toggleSwitch(value);
        return 1;
    }
    if (isText(category, "Edit")) {
        if (isText(name, "Autoscroll")) {
            if (!query)
                setSwitchValue(autoScroll_->getValue() == 0 ? 1 : 0);
            return 1;
        }
        if (isText(name, "Snap On/Off") && !query) // the base still hears of it
            snapState_->setUserValue(snapState_->getValue() == 0 ? 1 : 0);
        // The lane commands of the lane control views run for both ids.
        if (isText(name, "Cut EditLane"))
            return removeLane(fCast<PEditUnitController>(action.getObject("Controller")));
        if (isText(name, "Move EditLane"))
            return moveLane(fCast<PEditUnitController>(action.getObject("Controller")), action.getInt("NewIndex"));
        if (isText(name, "Replace EditLane"))
            return replaceLane(fCast<PEditUnitController>(action.getObject("OldController")),
                               fCast<PEditUnitController>(action.getObject("NewController")));
        if (isText(name, "Insert EditLanes")) {
            auto* list = fCast<CmLinkedList>(action.getObject("Controllers"));
            if (!list)
                return -1;
            std::vector<GEditUnitController*> units;
            CmIterator* it = list->createIterator();
            for (CmObject* each = it ? it->next() : nullptr; each; each = it->next())
                if (auto* unit = fCast<GEditUnitController>(each)) {
                    unit->retain(); // the controller takes one reference, the list keeps its own
                    units.push_back(unit);
                }
            delete it;
            return insertLanes(action.getInt("Index"), units);
        }
    }
    return 0;
}

int32_t PTimeEditController::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        onIdle();
        return GEditController::handleMessage(message);
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action)
            return -1;
        const int32_t answer = handleCommand(*action, message.isId(FMessageId::kActionQueryState));
        if (answer != 0)
            return answer;
        return GEditController::handleMessage(message);
    }
    if (message.isName("Before Open")) {
        if (!UWindowManager::getInstance().isApplyingLayout())
            restoreLayout(getSettings());
        updateUnits(true);
        fillVisibleArea();
        if (countLanes() > 1)
            if (UView* container = getLanesContainer()) {
                std::vector<UView*> rows;
                takeLaneRows(container, rows);
                distributeLaneHeights(container, rows, false);
                insertSeparators(container, rows);
            }
        return GEditController::handleMessage(message);
    }
    if (message.isName("Before Close")) {
        storeLayout(getSettings());
        releaseStripViews();
        return GEditController::handleMessage(message);
    }
    if (message.isName("WorkArea Insets")) {
        // A negative width keeps the current one.
        return applyWorkAreaInsets(message.getInt("InsetLeft"), message.getInt("InsetRight"),
                                   message.getObject("Sender"));
    }
    if (message.isId(FMessageId::kWindowEnterSizeMove) || message.isId(FMessageId::kWindowExitSizeMove)) {
        setStateFlag(kSizing, message.isId(FMessageId::kWindowEnterSizeMove));
        return GEditController::handleMessage(message);
    }
    if (message.isName("MaximizeWindow") || message.isName("MinimizeWindow")) {
        setStateFlag(kMaximized, true);
        return GEditController::handleMessage(message);
    }
    if (message.isName("WillScroll") || message.isName("HorizontalScroll")) {
        TGTransport* transport = TGTransport::get();
        const bool playing = transport && transport->getState() == TGTransport::kRunning;
        if ((playing || (stateFlags_ & kSuspended)) && autoScroll_->getValue() != 0) {
            setStateFlag(kAutoScrollParked, true);
            autoScroll_->setValue(0);
        }
        return GEditController::handleMessage(message);
    }
    if (message.isName("Locate")) {
        if (stateFlags_ & (kForceShow | kSuspended))
            return -1;
        if (stateFlags_ & kDetached) {
            if (TTransportDevice* device = TTransportDevice::get())
                device->removeLocateClient(this);
            return -1;
        }
        TGTransport* transport = TGTransport::get();
        const bool running = transport && transport->getState() == TGTransport::kRunning;
        // A locate while stopped always redraws the cursor, even at the same pixel.
        if (!running && !(stateFlags_ & kAutoScrollParked))
            --cursorX_;
        if (auto* time = fCast<TTimeObject>(message.getObject("Time")))
            setPosition(time->getTime());
        else if (auto* value = fCast<TTimeValue>(message.getObject("Time")))
            setPosition(value->getTime());
        if (!running && (stateFlags_ & kAutoScrollParked)) {
            autoScroll_->setValue(1);
            setStateFlag(kAutoScrollParked, false);
        }
        return 1;
    }
    if (message.isName("GetSnapRange")) {
        auto* result = fCast<TTimeValue>(message.getObject("Result"));
        if (!isSnapOn() || !result || !timeScale_)
            return -1;
        GEditUnitController* unit = getActiveUnit();
        if (auto* view = unit ? fCast<PTimeView>(unit->getFocusView()) : nullptr) {
            TTime length = result->getTime();
            if (!view->getSnapLength(length))
                return -1;
            result->setTime(length);
            return 1;
        }
        result->setTime(TTime(timeScale_->getDisplayDomain(), timeScale_->getSnapLength()));
        return 1;
    }
    return GEditController::handleMessage(message);
}

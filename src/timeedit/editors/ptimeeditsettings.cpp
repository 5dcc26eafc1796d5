// PTimeEditController's editor settings: defaults, and the zoom, switches, display format, tool and
// snap entries read when an editor opens and written when it closes.
#include <cmath>

#include "frame/base/fcast.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "timeedit/editors/ptimesnapper.h"
#include "transport/tgtransport.h"
#include "transport/ttimedomain.h"
#include "transport/ttimevalue.h"

namespace {

constexpr const char* kShowInfo = "Show Info";
constexpr const char* kShowOverview = "Show Overview";
constexpr const char* kZoomFactor = "Window Zoom Factor";
constexpr const char* kAutoScroll = "Auto Scroll OnOff";
constexpr const char* kDisplayFormat = "Display Format";
constexpr const char* kSnapState = "Snap State";
constexpr const char* kToolSelected = "Tool Selected";
constexpr const char* kToolOption = "Tool Option Selected";
constexpr const char* kInsertTime = "Insert Time";
constexpr const char* kPPQLinear = "PPQ Linear";

// The number of options (or listed tools) of the tool button at a control index; 0 when it has none.
int32_t optionsAt(GToolGroup& group, int32_t index)
{
    UControl* control = group.getControlAt(index);
    if (auto* options = fCast<GOptionToolButton>(control))
        return options->countOptions();
    if (auto* multi = fCast<GMultiToolButton>(control))
        return multi->countTools();
    return 0;
}

} // namespace

void PTimeEditController::registerDefaults(FDefaults* settings, int32_t flags)
{
    if (!settings)
        return;
    settings->setDefaultInt(kShowInfo, 1);
    settings->setDefaultInt(kShowOverview, 0);
    settings->setDefaultDouble(kZoomFactor, 0.0);
    settings->setDefaultInt(kAutoScroll, 1);
    settings->setDefaultInt(kDisplayFormat, -1);
    settings->setDefaultInt(kSnapState, 1);
    settings->setDefaultInt(kToolSelected, 0);
    settings->setDefaultInt(kToolOption, 0);
    settings->setDefaultDouble(kInsertTime, 0.0);
    if (flags & 0x1)
        PTimeScale::registerSnapModeDefaults(settings);
}

void PTimeEditController::restoreLayout(FDefaults* settings)
{
    PTimeScale* scale = getTimeScale();
    if (!settings || !scale)
        return;
    int32_t format = -1;
    if (settings->findInt(kDisplayFormat, &format) && format >= 0 && format < TTimeDomain::kKindCount) {
        scale->setDisplayKind(format);
        getTimeValue()->setDomain(scale->getDisplayDomain());
    }
    int32_t value = 0;
    if (settings->findInt(kPPQLinear, &value) && value != 0)
        scale->setBarsBeatsLinear();
    if (settings->findInt(kSnapState, &value))
        getSnapState()->setValue(value != 0 ? 1 : 0);
    if (settings->findInt(kAutoScroll, &value))
        getSwitchValue()->setValue(value != 0 ? 1 : 0);

    double zoom = 0.0;
    settings->findDouble(kZoomFactor, &zoom);
    if (zoom == 0.0 || !std::isfinite(zoom) || (zoom < 0.0 && zoom != -1.0)) {
        zoomToRange(scale->getStart(), scale->getEnd(), false, false);
    } else {
        updateUnits(false);
        const double wanted = zoom == -1.0 ? scale->getMaxZoom()
                                           : TTime(TTimeDomain::seconds(), zoom).getValueIn(scale->getLinearDomain());
        setStateFlag(kBusy, true);
        scale->setZoom(wanted);
        updateUnits(false);
        setStateFlag(kBusy, false);
    }

    int32_t tool = 0;
    int32_t option = 0;
    GToolGroup* group = getToolGroup();
    if (group && settings->findInt(kToolSelected, &tool) && tool > 0 && tool < group->getViewCount()) {
        settings->findInt(kToolOption, &option);
        const int32_t options = optionsAt(*group, tool);
        group->select(tool, option >= 0 && option < options ? option : 0);
    }
    scale->restoreSnapModes(settings);
}

void PTimeEditController::storeLayout(FDefaults* settings)
{
    PTimeScale* scale = getTimeScale();
    if (!settings || !scale)
        return;
    const bool atMax = std::fabs(scale->getZoom() - scale->getMaxZoom()) <= 1e-7;
    settings->setDouble(kZoomFactor, atMax ? -1.0
                                           : TTime(scale->getLinearDomain(), scale->getZoom()).getSeconds() -
                                                 TTime(scale->getLinearDomain(), 0.0).getSeconds());
    settings->setInt(kAutoScroll, getSwitchValue()->getValue());
    settings->setInt(kPPQLinear, scale->isBarsBeatsLinear() ? 1 : 0);
    settings->setInt(kSnapState, getSnapState()->getValue());
    settings->setInt(kDisplayFormat, scale->getDisplayKind());
    scale->storeSnapModes(settings);
    if (GToolGroup* group = getToolGroup()) {
        int32_t index = 0;
        int32_t sub = 0;
        group->getSelection(index, sub);
        settings->setInt(kToolSelected, index);
        settings->setInt(kToolOption, sub);
    }
    if (getInfoView())
        settings->setInt(kShowInfo, getInfoView()->getParent() ? 1 : 0);
    if (getOverview())
        settings->setInt(kShowOverview, getOverview()->getParent() ? 1 : 0);
    settings->setDouble(kInsertTime, getTimeValueTime().getSeconds());
}

bool PTimeEditController::store(FAttributes& attributes)
{
    if (UWindowManager::getInstance().isApplyingLayout())
        storeTimeLine(attributes);
    return GEditController::store(attributes);
}

void PTimeEditController::storeTimeLine(FAttributes& attributes)
{
    PTimeScale* scale = getTimeScale();
    if (scale) {
        TTime start;
        TTime end;
        if (getVisibleRange(start, end)) {
            attributes.setFloat("Zoom Left", start.getSeconds());
            attributes.setFloat("Zoom Right", end.getSeconds());
        }
        attributes.setFloat("Zoom Factor", TTime(scale->getLinearDomain(), scale->getZoom()).getSeconds() -
                                               TTime(scale->getLinearDomain(), 0.0).getSeconds());
        if (scale->isBarsBeatsLinear())
            attributes.setInt64("Is PPQLinear", 1);
        attributes.setInt64("AutoscrollOnOff", getSwitchValue()->getValue());
        attributes.setInt64("DisplayDomain", scale->getDisplayKind());
        if (scale->hasSnapValue())
            attributes.setInt64("SnapMode", scale->getSnapValue()->getValue());
        attributes.setInt64("SnapOnOff", getSnapState()->getValue());
    }
    if (getInfoView())
        attributes.setInt64("Infoview Visible", getInfoVisibleValue()->getValue());
    if (getOverview())
        attributes.setInt64("Overview Visible", getOverviewVisibleValue()->getValue());
    if (PTimeSnapper* snapper = getSnapper())
        attributes.setObjectState("Snapper", *snapper);
}

bool PTimeEditController::restore(FAttributes& attributes)
{
    if (!getTimeScale() || !UWindowManager::getInstance().isApplyingLayout())
        return GEditController::restore(attributes);
    restoreTimeLine(attributes);
    const bool restored = GEditController::restore(attributes);
    double left = 0.0;
    double right = 0.0;
    if (attributes.getDouble("Zoom Left", &left) && attributes.getDouble("Zoom Right", &right))
        zoomToRange(TTime(TTimeDomain::seconds(), left), TTime(TTimeDomain::seconds(), right), false, false);
    FDependencies::flushDeferred();
    return restored;
}

void PTimeEditController::restoreTimeLine(FAttributes& attributes)
{
    PTimeScale* scale = getTimeScale();
    if (!scale)
        return;
    int32_t value = 0;
    if (attributes.getInt32("AutoscrollOnOff", &value))
        getSwitchValue()->setValue(value != 0 ? 1 : 0);
    if (attributes.getInt32("DisplayDomain", &value) && value >= 0 && value < TTimeDomain::kKindCount)
        scale->setDisplayKind(value);
    int64_t linear = 0;
    if (attributes.getInt64("Is PPQLinear", &linear) && linear != 0)
        scale->setBarsBeatsLinear();
    else
        scale->setTimeLinear();
    if (attributes.getInt32("SnapMode", &value) && scale->hasSnapValue()) {
        PTimeScaleSnapValue* entries = scale->getSnapValue();
        if (value >= 0 && value < entries->getCount())
            entries->setValue(value);
    }
    if (attributes.getInt32("SnapOnOff", &value))
        getSnapState()->setValue(value != 0 ? 1 : 0);
    // Shown or hidden as the user would.
    if (attributes.getInt32("Infoview Visible", &value))
        getInfoVisibleValue()->setUserValue(value != 0 ? 1 : 0);
    if (attributes.getInt32("Overview Visible", &value))
        getOverviewVisibleValue()->setUserValue(value != 0 ? 1 : 0);
    if (PTimeSnapper* snapper = getSnapper())
        (void)attributes.getObjectState("Snapper", *snapper);
    if (getSwitchValue()->getValue() != 0)
        setStateFlag(kJustRestored, true);
}

// PArrangeController's tool bar: the skin's "ArrangeWinToolbar", the values its controls bind to by
// name and the project window's tool group.
#include <cstring>

#include "automation/pautomationmode.h"
#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/skinned/utoolbar.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "project/parrwind.h"
#include "project/psnapper.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/pcolormenucontroller.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescalesnapvalue.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptracklist.h"
#include "tools/pcurvetool.h"
#include "tools/perasetool.h"
#include "tools/pgluetool.h"
#include "tools/pmutetool.h"
#include "tools/pnudgepalette.h"
#include "tools/pscrubtool.h"
#include "tools/pspeakertool.h"
#include "tools/psplittool.h"
#include "tools/pzoomtool.h"
#include "transport/ttransportdevice.h"

namespace {

UTranslatableString kNormalSizing("Normal Sizing");
UTranslatableString kSizingMovesContents("Sizing Moves Contents");
UTranslatableString kSizingTimeStretch("Sizing Applies Time Stretch");

constexpr const char* kToolGroupName = "toolGroup";
constexpr const char* kNudgeName = "nudge";

// The curve shapes the project window offers, with their pictures; free painting is left to the
// editors of single parts.
constexpr struct {
    int32_t mode;
    const char* bitmap;
} kCurveOptions[] = {
    {PCurveTool::kDraw, "bmDrawIcon"},         {PCurveTool::kLine, "bmLineIcon"},
    {PCurveTool::kParabola, "bmCurveIcon"},    {PCurveTool::kSine, "bmSineIcon"},
    {PCurveTool::kTriangle, "bmTriangleIcon"}, {PCurveTool::kSquare, "bmSquareIcon"},
};

bool arrWindToolbarNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

UBitmap* arrWindToolbarSkinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getExisting();
    UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
    return skin ? skin->getBitmap(name) : nullptr;
}

} // namespace

UView* PArrangeController::createToolBar()
{
    UIWizard* wizard = UIWizard::getExisting();
    UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
    if (!skin || !skin->findTemplate(kToolBarTemplate))
        return nullptr;
    UView* built = wizard->createView(kToolBarTemplate, this, nullptr);
    if (!built)
        return nullptr;
    const URect size = built->getSize();
    auto* toolBar = new UToolBar(URect(0, 0, size.getWidth(), size.getHeight()), "Tools");
    (void)toolBar->addView(built);
    return toolBar;
}

void PArrangeController::fillToolGroup(GToolGroup& group)
{
    if (GOptionToolButton* select = group.addOptionTool(new GSelectTool(nullptr, false))) {
        select->addOption(kNormalSizing.getText(), 0, nullptr);
        select->addOption(kSizingMovesContents.getText(), 1, arrWindToolbarSkinBitmap("bmSizingMoveContextsMode"));
        select->addOption(kSizingTimeStretch.getText(), 2, arrWindToolbarSkinBitmap("bmTimeStrechTool"));
    }
    (void)group.addTool(new PRangeSelectTool);
    (void)group.addTool(new PSplitTool);
    (void)group.addTool(new PGlueTool);
    (void)group.addTool(new PEraseTool);
    (void)group.addTool(new PZoomTool);
    (void)group.addTool(new PMuteTool);
    if (GOptionToolButton* curve = group.addOptionTool(new PTimeCurveTool)) {
        for (const auto& option : kCurveOptions)
            curve->addOption(PCurveTool::getModeTitle(option.mode), option.mode, arrWindToolbarSkinBitmap(option.bitmap));
        // Only the tool learns its first shape; the window has nothing to veto yet.
        curve->selectOption(0, false);
    }
    if (GMultiToolButton* listen = group.addMultiTool(new PScrubTool))
        listen->addTool(new PSpeakerTool);
}

UView* PArrangeController::createView(UIViewTemplate* description, void* context)
{
    (void)context;
    if (!description)
        return nullptr;
    const URect rect = description->getRect();
    if (arrWindToolbarNamed(description->getName(), kNudgeName)) {
        // Nudging moves by the ruler's current grid, the value "scaleSnap" shows.
        auto* controller = fCast<MTimeEditController>(getController());
        PTimeScale* scale = controller ? controller->getTimeScale() : nullptr;
        return new PNudgePalette(UPoint(rect.left, rect.top), scale ? scale->getSnapValue() : nullptr);
    }
    if (!arrWindToolbarNamed(description->getName(), kToolGroupName))
        return nullptr;
    auto* group = new GToolGroup(rect.left);
    fillToolGroup(*group);
    (void)group->setSize(rect, false);
    return group;
}

UValue* PArrangeController::makeToggle(FRef<UValue>& value, int32_t tag)
{
    if (!value) {
        value = FRef<UValue>::adopt(new UValue);
        value->setTarget(this, tag);
    }
    return value.get();
}

UValue* PArrangeController::getValue(const char* name)
{
    if (!name)
        return nullptr;
    auto* controller = fCast<MTimeEditController>(getController());
    if (controller) {
        // The activation switch is the editor's play focus: its project becomes the active one.
        if (arrWindToolbarNamed(name, "activateButton"))
            return controller->getPlayFocusValue();
        if (arrWindToolbarNamed(name, "infoButton"))
            return controller->getInfoVisibleValue();
        if (arrWindToolbarNamed(name, "overviewButton"))
            return controller->getOverviewVisibleValue();
        if (arrWindToolbarNamed(name, "autoScrollButton"))
            return controller->getSwitchValue();
        if (arrWindToolbarNamed(name, "snapOnOff"))
            return controller->getSnapState();
        if (arrWindToolbarNamed(name, "snapModeMenu")) {
            PTimeSnapper* snapper = controller->getSnapper();
            return snapper ? snapper->getModeValue() : nullptr;
        }
        if (arrWindToolbarNamed(name, "scaleSnap")) {
            PTimeScale* scale = controller->getTimeScale();
            return scale ? scale->getSnapValue() : nullptr;
        }
    }
    if (arrWindToolbarNamed(name, "audioSnapButton"))
        return PSnapper::getZeroCrossingValue();
    if (arrWindToolbarNamed(name, "poolButton"))
        return makeToggle(poolValue_, kPoolTag);
    if (arrWindToolbarNamed(name, "markerButton"))
        return makeToggle(markerValue_, kMarkerTag);
    if (arrWindToolbarNamed(name, "trackMixerButton"))
        return makeToggle(mixerValue_, kMixerTag);
    if (arrWindToolbarNamed(name, "automationMode"))
        return getAutomationModeValue();
    if (arrWindToolbarNamed(name, "inspectorButton"))
        return &inspectorShown_;
    if (arrWindToolbarNamed(name, "eventColor")) {
        if (!colorMenuController_) {
            PColorController* colors = PColorController::get();
            MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
            UColorSet* set = colors && root ? colors->getEventColors(root) : nullptr;
            if (!set)
                return nullptr;
            colorMenuController_ = FRef<PColorMenuController>::adopt(new PColorMenuController(set));
        }
        return colorMenuController_->getValue("colorMenu");
    }
    TTransportDevice* transport = TTransportDevice::get();
    USkinDelegate* delegate = transport ? transport->getSkinDelegate() : nullptr;
    return delegate ? delegate->getValue(name) : nullptr;
}

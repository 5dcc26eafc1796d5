// MTimeEditController's tool bar: built from the skin's "MultiEditToolbar" with the controller as
// the skin's delegate for the switches, the tool group and the standard-controls marker.
#include "timeedit/editors/mtimeeditcontroller.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fcast.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/skinned/utoolbar.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimesnapper.h"

namespace {

constexpr const char* kToolBarTemplate = "MultiEditToolbar";
constexpr const char* kToolGroupName = "toolGroup";
constexpr const char* kStandardControlsName = "standardControls";
// The height of one tool bar row below its gap.
constexpr int32_t kRowHeight = 30;

bool timeEditToolbarNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

void moveChild(UView* child, int32_t left, int32_t down)
{
    URect frame = child->getSize();
    frame.offset(left - frame.left, down);
    (void)child->setSize(frame, false);
}

} // namespace

int32_t MTimeEditController::layoutToolBar(UView* built, int32_t gap)
{
    if (!built)
        return 0;
    bool afterTools = false;
    bool afterStandard = false;
    int32_t x = 0;
    int32_t rows = 0;
    int32_t widest = 0;
    for (UView* child = built->getFirstView(); child; child = built->getNextView(child)) {
        if (afterStandard) {
            moveChild(child, x, rows * (gap + kRowHeight));
            if (++rows == 1)
                x = 0;
        } else if (afterTools) {
            moveChild(child, x + 3 * gap, 0);
            x = child->getSize().right + 3 * gap;
            if (timeEditToolbarNamed(child->getName(), kStandardControlsName)) {
                afterStandard = true;
                rows = 0;
            }
        } else if (child->isKindOf<GToolGroup>()) {
            afterTools = true;
            x = child->getSize().right;
        }
        widest = std::max(widest, child->getSize().right);
    }
    URect frame = built->getSize();
    if (frame.getWidth() < widest)
        frame.right = frame.left + widest;
    if (rows > 1)
        frame.bottom = frame.top + rows * (gap + kRowHeight);
    (void)built->setSize(frame, false);
    return rows;
}

UView* MTimeEditController::createToolBar()
{
    auto* toolBar = new UToolBar(URect(), "Tools");
    UIWizard* wizard = UIWizard::getInstance();
    UView* built = wizard ? wizard->createView(kToolBarTemplate, this, nullptr) : nullptr;
    if (!built)
        return toolBar;
    UScheme* scheme = built->getScheme();
    const int32_t gap = scheme ? scheme->getMetric(0) : 0;
    const int32_t rows = layoutToolBar(built, gap);
    if (rows > 1) {
        URect bar = toolBar->getSize();
        bar.bottom = bar.top + rows * (gap + kRowHeight);
        (void)toolBar->setSize(bar, false);
    }
    (void)toolBar->addView(built);
    return toolBar;
}

UValue* MTimeEditController::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (timeEditToolbarNamed(name, "infoButton"))
        return getInfoVisibleValue();
    if (timeEditToolbarNamed(name, "soloButton"))
        return getSoloValue();
    if (timeEditToolbarNamed(name, "autoScrollButton"))
        return getSwitchValue();
    if (timeEditToolbarNamed(name, "snapOnOff"))
        return getSnapState();
    if (timeEditToolbarNamed(name, "snapModeMenu")) {
        PTimeSnapper* snapper = getSnapper();
        return snapper ? snapper->getModeValue() : nullptr;
    }
    for (int32_t u = 0; u < countUnits(); ++u)
        if (UValue* value = getUnit(u)->getValue(name))
            return value;
    return PTimeEditController::getValue(name);
}

UView* MTimeEditController::createView(UIViewTemplate* description, void* context)
{
    if (!description)
        return nullptr;
    const char* name = description->getName();
    if (timeEditToolbarNamed(name, kToolGroupName)) {
        const URect rect = description->getRect();
        auto* group = new GToolGroup(rect.left);
        for (int32_t u = 0; u < countUnits(); ++u)
            if (auto* unit = fCast<PEditUnitController>(getUnit(u)))
                (void)unit->installTools(group);
        (void)group->setSize(rect, false);
        return group;
    }
    if (timeEditToolbarNamed(name, kStandardControlsName))
        return new UView(description->getRect(), name);
    for (int32_t u = 0; u < countUnits(); ++u)
        if (UView* view = static_cast<USkinDelegate*>(getUnit(u))->createView(description, context))
            return view;
    return PTimeEditController::createView(description, context);
}

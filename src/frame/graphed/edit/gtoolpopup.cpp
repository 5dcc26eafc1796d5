// The tool popup: a grid of the group's tools at the mouse, closing on a choice or a release.
#include "frame/graphed/edit/gtoolpopup.h"

#include <algorithm>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"

OX_REGISTER_CLASS(GToolPopup, 0)

int32_t GToolPopup::toolsPerRow(int32_t count) { return std::max(4, (count + 1) / 2); }

GToolPopup::GToolPopup(GToolGroup* group) : UWindow(URect(0, 0, 1, 1), kPopupKind, nullptr), group_(group)
{
    setFlag(0x100, true);
    if (!group_)
        return;
    // Without the skin's button face the buttons take their plain size.
    std::vector<GTool*> tools;
    for (int32_t i = 0; UControl* control = group_->getControlAt(i); ++i) {
        if (control->isKindOf<GMultiToolButton>()) {
            auto* multi = static_cast<GMultiToolButton*>(control);
            for (int32_t t = 0; t < multi->countTools(); ++t)
                tools.push_back(multi->getToolAt(t));
        } else if (control->isKindOf<GToolButton>()) {
            if (GTool* tool = static_cast<GToolButton*>(control)->getTool())
                tools.push_back(tool);
        }
    }
    URect r;
    GToolButton::getButtonRect(nullptr, r);
    const int32_t perRow = toolsPerRow(static_cast<int32_t>(tools.size()));
    int32_t inRow = 0;
    for (GTool* tool : tools) {
        tool->retain(); // the button takes this reference
        addView(new GToolButton(r, nullptr, tool, 0));
        if (++inRow == perRow) {
            r.moveTo(UPoint(0, r.bottom));
            inRow = 0;
        } else {
            r.offset(r.getWidth(), 0);
        }
    }
    autoSize(0, 0);
    UController* controller = UController::get();
    UPoint place = controller ? controller->getMousePosition() : UPoint();
    place.x -= r.getWidth() / 2;
    place.y -= r.getWidth() / 2;
    createLayerWindow(true);
    if (UDesktop* desktop = UDesktop::get())
        desktop->addToPlane(UDesktop::kPopupPlane, this);
    setPosition(place);
    if (controller)
        controller->setCursor(nullptr, nullptr);
    show();
}

int32_t GToolPopup::handleMessage(FMessage& message)
{
    if (!group_ || !message.isName("Set Tool"))
        return UWindow::handleMessage(message);
    FMessenger::postMessage(this, new FMessage("closeWindow"));
    FMessenger::postMessage(group_, new FMessage(message));
    return 1;
}

bool GToolPopup::onMouseUp(const UPoint&)
{
    close();
    return true;
}

// The tool bar: tearing off into a floating tool window and docking back.
#include "frame/gui/skinned/utoolbar.h"

#include "frame/base/fclass.h"
#include "frame/gui/controls/upanel.h"

OX_REGISTER_CLASS(UToolBar, 0)

UToolBar::UToolBar(const URect& rect, const char* name) : UView(rect, name) { updateClientRect(); }

UPanel* UToolBar::tearOff(const UPoint& screenPoint)
{
    if (panel_)
        return nullptr;
    retain(); // across the move from the parent to the panel
    if (UView* parent = getParent()) {
        if (parent->removeView(this))
            release(); // the parent's reference came back; ours carries on
    }
    const int32_t width = getSize().getWidth(), height = getSize().getHeight();
    setSize(URect(0, 0, width, height), false);
    panel_ = new UPanel(URect(screenPoint, width, height), UPanel::kCaptionSystemMenu | UPanel::kCaptionNoDialogFrame,
                        getName() ? getName() : "");
    panel_->addView(this); // takes over our reference
    panel_->show();
    return panel_;
}

bool UToolBar::dock(UView* parent, const URect& frame)
{
    if (!panel_ || !parent)
        return false;
    UPanel* panel = panel_;
    panel_ = nullptr;
    retain();
    if (panel->removeView(this))
        release();
    panel->close();
    setSize(frame, false);
    parent->addView(this);
    return true;
}

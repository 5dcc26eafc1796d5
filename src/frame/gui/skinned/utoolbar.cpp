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
    // The parent's reference comes back and goes on to the panel; a bar without a parent hands
    // its creator's reference to the panel.
    if (UView* parent = getParent())
        parent->removeView(this);
    const int32_t width = getSize().getWidth(), height = getSize().getHeight();
    setSize(URect(0, 0, width, height), false);
    const char* title = getName() ? getName() : "";
    panel_ = new UPanel(URect(screenPoint, width, height), UPanel::kCaptionSystemMenu | UPanel::kCaptionNoDialogFrame,
                        title);
    if (!*title)
        panel_->setName(""); // the panel would otherwise call itself "Panel"
    panel_->addView(this);
    panel_->show();
    return panel_;
}

bool UToolBar::dock(UView* parent, const URect& frame)
{
    if (!panel_ || !parent)
        return false;
    UPanel* panel = panel_;
    panel_ = nullptr;
    panel->removeView(this); // the panel's reference goes on to the new parent
    panel->close();
    setSize(frame, false);
    parent->addView(this);
    return true;
}

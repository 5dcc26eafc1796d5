// UPresetOptionMenu: the option menu over a preset list value; lists with sub-lists pop up as a
// hierarchical menu, and a double click on a modifiable preset renames it.
#pragma once

#include "frame/gui/skinned/uoptionmenu.h"

// A view in its window's tree; holds its value like every control. Main thread.
class UPresetOptionMenu : public UOptionMenu {
    OX_CLASS(UPresetOptionMenu, UOptionMenu)
public:
    UPresetOptionMenu() = default;
    // Always opens below the control.
    UPresetOptionMenu(const URect& rect, int32_t style, UValue* value);
    UPresetOptionMenu(const UPresetOptionMenu& other) = default;
    ~UPresetOptionMenu() override = default;

    bool onMouseDown(const UPoint& where) override;
};

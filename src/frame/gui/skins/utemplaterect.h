// The place a view template gives its view: the template's "rect" attribute, "left,top,width,height".
#pragma once

#include <cstdio>

#include "frame/gui/core/urect.h"
#include "frame/gui/skins/uiviewtemplate.h"

// An empty rectangle when the template has no such attribute or it does not read as four numbers.
inline URect templateRect(const UIViewTemplate& description)
{
    const char* text = description.getAttribute("rect");
    int left = 0, top = 0, width = 0, height = 0;
    if (!text || std::sscanf(text, "%d,%d,%d,%d", &left, &top, &width, &height) != 4 || width < 0 || height < 0)
        return URect();
    return URect(left, top, left + width, top + height);
}

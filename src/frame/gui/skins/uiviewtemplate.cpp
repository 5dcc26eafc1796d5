// The view template: its attributes and the making of its view tree.
#include "frame/gui/skins/uiviewtemplate.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UIViewTemplate, 0)

const char* UIViewTemplate::getAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = attributes_.find(name);
    return found == attributes_.end() ? nullptr : found->second.c_str();
}

void UIViewTemplate::setAttribute(const char* name, const char* value)
{
    if (name && *name)
        attributes_[name] = value ? value : "";
}

UView* UIViewTemplate::createView(USkinDelegate* delegate) const { return maker_ ? maker_(delegate) : nullptr; }

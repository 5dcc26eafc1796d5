// The desktop's window planes: front-to-back lists of windows.
#include "frame/gui/core/uwindowplane.h"

#include <algorithm>

#include "collect/cmcontainer.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(UWindowPlane, 0)

bool UWindowPlane::hasWindow(const UView* window) const
{
    return window && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

bool UWindowPlane::addView(UView* view)
{
    auto* window = dynamic_cast<UWindow*>(view);
    if (!window)
        return false;
    std::erase(windows_, window);
    windows_.insert(windows_.begin(), window);
    return true;
}

bool UWindowPlane::removeView(UView* view)
{
    const auto before = windows_.size();
    std::erase(windows_, view);
    return windows_.size() != before;
}

bool UWindowPlane::bringViewToFront(UView* view)
{
    if (hasWindow(view)) {
        auto* window = static_cast<UWindow*>(view);
        std::erase(windows_, window);
        windows_.insert(windows_.begin(), window);
    }
    return true;
}

bool UWindowPlane::sendViewToBack(UView* view)
{
    if (hasWindow(view)) {
        auto* window = static_cast<UWindow*>(view);
        std::erase(windows_, window);
        windows_.push_back(window);
    }
    return true;
}

void UWindowPlane::collectViews(const char* className, CmContainer& into)
{
    for (UWindow* window : getWindows())
        window->collectViews(className, into);
}

// UWindowPlane: one layer of the desktop's windows, ordered front to back.
#pragma once

#include <vector>

#include "frame/gui/core/uview.h"

class UWindow;

// Owned by the desktop (its child), main thread. The plane lists its windows without retaining them
// and without becoming their parent: a window is a root and leaves its plane when it closes or dies.
class UWindowPlane : public UView {
    OX_CLASS(UWindowPlane, UView)
public:
    UWindowPlane() = default;
    explicit UWindowPlane(const URect& bounds) : UView(bounds, nullptr) {}
    UWindowPlane(const UWindowPlane& other) : UView(other) {}

    // Puts the window at the head: it becomes the plane's front window. No parent link, no
    // invalidation. A window already listed is moved to the head.
    bool addView(UView* window) override;
    bool removeView(UView* window) override;
    bool hasView(const UView* view) const override { return hasWindow(view); }
    bool bringViewToFront(UView* window) override;
    bool sendViewToBack(UView* window);
    void collectViews(const char* className, CmContainer& into) override;

    bool hasWindow(const UView* window) const;
    UWindow* getFrontWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
    UWindow* getBackWindow() const { return windows_.empty() ? nullptr : windows_.back(); }
    int32_t countWindows() const { return static_cast<int32_t>(windows_.size()); }
    // A copy, front to back, so that callers may close windows while walking it.
    std::vector<UWindow*> getWindows() const { return windows_; }

private:
    std::vector<UWindow*> windows_;
};

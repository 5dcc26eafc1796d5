// UPlugView: the view in which a plug-in draws its own editor, in a real native child window that the
// view makes over its place; it passes attachment, sizes, idle ticks, wheel turns and keys on.
#pragma once

#include <cstdint>

#include "frame/base/cmplugviewinterfaces.h"
#include "frame/gui/core/uview.h"
#include "platform/window/displaybackend.h"

// A view in its window's tree; owns one reference to the plug-in's view. The child window exists
// exactly while the view is attached to an open window. Main thread.
class UPlugView : public UView {
    OX_CLASS(UPlugView, UView)
public:
    UPlugView() = default;
    // Takes over the caller's reference to the plug-in view.
    UPlugView(const URect& rect, const char* name, CmPlugViewInterface* plugView);
    // The copy holds its own reference to the same plug-in view and has no child window.
    UPlugView(const UPlugView& other);
    ~UPlugView() override;

    void attached(UView* parent) override;
    void removed(UView* parent) override;
    void sizeChanged(const URect& oldClientRect) override;
    // Idle ticks and wheel turns go to the plug-in; nothing else is answered.
    int32_t handleMessage(FMessage& message) override;
    bool onKeyDown(const UKeyCode& key) override;

    // What the child window tells of itself: it was moved or sized (in its parent's client
    // coordinates), or a button went down in it (1 left, 2 right, 3 middle).
    void childMoved(int32_t x, int32_t y);
    void childSized(int32_t width, int32_t height);
    void childButtonDown(int32_t button);

    CmPlugViewInterface* getPlugView() const { return plugView_; }
    const platform::EmbeddedWindow& getChildWindow() const { return child_; }
    bool hasChildWindow() const { return child_.id != 0; }

private:
    // The view's place in its top-level window's client coordinates.
    bool placeInTopLevel(platform::PixelRect& rect, uint32_t& topLevel);
    void followPlace();

    CmPlugViewInterface* plugView_ = nullptr;
    platform::EmbeddedWindow child_;
    platform::PixelRect placed_; // where the child window was put last
};

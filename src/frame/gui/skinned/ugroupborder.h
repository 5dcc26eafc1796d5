// UGroupBorder: the frame a docked group puts around its content: a margin, scheme frames and a
// strip with a close button (which asks the group view to hide the group) and an arrow button.
#pragma once

#include <cstdint>

#include "frame/gui/core/uview.h"

// Made by the group that shows its content; the group view holds it as a child. Main thread.
class UGroupBorder : public UView {
    OX_CLASS(UGroupBorder, UView)
public:
    static constexpr int32_t kCloseButton = 0x1;
    static constexpr int32_t kArrowButton = 0x2;
    static constexpr int32_t kStripTop = 0x00, kStripLeft = 0x10, kStripBottom = 0x20, kStripRight = 0x40;
    static constexpr int32_t kFromStart = 0x100;
    static constexpr int32_t kMargin = 10, kStrip = 12, kPitch = 22;
    static constexpr int32_t kCloseTag = 1, kArrowTag = 2;

    UGroupBorder() = default;
    UGroupBorder(const UGroupBorder& other) : UView(other) {}
    // Takes over the caller's reference to the content view, which becomes its child.
    UGroupBorder(UView* content, int32_t flags);

    // The close button posts "HideGroup" to the parent; the arrow has no action.
    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool onMouseEnter(const UPoint&) override { return true; }
    bool onMouseMove(const UPoint& where) override;

    UView* getContent() const { return content_; }
    int32_t getBorderFlags() const { return flags_; }

private:
    UView* content_ = nullptr; // a child: the children list holds the reference
    int32_t flags_ = 0;
};

// Offers a mouse move to the visible, enabled children under the point, topmost first.
bool offerMoveToChildren(UView& parent, const UPoint& where);

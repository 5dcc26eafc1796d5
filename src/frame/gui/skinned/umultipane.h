// UMultiPane: a tabbed container that shows one of several panes, switched by a click on its tab
// or by Ctrl+Tab (Ctrl+Shift+Tab backwards).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gui/core/uview.h"

// Reference counted like every view; it holds one reference to each pane (the shown one is also
// its only child, through that same reference). Main thread.
class UMultiPane : public UView {
    OX_CLASS(UMultiPane, UView)
public:
    UMultiPane() = default;
    UMultiPane(const UMultiPane& other) : UView(other), tabPosition_(other.tabPosition_) {}
    // Tab position 0 puts the tabs at the top, anything else at the bottom.
    UMultiPane(const URect& rect, int32_t tabPosition);
    ~UMultiPane() override;

    bool drawFrame(const URect& update) override;
    bool onKeyDown(const UKeyCode& key) override;
    // Takes over the caller's reference to the pane.
    bool addView(UView* pane) override;
    // The pane goes out of the list; the caller gets its reference back.
    bool removeView(UView* pane) override;
    void sizeChanged(const URect& oldClientRect) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void updateClientRect() override;
    bool onFrameMouseDown(const UPoint& where) override;
    void attached(UView* parent) override;

    virtual void showPane(int32_t index);

    int32_t getPaneCount() const { return static_cast<int32_t>(panes_.size()); }
    int32_t getActivePane() const { return active_; }
    UView* getPane(int32_t index) const;
    int32_t getTabWidth() const { return tabWidth_; }
    const URect& getTabRow() const { return tabRow_; }
    bool hasTabsAtTop() const { return tabPosition_ == 0; }
    // Lays out the tabs; only while attached, when the names can be measured.
    void layoutTabs();

private:
    std::vector<UView*> panes_; // one reference each
    int32_t tabPosition_ = 0;
    int32_t tabWidth_ = 0;
    URect tabRow_;
    int32_t active_ = -1;
};

// UFloatingGroup: the tool window in which a group of a group view floats, dragged by its content
// with an outline and docked back by dropping it on a group view.
#pragma once

#include "frame/gui/controls/upanel.h"

class UGroup;
class UGroupView;

// Made by UGroup::openFloating; the panel holds that reference until it closes. It does not retain
// its group or owner: the owner keeps the group, and closes the panel before the group goes.
class UFloatingGroup : public UPanel {
    OX_CLASS(UFloatingGroup, UPanel)
public:
    static constexpr int32_t kSizableStyle = 211;
    static constexpr int32_t kFixedStyle = 210;

    UFloatingGroup() = default;
    UFloatingGroup(const UFloatingGroup& other) : UPanel(other) {}
    UFloatingGroup(const UPoint& topLeft, int32_t style, UGroup* group, UGroupView* owner);
    // Tells the group it is gone: its last floating rect and a visible value of 0.
    ~UFloatingGroup() override;

    int32_t handleMessage(FMessage&) override { return 0; }
    bool close() override;
    bool onMouseDown(const UPoint& where) override;

    UGroup* getGroup() const { return group_; }
    UGroupView* getOwnerView() const { return owner_; }
    // Runs the drag of the content grabbed at `grab` (local): an outline of the content follows the
    // pointer until the release, which decides (dropAt); Escape leaves everything as it was.
    void dragContent(const UPoint& grab);
    // Where a drag of the content ends, in screen coordinates: docks, transfers or moves the panel.
    void dropAt(const UPoint& screenPoint, const UPoint& grab);

private:
    void detachGroup();

    UGroup* group_ = nullptr;
    UGroupView* owner_ = nullptr;
};

// UGroup: one named group of a group view: the maker of its content, its visible switch, flags,
// size limits and the rectangles it remembers while hidden or floating; UGroupContentMaker: what
// builds a group's content view from its name.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/urect.h"

class FAttributes;
class UFloatingGroup;
class UGroupBorder;
class UGroupView;
class UValue;
class UView;

// Builds the content view named after a group (the skin's template maker does this for groups that
// the skin describes; code can make its own). Reference counted; a group holds one reference.
class UGroupContentMaker : public FShared {
    OX_ABSTRACT_CLASS(UGroupContentMaker, FShared)
public:
    // A new view (one reference for the caller), or null when it cannot be built.
    virtual UView* createView(const char* name, USkinDelegate* delegate) = 0;
};

// Reference counted; owned by the group view whose array holds it. Main thread.
class UGroup : public FShared, public USkinDelegate {
    OX_CLASS(UGroup, FShared)
public:
    static constexpr int32_t kFixedSize = 0x1;
    static constexpr int32_t kHideable = 0x2;
    static constexpr int32_t kDraggable = 0x4;
    static constexpr int32_t kRememberSize = 0x8;
    static constexpr int32_t kFloatable = 0x10;
    static constexpr int32_t kDefaultFlags = kHideable | kDraggable | kRememberSize;
    static constexpr int32_t kDocked = 0, kFloating = 1;

    UGroup();
    UGroup(const char* name, UGroupContentMaker* maker, int32_t flags);
    UGroup(const UGroup& other);
    ~UGroup() override;

    void show();
    void hide();
    // The skin delegate's own createView stays reachable beside the group's.
    using USkinDelegate::createView;
    bool createView(UGroupView* groupView);
    void releaseView();
    bool openFloating(const UPoint& topLeft, UGroupView* owner);
    void closeFloating();
    URect clampToLimits(const URect& rect) const;

    // "visible", "state", "LastRect" and "LastFloatingRect".
    [[nodiscard]] bool store(FAttributes& attributes) override;
    [[nodiscard]] bool restore(FAttributes&) override { return true; }

    // The skin delegate: "visible" is the group's switch.
    UValue* getValue(const char* name) override;
    void retainDelegate() override { retain(); }
    void releaseDelegate() override { release(); }
    CmObject* getOwner() override { return this; }
    int32_t handleMessage(FMessage& message) override { return CmObject::handleMessage(message); }

    const char* getName() const { return name_.getText(); }
    const char* getTitle() const { return title_.getText(); }
    void setTitle(const char* title) { title_.assign(title ? title : ""); }
    UGroupContentMaker* getMaker() const { return maker_.get(); }
    UValue* getVisibleValue() const { return visible_.get(); }
    int32_t getFlags() const { return flags_; }
    void setFlags(int32_t flags) { flags_ = flags; }
    bool isFixed() const { return (flags_ & kFixedSize) != 0; }
    bool isHideable() const { return (flags_ & kHideable) != 0; }
    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    const URect& getSizeLimits() const { return limits_; }
    void setSizeLimits(const URect& limits) { limits_ = limits; }
    UGroupBorder* getBorderView() const { return border_; }
    UFloatingGroup* getFloatingPanel() const { return floating_; }
    void setFloatingPanel(UFloatingGroup* panel) { floating_ = panel; }
    bool isShown() const { return border_ != nullptr || floating_ != nullptr; }
    const URect& getLastRect() const { return lastRect_; }
    void setLastRect(const URect& rect) { lastRect_ = rect; }
    const URect& getLastFloatingRect() const { return lastFloatingRect_; }
    void setLastFloatingRect(const URect& rect) { lastFloatingRect_ = rect; }
    // Those of the border view while docked, else of the last rect.
    int32_t getWidth() const;
    int32_t getHeight() const;

    // Used while the group view distributes space.
    int32_t pendingShrink = 0;
    int32_t pendingGrow = 0;

private:
    CmCString name_;
    CmCString title_;
    FRef<UGroupContentMaker> maker_;
    FRef<UValue> visible_;
    int32_t flags_ = kDefaultFlags;
    int32_t state_ = kDocked;
    URect limits_{1, 1, 2147483647, 2147483647};
    UGroupBorder* border_ = nullptr;      // a child of the group view, which holds the reference
    URect lastRect_;
    UFloatingGroup* floating_ = nullptr;  // the panel holds its own reference until it closes
    URect lastFloatingRect_;
};

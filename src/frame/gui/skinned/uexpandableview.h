// UExpandableView: a section with a header strip (title and a toggle switch) that opens to show a
// content view below the header; UExpansionBox: the small plus/minus box used as a tree expander or
// as plus and minus buttons.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/values/ucolor.h"

class UBitmap;
class USkinDelegate;

// The expansion switch of a section: a toggle drawn from a two-frame switch bitmap (off above, on
// below) with an icon over it. Reference counted like every view; retains both bitmaps. Main thread.
class UExpandSwitch : public UControl {
    OX_CLASS(UExpandSwitch, UControl)
public:
    UExpandSwitch() = default;
    UExpandSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon);
    UExpandSwitch(const UExpandSwitch& other);
    ~UExpandSwitch() override;

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;

private:
    UBitmap* bitmap_ = nullptr;
    UBitmap* icon_ = nullptr;
};

// Reference counted like every view; main thread. The content is a child while open; a given content
// is kept (one reference) while closed, a content built from a template is released on closing.
class UExpandableView : public UView {
    OX_CLASS(UExpandableView, UView)
public:
    static constexpr int32_t kTitle = 0x1;
    static constexpr int32_t kExchange = 0x2;
    static constexpr int32_t kOpenAtOnce = 0x4;
    static constexpr int32_t kSwitchTag = 12347;

    // Builds the content of a named template for a delegate (the skin's view builder installs it);
    // without one, templates build nothing.
    using TemplateBuilder = UView* (*)(const char* templateName, USkinDelegate* delegate);
    static void setTemplateBuilder(TemplateBuilder builder);
    // Finds the skin's bitmap of a name (the skin builder installs it when it is made); without
    // one, there are no skin bitmaps.
    using BitmapFinder = UBitmap* (*)(const char* name);
    static void setBitmapFinder(BitmapFinder finder);

    UExpandableView() = default;
    // A switch position of (-1, -1) puts the switch at the right end of the header. Without a switch
    // bitmap and icon the skin's "bmExpandBitmap" and "bmExpandIcon" are used; without them there
    // is no switch.
    UExpandableView(const URect& rect, int32_t style, const char* title, UBitmap* switchBitmap, UBitmap* switchIcon,
                    const UPoint& switchPosition);
    UExpandableView(const UExpandableView& other);
    ~UExpandableView() override;

    void setTemplate(const char* templateName, USkinDelegate* delegate);
    // Takes over the caller's reference.
    void setContent(UView* content);
    bool setExpanded(bool open);
    bool isExpanded() const { return open_; }
    UView* getContent() const { return content_; }
    UControl* getSwitch() const { return switch_; }
    int32_t getHeaderHeight() const { return headerHeight_; }

    void update(CmObject* sender, int32_t code) override;
    bool draw(const URect& update) override;
    bool addView(UView* child) override;
    bool hasView(const UView* view) const override;
    bool setChildSize(UView* child, const URect& frame, bool invalidate) override;

private:
    void resizeTo(int32_t height);

    int32_t style_ = 0;
    bool open_ = false;
    bool hasTemplate_ = false;
    int32_t headerHeight_ = 0;
    UView* content_ = nullptr;
    USkinDelegate* delegate_ = nullptr;
    CmCString templateName_;
    UControl* switch_ = nullptr; // a child
    UBitmap* background_ = nullptr;
    UBitmap* backgroundRest_ = nullptr;
};

// A 9 by 9 plus/minus box on a value: a toggle (minus while open) or a momentary plus or minus
// button. Reference counted like every view; holds one reference to its value. Main thread.
class UExpansionBox : public UControl {
    OX_CLASS(UExpansionBox, UControl)
public:
    static constexpr int32_t kFilled = 0x1;
    static constexpr int32_t kTransparent = 0x4;
    static constexpr int32_t kMinus = 0x8;
    static constexpr int32_t kPlus = 0x10;

    UExpansionBox() = default;
    UExpansionBox(const URect& rect, UValue* value, int32_t boxStyle);
    UExpansionBox(const UExpansionBox& other) = default;

    void setBackColor(const UColor& color) { fill_ = color; }
    void setPenColor(const UColor& color) { line_ = color; }
    bool isToggle() const { return (boxStyle_ & (kMinus | kPlus)) == 0; }

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;

private:
    int32_t boxStyle_ = kFilled;
    UColor fill_{1};
    UColor line_{0};
};

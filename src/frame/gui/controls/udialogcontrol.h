// UDialogControl: a control hosting a native child control over its view (kept in place, shown while
// visible, enabled and named with the view); UTextButton: the owner-drawn push button of dialogs.
#pragma once

#include <cstdint>
#include <string>

#include "frame/gui/core/ucontrol.h"

// The native child control of a view. Our window layer keeps no native children: a child control
// is this record of its place (window coordinates), visibility, state and text, which the window
// layer draws as part of its window's pixels. Owned by its control from attached to removed.
struct UNativeControl {
    int32_t id = 0;
    URect rect;
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    bool pressed = false;
    std::string text;
};

// Abstract: subclasses create their native control when attached and destroy it when removed.
// Main thread, like the identifier pool.
class UDialogControl : public UControl {
    OX_ABSTRACT_CLASS(UDialogControl, UControl)
public:
    UDialogControl() = default;
    UDialogControl(const URect& rect, const char* name, UValue* value) : UControl(rect, name, value) {}
    UDialogControl(const URect& rect, const char* name, int32_t initial, int32_t min, int32_t max)
        : UControl(rect, name, initial, min, max)
    {
    }
    // A copy has no native control of its own until it is attached.
    UDialogControl(const UDialogControl& other) : UControl(other) {}
    ~UDialogControl() override { delete native_; }

    // The next identifier of a native child control: 11 first, wrapping to 10 at the limit.
    static int32_t nextControlId();

    bool drawFrame(const URect&) override { return true; }
    bool invalidate(const URect& rect) override;
    bool redraw(const URect& rect) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void setName(const char* name) override;
    bool moved() override;
    void sizeChanged(const URect& oldClientRect) override;
    void setEnabled(bool enabled) override;

    const UNativeControl* getNativeControl() const { return native_; }

protected:
    // The view's place in its window.
    URect windowRect() const;
    // Shows the native control while some of the view is visible, hides it otherwise.
    void followVisibility();

    UNativeControl* native_ = nullptr;
};

// A push button whose click sets its value to the maximum as a user change, which tells the
// value's target (dialogs bind their buttons to themselves with the result as tag). Main thread.
class UTextButton : public UDialogControl {
    OX_CLASS(UTextButton, UDialogControl)
public:
    UTextButton();
    UTextButton(const URect& rect, int32_t buttonNumber, UValue* value, const char* title);
    UTextButton(const UTextButton& other);

    // The enabled state follows the value; the native control paints itself.
    void update(CmObject* sender, int32_t code) override;
    // The wheel does not press buttons.
    int32_t handleMessage(FMessage& message) override;
    // Paints the native control: face, raised or pressed frame, title, default frame, focus.
    bool drawFrame(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void sizeChanged(const URect& oldClientRect) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void removed(UView* parent) override;
    void attached(UView* parent) override;
    void setDefault(bool isDefault) override;
    void setEnabled(bool enabled) override;

    bool isDefault() const { return isDefault_; }
    int32_t getButtonNumber() const { return buttonNumber_; }

private:
    void press();

    bool isDefault_ = false;
    int32_t buttonNumber_ = 0;
};

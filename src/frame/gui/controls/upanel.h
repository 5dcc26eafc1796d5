// UPanel: the floating tool window: a window of its own on the screen, owned by the frame, kept in
// the desktop's panel plane, with a caption or (tool style) caption strips at its left and right.
#pragma once

#include <cstdint>

#include "frame/gui/core/uwindow.h"

// Made by whoever shows the panel; the panel holds the creator's reference until it closes. Main
// thread. Its frame (caption, strips, border) is drawn by the panel itself: the desktop puts no
// frame of its own around it.
class UPanel : public UWindow {
    OX_CLASS(UPanel, UWindow)
public:
    // Style bits of the panel's look.
    static constexpr int32_t kCaptionSystemMenu = 0x10;
    static constexpr int32_t kCaptionNoDialogFrame = 0x20;
    static constexpr int32_t kCaption = 0x40;
    static constexpr int32_t kToolStyle = static_cast<int32_t>(0x80000000u);
    // Our stand-ins for the system's frame metrics.
    static constexpr int32_t kSystemCaption = 20;
    static constexpr int32_t kSystemBorder = 1;
    static constexpr int32_t kSystemFrame = 3;

    UPanel();
    UPanel(const UPanel& other) : UWindow(other) {}
    // `sizeRect` is the client area, relative to the frame's client area.
    UPanel(const URect& sizeRect, int32_t style, const char* name);
    ~UPanel() override;

    UScheme* getScheme() override;
    bool onActivate() override;
    bool onDeactivate() override { return true; }
    bool setClientSize(const UPoint& size) override;
    int32_t getCaptionHeight() const override;
    void getScreenPosition(UPoint& out) const;

    void updateClientRect() override;
    void drawLayerFrame(platform::DrawSurface& surface) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseUp(const UPoint& where) override;

    bool isToolStyle() const { return (getStyle() & kToolStyle) != 0; }
    bool isFrameless() const { return (getStyle() & kPopupKind) != 0; }
    bool hasCaption() const;
    // The frame around the client area: left, top, right and bottom thickness.
    URect getFrameInsets() const;
};

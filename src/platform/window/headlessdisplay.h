// platform::HeadlessDisplay: a display held in memory for tests and runs without a desktop: windows
// exist only in the window system, monitors are set by hand, input is injected.
#pragma once

#include <vector>

#include "platform/window/displaybackend.h"

namespace platform {

// Owned by its window system; main thread.
class HeadlessDisplay : public DisplayBackend {
public:
    HeadlessDisplay();

    bool createNative(WindowHandle, WindowKind, WindowHandle, const PixelRect&, const std::string&) override
    {
        return true;
    }
    void destroyNative(WindowHandle) override {}
    void showNative(WindowHandle, bool) override {}
    void moveNative(WindowHandle, const PixelRect&) override { ++moveCount_; }
    void raiseNative(WindowHandle) override {}
    void setTitle(WindowHandle, const std::string&) override {}
    void present(WindowHandle, const DrawSurface&, const PixelRect&) override { ++presentCount_; }
    void setCursor(WindowHandle, PointerShape shape) override { cursor_ = shape; }
    void setCursorPicture(WindowHandle, const std::shared_ptr<const CursorPicture>& picture) override
    {
        cursor_ = PointerShape::Picture;
        picture_ = picture;
    }
    // The picture shown while shownCursor is Picture.
    std::shared_ptr<const CursorPicture> shownPicture() const { return picture_; }
    void setInputFocus(WindowHandle) override {}
    std::vector<MonitorInfo> monitors() override { return monitors_; }
    void warpPointer(int32_t, int32_t) override {}
    void pump() override {}
    void wait(int wakeFd, int timeoutMs) override;

    // Test controls.
    void setMonitors(std::vector<MonitorInfo> monitors) { monitors_ = std::move(monitors); }
    void moveMouse(int32_t screenX, int32_t screenY);
    void pressButton(int32_t button);
    void releaseButton(int32_t button);
    void click(int32_t screenX, int32_t screenY, int32_t button = ButtonLeft);
    void turnWheel(int32_t delta);
    void pressKey(uint32_t keySym);
    void releaseKey(uint32_t keySym);
    // The desktop session ends, as the session manager or a signal would tell it.
    void endSession();
    PointerShape shownCursor() const { return cursor_; }
    int presentCount() const { return presentCount_; }
    // Moves and resizes asked of the display.
    int moveCount() const { return moveCount_; }

private:
    std::vector<MonitorInfo> monitors_;
    int32_t x_ = 0, y_ = 0;
    PointerShape cursor_ = PointerShape::Arrow;
    std::shared_ptr<const CursorPicture> picture_;
    int presentCount_ = 0;
    int moveCount_ = 0;
};

} // namespace platform

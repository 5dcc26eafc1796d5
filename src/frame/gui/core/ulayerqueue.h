// ULayerQueue: the controller's message queue over the window layer's event queue: layer events
// become controller messages, and dispatching hands the layer's own event to its window.
#pragma once

#include <cstdint>
#include <map>

#include "frame/gui/core/unativemessage.h"
#include "platform/window/windowsystem.h"

// Owned by whoever owns the window system (the application, or a test), which outlives it; main
// thread. A layer window belongs to the framework when its user data holds the handle of a UWindow
// (UWindow::fromHandle).
class ULayerQueue : public UMessageSource {
public:
    using Clock = std::function<int64_t()>;

    // The clock measures the waits' deadlines (the controller's clock).
    ULayerQueue(platform::WindowSystem& system, Clock clock);

    bool waitMessage(UNativeMessage& out, int64_t deadline) override;
    bool takeMessage(UNativeMessage& out) override;
    bool hasMessage() const override;
    void dispatch(const UNativeMessage& message) override;
    void wake() override { system_.wake(); }

    int32_t getModifiersNow() const override { return system_.getModifiers(); }
    // What the display has sent is read first, and it is asked for the buttons while one is held.
    int32_t getMouseButtonsNow() const override { return system_.getButtonsNow(); }
    UPoint getMousePositionNow() const override;
    // Only keys with a framework key code are followed by the layer.
    bool isKeyHeld(uint32_t keySym) const override;
    // Every window of the layer shows the shape while the pointer is over it.
    void showCursor(int32_t shape) override;
    void showCursorPicture(const std::shared_ptr<const platform::CursorPicture>& picture) override;

private:
    // The controller's view of a layer event; kept for its dispatch.
    UNativeMessage translate(const platform::Event& event);

    static constexpr uint64_t kKeptEvents = 64;

    platform::WindowSystem& system_;
    Clock clock_;
    uint64_t lastSerial_ = 0;
    std::map<uint64_t, platform::Event> taken_; // taken and not yet dispatched
};

// UFrameWindow: the program's frame window with its client area for document windows, its stored
// placement (a 20-byte record in the user registry) and the hand-over of a second instance's
// command line to the first one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/base/fmessageids.h"
#include "frame/gui/core/urect.h"
#include "platform/window/wintypes.h"

class FMessage;
class UController;
namespace platform {
class InstanceLink;
class WindowSystem;
}

// The frame's placement: maximized flag and the normal (restored) rectangle.
struct UFramePlacement {
    static constexpr int32_t kRecordSize = 20;

    bool maximized = false;
    URect rect;

    // Five 32-bit little-endian integers: maximized, left, top, width, height.
    std::vector<uint8_t> encode() const;
    // False, and nothing changed, for a record of any other length.
    bool decode(const std::vector<uint8_t>& record);
};

// Owned by the controller, one per program; lives on the main thread. The instance link's listening
// thread only queues received command lines; the main thread takes them in dispatchCommandLines.
class UFrameWindow {
public:
    // Message the application receives with the text attribute "CommandLine".
    static constexpr int32_t kCommandLineMessage = FMessageId::kCommandLine;

    enum class Start { First, HandedOver, Alone };
    using CommandLineHandler = std::function<void(FMessage& message)>;

    explicit UFrameWindow(std::string appName);
    ~UFrameWindow();
    UFrameWindow(const UFrameWindow&) = delete;
    UFrameWindow& operator=(const UFrameWindow&) = delete;

    const std::string& getClassName() const { return className_; }
    std::string getPlacementKey() const;

    // The default rectangle for a screen, then the stored record when there is one, moved to (0, 0)
    // when it does not even touch the screen shrunk by 50 pixels. True when a record was read.
    bool loadPlacement(const URect& screen);
    // Writes the record; a maximized or minimized frame passes the rectangle it restores to.
    bool savePlacement(bool maximized, const URect& normalRect);
    const UFramePlacement& getPlacement() const { return placement_; }
    // Shown maximized when the record says so or when no record was stored.
    bool showMaximized() const { return placement_.maximized || !recordRead_; }

    static URect defaultRect(const URect& screen);
    static void fitToScreen(URect& rect, const URect& screen);

    // The frame window and its client area on the layer, placed as the stored record (read here)
    // says, hidden until show; the 10 ms idle timer (id 1) runs on it. The desktop learns the client
    // area, so maximized document windows fill it, and document windows made from now on are child
    // windows of it (UWindow::setLayer). False when either window cannot be made.
    bool create(platform::WindowSystem& system, const URect& screen);
    // The program's main menu bar: "File" and "Edit" with the commands registered in those
    // categories (each item runs its command and shows its key), then the Window menu. The
    // controller holds it and shows it in this frame, whose client area then starts below it.
    // False before create.
    bool createMenuBar(UController& controller);
    // Maximized when the record says so or no record was stored, otherwise at its normal place.
    bool show();
    bool maximize(bool maximized);
    bool isMaximized() const { return maximized_; }
    // Keeps the client area and the desktop in step after the layer moved or sized the frame, and
    // paints the frame's and the client area's background. The frame's close box asks the controller
    // to quit (the application and every window are then asked as for any quit); the frame's
    // activation makes the program active or inactive.
    void onEvent(const platform::Event& event);
    // Stores the placement (the restored rectangle when maximized) and destroys the window.
    bool saveAndDestroy();
    platform::WindowHandle getFrameWindow() const { return frame_; }
    platform::WindowHandle getClientWindow() const { return client_; }
    static constexpr uint32_t kClientBackground = 0x808080;

    // HandedOver: a first instance took the command line; this one should quit without a window.
    // First: this instance now receives later ones' command lines. Alone: no link could be made;
    // this instance goes on and opens its document itself. The link is the display's: `system`'s,
    // or the frame's own when none is given (the program asks before its frame is created).
    Start startInstance(const std::string& commandLine, platform::WindowSystem* system = nullptr);
    void stopInstanceLink();

    // Main thread: hands each received, non-empty command line to the handler as message 1004 with
    // "CommandLine". Answers how many were handed on.
    int32_t dispatchCommandLines(const CommandLineHandler& handler);
    // The same for one text (empty ones are ignored: false).
    static bool dispatchCommandLine(const std::string& text, const CommandLineHandler& handler);

private:
    std::string appName_;
    std::string className_;
    UFramePlacement placement_;
    bool recordRead_ = false;
    void layoutClient();

    platform::WindowSystem* system_ = nullptr;
    platform::WindowHandle frame_ = 0;
    platform::WindowHandle client_ = 0;
    bool maximized_ = false;
    URect normalRect_;
    URect workArea_;
    std::unique_ptr<platform::InstanceLink> link_;
    std::mutex pendingLock_;
    std::vector<std::string> pending_;
};

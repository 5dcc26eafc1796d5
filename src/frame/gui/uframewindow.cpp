// UFrameWindow: placement record of the frame and the second-instance hand-over.
#include "frame/gui/uframewindow.h"

#include <cstring>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "platform/registry/registry.h"
#include "platform/window/instancelink.h"

namespace {

void putInt(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

int32_t getInt(const std::vector<uint8_t>& in, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

} // namespace

std::vector<uint8_t> UFramePlacement::encode() const {
    std::vector<uint8_t> out;
    out.reserve(kRecordSize);
    putInt(out, maximized ? 1 : 0);
    putInt(out, rect.left);
    putInt(out, rect.top);
    putInt(out, rect.right - rect.left);
    putInt(out, rect.bottom - rect.top);
    return out;
}

bool UFramePlacement::decode(const std::vector<uint8_t>& record) {
    if (record.size() != static_cast<size_t>(kRecordSize))
        return false;
    const int32_t width = getInt(record, 12), height = getInt(record, 16);
    // A hand-edited record must not make the rectangle wrap or turn inside out.
    if (width < 0 || height < 0)
        return false;
    const int64_t left = getInt(record, 4), top = getInt(record, 8);
    if (left + width > INT32_MAX || top + height > INT32_MAX)
        return false;
    maximized = getInt(record, 0) != 0;
    rect = URect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
                 static_cast<int32_t>(top + height));
    return true;
}

UFrameWindow::UFrameWindow(std::string appName)
    : appName_(std::move(appName)), className_(appName_ + "FrameWindowClass") {}

UFrameWindow::~UFrameWindow() { stopInstanceLink(); }

std::string UFrameWindow::getPlacementKey() const { return "Software\\Quillmark\\" + appName_; }

URect UFrameWindow::defaultRect(const URect& screen) {
    return URect(0, 0, screen.right - screen.left - 20, screen.bottom - screen.top - 50);
}

void UFrameWindow::fitToScreen(URect& rect, const URect& screen) {
    URect shrunk = screen;
    shrunk.inset(50);
    if (!rect.overlaps(shrunk))
        rect = URect(0, 0, rect.right - rect.left, rect.bottom - rect.top);
}

bool UFrameWindow::loadPlacement(const URect& screen) {
    placement_ = UFramePlacement();
    placement_.rect = defaultRect(screen);
    recordRead_ = false;
    std::vector<uint8_t> record;
    int32_t type = 0;
    if (!platform::Registry::get().readValue(platform::Registry::kCurrentUser, getPlacementKey(), "Framewindow",
                                             record, &type))
        return false;
    UFramePlacement stored;
    if (!stored.decode(record))
        return false;
    fitToScreen(stored.rect, screen);
    placement_ = stored;
    recordRead_ = true;
    return true;
}

bool UFrameWindow::savePlacement(bool maximized, const URect& normalRect) {
    placement_.maximized = maximized;
    placement_.rect = normalRect;
    const std::vector<uint8_t> record = placement_.encode();
    auto& registry = platform::Registry::get();
    registry.createKey(platform::Registry::kCurrentUser, getPlacementKey());
    return registry.writeValue(platform::Registry::kCurrentUser, getPlacementKey(), "Framewindow", record.data(),
                               static_cast<int32_t>(record.size()), platform::Registry::kBinary);
}

UFrameWindow::Start UFrameWindow::startInstance(const std::string& commandLine) {
    stopInstanceLink();
    link_ = std::make_unique<platform::InstanceLink>(className_);
    // Runs on the link's thread: only queue the text for the main thread.
    auto receive = [this](const std::string& text) {
        std::lock_guard<std::mutex> hold(pendingLock_);
        pending_.push_back(text);
    };
    switch (link_->start(commandLine, receive)) {
    case platform::InstanceLink::Result::First:
        return Start::First;
    case platform::InstanceLink::Result::HandedOver:
        link_.reset();
        return Start::HandedOver;
    case platform::InstanceLink::Result::Failed:
        break;
    }
    link_.reset();
    return Start::Alone;
}

void UFrameWindow::stopInstanceLink() {
    if (link_) {
        link_->stop();
        link_.reset();
    }
}

bool UFrameWindow::dispatchCommandLine(const std::string& text, const CommandLineHandler& handler) {
    if (text.empty() || !handler)
        return false;
    FMessage message(kCommandLineMessage);
    message.setObject("CommandLine", new CmString(text.c_str(), static_cast<int32_t>(text.size())), true);
    handler(message);
    return true;
}

int32_t UFrameWindow::dispatchCommandLines(const CommandLineHandler& handler) {
    std::vector<std::string> texts;
    {
        std::lock_guard<std::mutex> hold(pendingLock_);
        texts.swap(pending_);
    }
    int32_t count = 0;
    for (const std::string& text : texts)
        count += dispatchCommandLine(text, handler) ? 1 : 0;
    return count;
}

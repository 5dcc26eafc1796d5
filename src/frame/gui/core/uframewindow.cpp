// UFrameWindow: placement record of the frame and the second-instance hand-over.
#include "frame/gui/core/uframewindow.h"

#include <algorithm>
#include <cstring>

#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uprogramicon.h"
#include "frame/gui/core/uwindow.h"
#include "platform/registry/registry.h"
#include "platform/window/instancelink.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

namespace {

void putInt(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

platform::PixelRect frameWindowToPixels(const URect& r) { return platform::PixelRect{r.left, r.top, r.right, r.bottom}; }
URect fromPixels(const platform::PixelRect& r) { return URect(r.left, r.top, r.right, r.bottom); }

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

UFrameWindow::~UFrameWindow()
{
    stopInstanceLink();
    if (frame_ && UMenuBar::getFrameWindow() == frame_)
        UMenuBar::setFrameWindow(0);
    if (system_ && UWindow::getLayer() == system_ && UWindow::getLayerClient() == static_cast<intptr_t>(client_))
        UWindow::setLayer(nullptr, 0);
    if (system_ && frame_ && system_->isWindow(frame_))
        system_->destroyWindow(frame_);
}

bool UFrameWindow::create(platform::WindowSystem& system, const URect& screen)
{
    if (frame_)
        return false;
    loadPlacement(screen);
    normalRect_ = placement_.rect;
    workArea_ = screen;
    for (const platform::MonitorInfo& monitor : system.getMonitors())
        if (monitor.primary)
            workArea_ = fromPixels(monitor.workArea);
    system_ = &system;
    platform::WindowDesc desc;
    desc.rect = frameWindowToPixels(normalRect_);
    desc.title = appName_;
    frame_ = system.createWindow(desc);
    if (!frame_)
        return false;
    system.setIcon(frame_, readProgramIcon());
    platform::WindowDesc clientDesc;
    clientDesc.kind = platform::WindowKind::Child;
    clientDesc.parent = frame_;
    client_ = system.createWindow(clientDesc);
    if (!client_) {
        system.destroyWindow(frame_);
        frame_ = 0;
        return false;
    }
    system.showWindow(client_, true);
    // Bars attached to no window of their own show here.
    UMenuBar::setFrameWindow(frame_);
    // Document windows made from now on are child windows of the client area.
    UWindow::setLayer(&system, static_cast<intptr_t>(client_));
    layoutClient();
    return true;
}

void UFrameWindow::layoutClient()
{
    if (!system_ || !frame_)
        return;
    platform::PixelRect area = system_->getClientRect(frame_);
    if (platform::MenuSystem::get().getWindowMenuBar(frame_))
        area.top = std::min(area.bottom, area.top + platform::MenuSystem::kMenuHeight); // below the bar's strip
    system_->moveWindow(client_, area);
    UDesktop::setFrameClientSize(area.right - area.left, area.bottom - area.top);
    int32_t x = 0, y = 0;
    system_->clientToScreen(client_, x, y);
    UDesktop::setFrameClientOrigin(UPoint(x, y));
    UWindow::layerClientChanged();
}

bool UFrameWindow::show()
{
    if (!frame_)
        return false;
    maximize(showMaximized());
    return system_->showWindow(frame_, true);
}

bool UFrameWindow::maximize(bool maximized)
{
    if (!frame_)
        return false;
    if (maximized == maximized_)
        return true;
    maximized_ = maximized;
    system_->moveWindow(frame_, frameWindowToPixels(maximized ? workArea_ : normalRect_));
    layoutClient();
    return true;
}

void UFrameWindow::onEvent(const platform::Event& event)
{
    // The client area behind the document windows shows the application-workspace grey.
    if (event.type == platform::EventType::Paint && (event.window == client_ || event.window == frame_)) {
        if (platform::DrawSurface* surface = system_->getSurface(event.window))
            surface->fillRect(surface->getBounds(), kClientBackground);
        return;
    }
    if (event.type == platform::EventType::Drop && event.drop) {
        UDragPack::dropFromOutside(*event.drop, UPoint(event.screenX, event.screenY));
        return;
    }
    UController* controller = UController::get();
    if (event.window == frame_ && controller) {
        switch (event.type) {
        case platform::EventType::Close: // the frame's close box ends the program the normal way
            controller->quit();
            return;
        case platform::EventType::Activate:
        case platform::EventType::Deactivate:
            // The program is active while its frame is; not while it is quitting.
            if (!UController::isQuitting())
                controller->setAppActive(event.type == platform::EventType::Activate);
            return;
        default:
            break;
        }
    }
    if (event.window != frame_ || (event.type != platform::EventType::Moved && event.type != platform::EventType::Sized))
        return;
    // Only a frame at its normal size moves its normal place; a maximized one keeps the old one.
    if (!maximized_)
        normalRect_ = fromPixels(system_->getWindowRect(frame_));
    layoutClient();
}

bool UFrameWindow::saveAndDestroy()
{
    if (!frame_)
        return false;
    if (!maximized_)
        normalRect_ = fromPixels(system_->getWindowRect(frame_));
    const bool saved = savePlacement(maximized_, normalRect_);
    if (UWindow::getLayer() == system_ && UWindow::getLayerClient() == static_cast<intptr_t>(client_))
        UWindow::setLayer(nullptr, 0);
    system_->destroyWindow(frame_);
    frame_ = client_ = 0;
    return saved;
}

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

UFrameWindow::Start UFrameWindow::startInstance(const std::string& commandLine, platform::WindowSystem* system) {
    stopInstanceLink();
    // One first instance per display: a start on another display is a program of its own there.
    if (!system)
        system = system_;
    link_ = std::make_unique<platform::InstanceLink>(className_, system ? system->backend().displayName() : "");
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

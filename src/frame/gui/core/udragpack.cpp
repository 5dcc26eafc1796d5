// Drag packages: their items and the file list and text of incoming drags, the tracking of the
// pointer over the program's views (targets, acceptance, axis constraint, edge scrolling) and the
// drop.
#include "frame/gui/core/udragpack.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fhexdigit.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unativemessage.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fpath.h"
#include "platform/window/displaybackend.h"
#include "platform/window/windowsystem.h"

OX_REGISTER_CLASS(UDragPack, 0)

namespace {

constexpr int32_t kConstrainBits = 0x2 | 0x8;
constexpr int32_t kCopyAllowed = 0x80;
constexpr int32_t kAlwaysBit = 0x100;
constexpr int32_t kAlt = 2;
constexpr int32_t kCtrl = 4;
constexpr size_t kMaxExtension = 7; // with the dot; longer ones are no file type

UDragPack* gCurrent = nullptr;


// The local path of a "file:" address, or empty for anything else: another scheme or host, a
// broken escape, an escaped zero byte or a relative path. The text comes from another program.
// The default drag frame: a dotted outline two pixels wide in the inverting pen, so that drawing it
// again restores the pixels.
void paintFrame(UView* window, const URect& rect)
{
    UDrawPort port(window);
    UPen pen(UColor(0));
    pen.mode = UPen::kModeNotXor;
    pen.style = 2;
    pen.width = 2;
    port.setPen(pen);
    port.frameRect(rect);
}

std::string localPathOf(const std::string& uri)
{
    const char* prefix = "file://";
    if (uri.compare(0, std::strlen(prefix), prefix) != 0)
        return {};
    std::string rest = uri.substr(std::strlen(prefix));
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return {};
    std::string path;
    for (size_t i = slash; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size())
            return {};
        const int high = fHexDigitValue(rest[i + 1]), low = fHexDigitValue(rest[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (path.empty() || path[0] != '/' || path.size() > static_cast<size_t>(FNPath::kMaxPathLength))
        return {};
    return path;
}

std::string extensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

int32_t modifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

} // namespace

UDragPack::UDragPack() = default;

UDragPack::UDragPack(CmObject* object, UView* source, int32_t flags) : source_(source)
{
    if (flags & kConstrainable)
        flags_ |= 0x2;
    if (flags & kConstrainable2)
        flags_ |= 0x8;
    if (flags & kCopyInSource)
        flags_ |= kCopyAllowed;
    if (flags & kAlwaysConstrained)
        flags_ |= kAlwaysBit;
    gCurrent = this;
    current_ = true;
    if (UController* controller = UController::get())
        clickPosition_ = controller->getLastClickPosition();
    position_ = startPoint_ = clickPosition_;
    if (source_)
        source_->screenToLocal(startPoint_);
    if (object)
        addItem(object);
}

UDragPack::UDragPack(const UDropOffer& offer) : flags_(kIncoming), offer_(offer)
{
    gCurrent = this;
    current_ = true;
}

UDragPack::UDragPack(const UDragPack& other)
    : FShared(other), feedbackRect_(other.feedbackRect_), position_(other.position_),
      clickPosition_(other.clickPosition_), grabOffset_(other.grabOffset_), startPoint_(other.startPoint_),
      target_(other.target_), source_(other.source_), window_(other.window_), flags_(other.flags_),
      dropResult_(other.dropResult_), offer_(other.offer_)
{
    for (CmObject* item : other.items_) {
        item->retain();
        items_.push_back(item);
    }
    // The copy takes no feedback, key policy or conversions of its own.
}

UDragPack::~UDragPack()
{
    delete feedback_;
    delete keyPolicy_;
    if (current_ && gCurrent == this)
        gCurrent = nullptr;
    for (CmObject* object : converted_)
        if (object)
            object->release();
    for (CmObject* item : items_)
        item->release();
}

UDragPack* UDragPack::getCurrent() { return gCurrent; }

bool UDragPack::addItem(CmObject* object)
{
    if (!object)
        return false;
    items_.push_back(object);
    return true;
}

void UDragPack::removeAllItems()
{
    for (CmObject* object : converted_)
        if (object)
            object->release();
    converted_.clear();
    for (CmObject* item : items_)
        item->release();
    items_.clear();
}

int32_t UDragPack::countItems() const
{
    if (isIncoming())
        return offer_.uris.empty() ? 1 : static_cast<int32_t>(offer_.uris.size());
    return static_cast<int32_t>(items_.size());
}

CmObject* UDragPack::pathAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(offer_.uris.size()))
        return nullptr;
    const std::string path = localPathOf(offer_.uris[static_cast<size_t>(index)]);
    if (path.empty())
        return nullptr;
    std::error_code error;
    const bool folder = std::filesystem::is_directory(path, error);
    return new FNPath(path.c_str(), folder ? FNPath::kFolder : FNPath::kFile);
}

CmObject* UDragPack::getData(int32_t kind, int32_t index, const char* className)
{
    if (className && (std::strcmp(className, "FNPath") == 0 || std::strcmp(className, "FPath") == 0))
        kind = kPathData;
    if (!isIncoming()) {
        if (index < 0 || index >= static_cast<int32_t>(items_.size()))
            return nullptr;
        CmObject* item = items_[static_cast<size_t>(index)];
        if (kind == kPathData)
            return item->isKindOf<FPath>() ? item->clone() : nullptr;
        if (kind == kObjectData && (!className || item->isKindOf(className)))
            return item->clone();
        return nullptr;
    }
    if (kind == kPathData)
        return pathAt(index);
    if (kind == kObjectData && offer_.uris.empty() && index == 0 && offer_.hasText && className &&
        std::strcmp(className, "CmString") == 0)
        return new CmString(offer_.text.c_str(), static_cast<int32_t>(offer_.text.size()));
    return nullptr;
}

CmObject* UDragPack::getObject(int32_t index, const char* className)
{
    if (!isIncoming() && index >= 0 && index < static_cast<int32_t>(items_.size())) {
        CmObject* item = items_[static_cast<size_t>(index)];
        if (!className || item->isKindOf(className))
            return item;
    }
    CmObject* made = getData(kObjectData, index, className);
    if (!made)
        return nullptr;
    converted_.push_back(made);
    return made;
}

bool UDragPack::canGetData(int32_t kind, int32_t index, const char* extension, const char* className)
{
    if (index < 0 || !isIncoming()) {
        if (index < 0 || index >= static_cast<int32_t>(items_.size()))
            return false;
        CmObject* item = items_[static_cast<size_t>(index)];
        return kind == kPathData ? item->isKindOf<FPath>() : (!className || item->isKindOf(className));
    }
    if (className && (std::strcmp(className, "FNPath") == 0 || std::strcmp(className, "FPath") == 0))
        kind = kPathData;
    const bool files = !offer_.uris.empty();
    if (kind == kPathData)
        return files && index < static_cast<int32_t>(offer_.uris.size());
    if (kind == kFileTypeData && files && index < static_cast<int32_t>(offer_.uris.size()) && extension) {
        const std::string own = extensionOf(localPathOf(offer_.uris[static_cast<size_t>(index)]));
        return !own.empty() && own.size() < kMaxExtension && own.substr(1) == extension;
    }
    if (kind == kObjectData)
        return !files && offer_.hasText && className && std::strcmp(className, "CmString") == 0;
    return false;
}

bool UDragPack::setFeedbackRect(const URect& rect)
{
    feedbackRect_ = rect;
    grabOffset_ = UPoint(startPoint_.x - rect.left, startPoint_.y - rect.top);
    return true;
}

void UDragPack::setFeedback(UDragFeedback* feedback)
{
    const bool shown = (flags_ & kFeedbackShown) != 0;
    if (shown)
        hideTargetFeedback();
    delete feedback_;
    feedback_ = feedback;
    if (shown)
        showTargetFeedback();
}

void UDragPack::setKeyPolicy(UDragKeyPolicy* policy)
{
    delete keyPolicy_;
    keyPolicy_ = policy;
}

bool UDragPack::wantsCopy(int32_t modifiers) const
{
    if (!(flags_ & kCopyAllowed))
        return false;
    return keyPolicy_ ? keyPolicy_->wantsCopy(modifiers) : (modifiers & kAlt) != 0;
}

bool UDragPack::wantsConstraint(int32_t modifiers) const
{
    return keyPolicy_ ? keyPolicy_->wantsConstraint(modifiers) : (modifiers & kCtrl) != 0;
}

URect UDragPack::getDefaultFrame() const
{
    if (!frameWindow_)
        return URect();
    UPoint topLeft(frameRect_.left, frameRect_.top);
    frameWindow_->localToScreen(topLeft);
    return URect(topLeft, frameRect_.getWidth(), frameRect_.getHeight());
}

void UDragPack::drawDefaultFrame()
{
    // Drawing the same frame twice puts the pixels back: the first call draws it, the second erases.
    if (!frameWindow_) {
        UController* controller = UController::get();
        UView* window = controller && controller->getSite() ? controller->getSite()->findWindowAt(position_) : nullptr;
        if (!window)
            return; // over no window of the program: there is nothing of ours to draw on
        UPoint topLeft(position_.x - grabOffset_.x, position_.y - grabOffset_.y);
        window->screenToLocal(topLeft);
        frameWindow_ = window;
        frameRect_ = URect(topLeft, feedbackRect_.getWidth(), feedbackRect_.getHeight());
        paintFrame(frameWindow_, frameRect_);
        return;
    }
    paintFrame(frameWindow_, frameRect_);
    frameWindow_ = nullptr;
}

void UDragPack::showFeedback()
{
    if (flags_ & kFeedbackShown)
        return;
    if (feedback_)
        feedback_->show(*this, target_);
    else
        drawDefaultFrame();
    flags_ |= kFeedbackShown;
}

void UDragPack::hideFeedback()
{
    if (!(flags_ & kFeedbackShown))
        return;
    if (feedback_)
        feedback_->hide(*this, target_);
    else if (frameWindow_)
        drawDefaultFrame();
    flags_ &= ~kFeedbackShown;
}

void UDragPack::removeFeedback()
{
    if (!feedback_)
        return;
    const bool shown = (flags_ & kFeedbackShown) != 0;
    hideFeedback();
    delete feedback_;
    feedback_ = nullptr;
    if (shown)
        showFeedback();
}

void UDragPack::showTargetFeedback()
{
    if (feedback_ && !(flags_ & kFeedbackShown)) {
        feedback_->show(*this, target_);
        flags_ |= kFeedbackShown;
    }
}

void UDragPack::hideTargetFeedback()
{
    if (feedback_ && (flags_ & kFeedbackShown)) {
        feedback_->hide(*this, target_);
        flags_ &= ~kFeedbackShown;
    }
}

void UDragPack::enterWindow(UView* window)
{
    retain();
    window_ = window;
}

void UDragPack::findTarget(UView* view, const UPoint& point)
{
    if (!view || !view->isEnabled())
        return;
    URect visible;
    if (view->getVisibleRect(visible) && visible.pointInside(point)) {
        target_ = view;
        if (view->onDragEnter(this, point)) {
            const bool accepted = view->onDragOver(point, this);
            flags_ = accepted ? (flags_ | kAccepted) : (flags_ & ~kAccepted);
            if (UController* controller = UController::get())
                position_ = controller->getMousePosition();
            if (accepted)
                showTargetFeedback();
            return;
        }
        target_ = nullptr;
    }
    for (UView* child = view->getFirstView(); child && !target_; child = view->getNextView(child)) {
        UPoint inner(point);
        child->parentToLocal(inner);
        findTarget(child, inner);
    }
}

void UDragPack::dragOver(const UPoint& screen)
{
    if (!window_)
        return;
    const int32_t modifiers = modifiersNow();
    if (target_) {
        UPoint p(screen);
        target_->screenToLocal(p);
        URect visible;
        if (target_->getVisibleRect(visible) && visible.pointInside(p) && target_->getWindow() == window_) {
            UPoint r(screen);
            if ((flags_ & kConstrainBits) && target_ == source_) {
                if ((flags_ & kAlwaysBit) || wantsConstraint(modifiers)) {
                    if (flags_ & kAlwaysBit)
                        flags_ &= ~(kHoldX | kHoldY);
                    if (!(flags_ & (kHoldX | kHoldY))) {
                        UPoint now;
                        source_->getMousePosition(now);
                        flags_ |= std::abs(now.y - startPoint_.y) < std::abs(now.x - startPoint_.x) ? kHoldY : kHoldX;
                    }
                } else {
                    flags_ &= ~(kHoldX | kHoldY);
                }
            }
            if (flags_ & (kHoldX | kHoldY)) {
                UPoint s(startPoint_);
                source_->localToScreen(s);
                if (flags_ & kHoldX)
                    r.x = s.x;
                if (flags_ & kHoldY)
                    r.y = s.y;
            }
            UPoint q(r);
            target_->screenToLocal(q);
            const bool accepted = target_->onDragOver(q, this);
            flags_ = accepted ? (flags_ | kAccepted) : (flags_ & ~kAccepted);
            if (accepted && feedback_) {
                if (flags_ & kFeedbackShown) {
                    if (r.x != position_.x || r.y != position_.y)
                        feedback_->move(*this, target_, r);
                } else {
                    position_ = r;
                    showTargetFeedback();
                }
            } else if (!accepted) {
                hideTargetFeedback();
            }
            position_ = r;
            // Edge scrolling: one step for each pass while the pointer rests near an edge.
            if (UController* controller = UController::get()) {
                const UPoint rest = controller->getMousePosition();
                while (controller->getMouseButtons() && scroller_.check(target_)) {
                    hideTargetFeedback();
                    scroller_.scroll();
                    const bool again = target_->onDragOver(q, this);
                    flags_ = again ? (flags_ | kAccepted) : (flags_ & ~kAccepted);
                    if (again)
                        showTargetFeedback();
                    const UPoint now = controller->getMousePosition();
                    if (now.x != rest.x || now.y != rest.y)
                        break;
                    controller->processOneMessage();
                    if (UController::isQuitting())
                        break;
                }
            }
            return;
        }
        target_->onDragLeave(this, p);
        hideTargetFeedback();
        hideFeedback();
        removeFeedback();
        flags_ &= ~(kAccepted | kHoldX | kHoldY);
        target_ = nullptr;
    }
    UPoint inWindow(screen);
    window_->screenToLocal(inWindow);
    findTarget(window_, inWindow);
}

int32_t UDragPack::getEffect(int32_t modifiers) const
{
    if (!isAccepted())
        return kNotDropped;
    if (target_ && target_ == source_)
        return wantsCopy(modifiers) ? kCopied : kMoved;
    return kCopied;
}

void UDragPack::dragLeave()
{
    if (target_) {
        UPoint p;
        if (UController* controller = UController::get())
            p = controller->getMousePosition();
        target_->screenToLocal(p);
        target_->onDragLeave(this, p);
        hideTargetFeedback();
        hideFeedback();
        removeFeedback();
        target_ = nullptr;
    }
    window_ = nullptr;
    scroller_.reset();
    flags_ &= ~kAccepted;
    release(); // the reference of enterWindow; an incoming package ends here
}

int32_t UDragPack::drop(const UPoint& screen)
{
    int32_t result = kNotDropped;
    retain(); // the package stays until the drop is done
    if (isAccepted() && target_) {
        UPoint p(screen);
        target_->screenToLocal(p);
        hideTargetFeedback();
        result = target_->onDrop(p, this) ? (wantsCopy(modifiersNow()) || target_ != source_ ? kCopied : kMoved)
                                           : kNotDropped;
        setDropResult(result);
        if (result != kNotDropped)
            if (UView* window = target_->getWindow(); window && window->isKindOf<UWindow>())
                static_cast<UWindow*>(window)->bringToFront();
    }
    dragLeave();
    release();
    return result;
}

// What the package offers other programs: its paths as a file list, a string as text.
platform::DropData UDragPack::outsideData() const
{
    platform::DropData data;
    for (CmObject* item : items_) {
        if (item->isKindOf<FPath>()) {
            CmCString full;
            if (static_cast<FPath*>(item)->getFullPath(full) && full.getText()[0] == '/')
                data.uris.push_back(full.getText());
        } else if (item->isKindOf<CmString>() && !data.hasText) {
            data.text = static_cast<CmString*>(item)->getText();
            data.hasText = true;
        }
    }
    return data;
}

int32_t UDragPack::doDragDrop()
{
    UController* controller = UController::get();
    if (!controller || isIncoming())
        return kNotDropped;
    dropResult_ = kNotDropped;
    // Outside the program's windows the drag goes on over other programs, through the layer.
    platform::WindowSystem* layer = UWindow::getLayer();
    const platform::DropData outside = outsideData();
    const bool offersOutside = layer && (!outside.uris.empty() || outside.hasText);
    if (offersOutside)
        layer->backend().dragOutBegin(outside);
    // The pointer as the display reports it now: this loop takes no input messages, so the state
    // the last message left would never see the moves or the release.
    // Without a window layer the controller's state is all there is.
    UMessageSource* source = layer ? controller->getMessageSource() : nullptr;
    auto buttonsNow = [&] {
        if (!source)
            return controller->getMouseButtons();
        layer->backend().pump();
        return source->getMouseButtonsNow();
    };
    auto pointerNow = [&] { return source ? source->getMousePositionNow() : controller->getMousePosition(); };
    UView* over = nullptr;
    UPoint last = pointerNow();
    bool first = true;
    while (buttonsNow() != 0 && !UController::isQuitting()) {
        const UPoint now = pointerNow();
        UView* window = controller->getSite()->findWindowAt(now);
        if (window != over) {
            if (over)
                dragLeave();
            over = window;
            if (over)
                enterWindow(over);
        }
        const bool moved = first || now.x != last.x || now.y != last.y;
        if (over && (moved || !target_))
            dragOver(now);
        else if (!over && moved && offersOutside)
            layer->backend().dragOutOver(now.x, now.y);
        first = false;
        last = now;
        controller->flushPaintAndTimers();
    }
    if (over) {
        if (offersOutside)
            layer->backend().dragOutEnd();
        const UPoint at = pointerNow();
        dragOver(at);
        drop(at);
    } else if (offersOutside) {
        const UPoint at = pointerNow();
        layer->backend().dragOutOver(at.x, at.y);
        // Another program took the data: for this program it was copied.
        if (layer->backend().dragOutDrop())
            dropResult_ = kCopied;
    }
    return dropResult_;
}

int32_t UDragPack::dropFromOutside(const UDropOffer& offer, const UPoint& screen)
{
    UController* controller = UController::get();
    UView* window = controller ? controller->getSite()->findWindowAt(screen) : nullptr;
    if (!window || getCurrent())
        return kNotDropped; // nowhere to drop, or a drag of our own is running
    auto* pack = new UDragPack(offer);
    pack->enterWindow(window);
    pack->dragOver(screen);
    const int32_t result = pack->drop(screen); // leaves the window, which gives back enterWindow's reference
    pack->release();
    return result;
}

int32_t UDragPack::handleMessage(FMessage& message) { return message.getId() == FMessageId::kIdle ? 1 : 0; }

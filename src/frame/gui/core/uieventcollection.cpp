// Interface event handlers: which animation of a view runs for which event, hover tracking, and the
// executor that runs an animation on a control's animated bitmap.
#include "frame/gui/core/uieventcollection.h"

#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uview.h"

OX_REGISTER_CLASS(UIEventHandler, 0)
OX_REGISTER_CLASS(UAnimationExecutor, 0)
OX_REGISTER_CLASS(UIEventCollection, 0)
OX_UNREGISTERED_CLASS(UIEventEntry)

const char* const UIEventCollection::kEventNames[UIEventEntry::kEventCount] = {
    "onMouseover", "onMouseout", "onMousedown", "onMouseup", "onSwitchon", "onSwitchoff"};

// ---- Handlers -------------------------------------------------------------------------------------

void UIEventHandler::detach()
{
    if (entry_)
        entry_->running = nullptr;
}

UAnimationExecutor::UAnimationExecutor() = default;

UAnimationExecutor::UAnimationExecutor(UAnimation* animation, UAnimatedBitmap* bitmap)
    : animation_(FRef<UAnimation>::retain(animation)), bitmap_(FRef<UAnimatedBitmap>::retain(bitmap))
{
    if (animation_)
        animation_->addDependent(this);
}

UAnimationExecutor::UAnimationExecutor(const UAnimationExecutor& other)
    : UAnimationExecutor(other.animation_.get(), other.bitmap_.get())
{
}

UAnimationExecutor::~UAnimationExecutor()
{
    if (animation_) {
        animation_->removeDependent(this);
        if (bitmap_ && bitmap_->getAnimation() == animation_.get())
            bitmap_->setAnimation(nullptr);
        animation_.reset();
    }
}

void UAnimationExecutor::start()
{
    if (!animation_)
        return;
    animation_->start();
    if (bitmap_)
        bitmap_->setAnimation(animation_.get());
}

void UAnimationExecutor::stop(bool immediate)
{
    if (!animation_)
        return;
    if (immediate)
        animation_->stopNow();
    else
        animation_->finish();
}

void UAnimationExecutor::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (!animation_ || sender != animation_.get())
        return;
    if (bitmap_)
        bitmap_->setAnimation(nullptr);
    animation_->redrawTarget(false);
    detach();
}

// ---- Entries --------------------------------------------------------------------------------------

UIEventEntry::~UIEventEntry()
{
    running = nullptr;
    for (UIEventHandler*& handler : handlers)
        if (handler) {
            handler->setEntry(nullptr);
            handler->release();
            handler = nullptr;
        }
}

void UIEventEntry::run(int32_t index)
{
    UIEventHandler* handler = index >= 0 && index < kEventCount ? handlers[index] : nullptr;
    if (!handler) {
        stopRunningGracefully();
        return;
    }
    if (running && running != handler)
        running->stop(true);
    running = handler;
    handler->start();
}

void UIEventEntry::stopRunningGracefully()
{
    // It stays the running one until it reports its end.
    if (running)
        running->stop(false);
}

// ---- The collection -------------------------------------------------------------------------------

UIEventCollection::UIEventCollection(const UIEventCollection& other) : CmObject(other) {}

namespace {
UIEventCollection* gInstance = nullptr;
}

UIEventCollection::~UIEventCollection()
{
    if (gInstance == this)
        gInstance = nullptr;
    for (auto& [view, entry] : entries_)
        entry->release();
    entries_.clear();
}

UIEventCollection* UIEventCollection::getInstance()
{
    static UIEventCollection instance;
    static const bool published = (gInstance = &instance, true);
    (void)published;
    return &instance;
}

UIEventCollection* UIEventCollection::peekInstance() { return gInstance; }

int32_t UIEventCollection::findEventIndex(const char* name)
{
    for (int32_t i = 0; name && i < UIEventEntry::kEventCount; ++i)
        if (std::strcmp(kEventNames[i], name) == 0)
            return i;
    return -1;
}

UIEventEntry* UIEventCollection::getEntry(UView* view) const
{
    const auto found = entries_.find(view);
    return found == entries_.end() ? nullptr : found->second;
}

void UIEventCollection::setHandler(UView* view, int32_t index, UIEventHandler* handler)
{
    if (!view || index < 0 || index >= UIEventEntry::kEventCount) {
        if (handler)
            handler->release(); // ownership was handed over: nothing may leak
        return;
    }
    UIEventEntry* entry = getEntry(view);
    if (!entry) {
        entry = new UIEventEntry;
        entries_[view] = entry;
    }
    if (UIEventHandler* old = entry->handlers[index]; old && old != handler) {
        if (entry->running == old) {
            old->stop(true);
            entry->running = nullptr;
        }
        old->setEntry(nullptr);
        old->release();
    }
    entry->handlers[index] = handler;
    if (handler)
        handler->setEntry(entry);
}

void UIEventCollection::removeView(UView* view)
{
    const auto found = entries_.find(view);
    if (found != entries_.end()) {
        UIEventEntry* entry = found->second;
        entries_.erase(found);
        if (entry == hoverEntry_)
            hoverEntry_ = nullptr;
        entry->release();
    }
    if (view == hoverView_) {
        hoverView_ = nullptr;
        hoverEntry_ = nullptr;
    }
}

bool UIEventCollection::trigger(UView* view, int32_t index)
{
    UIEventEntry* entry = getEntry(view);
    if (!entry)
        return false;
    entry->run(index);
    return true;
}

UIEventHandler* UIEventCollection::getHandler(UView* view, int32_t index) const
{
    UIEventEntry* entry = getEntry(view);
    return entry && index >= 0 && index < UIEventEntry::kEventCount ? entry->handlers[index] : nullptr;
}

UIEventEntry* UIEventCollection::findEntry(UView* parent, const UPoint& where) const
{
    if (!parent)
        return nullptr;
    for (UView* child = parent->getFirstView(); child; child = parent->getNextView(child)) {
        if (!child->isVisible())
            continue;
        UPoint local(where);
        child->parentToLocal(local);
        if (!child->isInsideClient(local))
            continue;
        if (UIEventEntry* inner = findEntry(child, local))
            return inner;
        if (UIEventEntry* own = getEntry(child))
            return own;
    }
    return nullptr;
}

bool UIEventCollection::blockedByModal(UView* view) const
{
    UDesktop* desktop = UDesktop::get();
    UView* modal = desktop ? desktop->getFrontModalWindow() : nullptr;
    return modal && (!view || view->getWindow() != modal);
}

void UIEventCollection::mouseDown(UView* view, const UPoint& where)
{
    if (blockedByModal(view))
        return;
    if (UIEventEntry* entry = findEntry(view, where))
        entry->run(kMouseDown);
}

void UIEventCollection::mouseUp(UView* view, const UPoint& where)
{
    if (blockedByModal(view))
        return;
    if (UIEventEntry* entry = findEntry(view, where))
        entry->run(kMouseUp);
}

void UIEventCollection::mouseMoved(UView* view, const UPoint& where)
{
    if (!view || blockedByModal(view))
        return;
    UPoint local(where);
    UView* over = view->findViewAt(local, true);
    if (!over || !over->isVisible() || over == hoverView_)
        return;
    if (hoverEntry_) {
        if (hoverEntry_->handlers[kMouseOut])
            hoverEntry_->run(kMouseOut);
        else
            hoverEntry_->stopRunningGracefully();
        hoverEntry_ = nullptr;
    }
    if (UIEventEntry* entry = getEntry(over)) {
        if (entry->handlers[kMouseOver])
            entry->run(kMouseOver);
        else
            entry->stopRunningGracefully();
        hoverEntry_ = entry;
    }
    hoverView_ = over;
}

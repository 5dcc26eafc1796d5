// The base view: putting the content into a window of a kind, the stored kind per class, the
// "Always on Top" switch, and the window's place while the view moves between windows.
#include "frame/gui/core/ubaseview.h"

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindowstate.h"

OX_REGISTER_CLASS(UBaseView, 0)

namespace {
// Kinds 2 (panel), 3 (popup window) and 5 (dialog); kind 1 is the document window made here.
UBaseView::WindowMaker gMakers[6];

bool canMake(int32_t kind) { return kind == UBaseView::kDocWindow || (kind >= 0 && kind < 6 && gMakers[kind]); }
} // namespace

void UBaseView::setWindowMaker(int32_t kind, WindowMaker maker)
{
    if (kind == kPanel || kind == kPopup || kind == kDialog)
        gMakers[kind] = std::move(maker);
}

UBaseView::UBaseView() = default;

UBaseView::UBaseView(const URect& sizeRect, int32_t windowStyle, const char* name)
    : UView(sizeRect, name), windowStyle_(windowStyle), sizeLimits_(80, 20, 10000, 10000)
{
}

UBaseView::UBaseView(const UBaseView& other)
    : UView(other), windowStyle_(other.windowStyle_), key_(other.key_), maxSize_(other.maxSize_),
      sizeLimits_(other.sizeLimits_)
{
}

UBaseView::~UBaseView() { setController(nullptr); }

UWindow* UBaseView::getWindowIfBase()
{
    UView* window = getWindow();
    if (!window || window == this || window->getFirstView() != this || window->getLastView() != this)
        return nullptr;
    return dynamic_cast<UWindow*>(window);
}

bool UBaseView::show()
{
    UView::show();
    if (UWindow* window = getWindowIfBase())
        window->show();
    return true;
}

bool UBaseView::hide()
{
    UView::hide();
    if (UWindow* window = getWindowIfBase())
        window->hide();
    return true;
}

bool UBaseView::bringWindowToFront()
{
    UWindow* window = getWindowIfBase();
    return window ? window->bringToFront() : false;
}

bool UBaseView::setPosition(const UPoint& where)
{
    positioned_ = true;
    if (UWindow* window = getWindowIfBase()) {
        UPoint p(where);
        if (window->isKindOf("UPanel"))
            p = UPoint(p.x + UDesktop::getFrameClientOrigin().x, p.y + UDesktop::getFrameClientOrigin().y);
        return window->setPosition(p);
    }
    URect moved(getSize());
    moved.moveTo(where);
    return UView::setSize(moved, false);
}

void UBaseView::getPosition(UPoint& out)
{
    if (UWindow* window = getWindowIfBase()) {
        window->getPosition(out);
        if (window->isKindOf("UPanel"))
            out = UPoint(out.x - UDesktop::getFrameClientOrigin().x, out.y - UDesktop::getFrameClientOrigin().y);
    } else
        out = getSize().getTopLeft();
}

bool UBaseView::setContentSize(const UPoint& size)
{
    if (UWindow* window = getWindowIfBase())
        return window->setClientSize(size);
    return UView::setSize(URect(getSize().getTopLeft(), size.x, size.y), false);
}

void UBaseView::getContentSize(UPoint& out)
{
    if (UWindow* window = getWindowIfBase())
        window->getClientSize(out);
    else
        out = UPoint(getSize().getWidth(), getSize().getHeight());
}

void UBaseView::setSizeLimits(const URect& limits)
{
    sizeLimits_ = limits;
    if (UWindow* window = getWindowIfBase())
        window->setSizeLimits(limits);
}

void UBaseView::setMaxSize(const URect& maxSize)
{
    maxSize_ = maxSize;
    if (UWindow* window = getWindowIfBase())
        window->setMaxSize(maxSize);
}

void UBaseView::setPlacementApplied(bool) {}

void UBaseView::setName(const char* name)
{
    UView::setName(name);
    if (UWindow* window = getWindowIfBase())
        window->setName(name);
}

void UBaseView::setController(USkinDelegate* controller)
{
    if (controller == controller_)
        return;
    if (controller)
        controller->retainDelegate();
    if (controller_)
        controller_->releaseDelegate();
    controller_ = controller;
}

void UBaseView::setWindowKey(const char* key)
{
    key_.assign(key);
    if (UWindow* window = getWindowIfBase())
        window->setBaseViewName(key);
}

void UBaseView::attached(UView* parent)
{
    if (UView* window = getWindow(); window && !key_.isEmpty())
        if (auto* framework = dynamic_cast<UWindow*>(window))
            framework->setBaseViewName(key_.getText());
    UView::attached(parent);
}

bool UBaseView::closeWindow()
{
    if (auto* window = dynamic_cast<UWindow*>(getWindow()); window && window != static_cast<UView*>(this))
        return window->close();
    return false;
}

bool UBaseView::store(FAttributes& attributes)
{
    if (UWindow* window = getWindowIfBase())
        window->store(attributes);
    return true;
}

bool UBaseView::restore(FAttributes& attributes)
{
    if (UWindow* window = getWindowIfBase())
        window->restore(attributes);
    return true;
}

bool UBaseView::showNextContentView() { return false; }

void UBaseView::leaveWindow()
{
    UView* parent = getParent();
    auto* window = dynamic_cast<UWindow*>(parent);
    if (!window)
        return;
    UPoint where;
    getPosition(where);
    URect place(getSize());
    place.moveTo(where);
    window->removeView(this); // hands the tree's reference back to us
    window->close();
    UView::setSize(place, true);
    release();
}

bool UBaseView::restoreState(int32_t kind, bool centre)
{
    FDefaultPool* pool = FDefaultPool::get();
    const char* section = getClassName();
    if (kind == kStoredKind) {
        switchable_ = 1;
        int32_t stored = kDocWindow;
        if (!pool || !pool->findInt(section, "State", &stored))
            stored = kDocWindow;
        kind = UWindowState::checkedKind(stored);
        if (!positioned_)
            centre = true;
    }
    if (kind == kNoWindow) {
        leaveWindow();
    } else if (!canMake(kind)) {
        return false; // no window of that kind here: the view stays where it is
    } else {
        auto* owner = dynamic_cast<UWindow*>(getParent());
        UWindow* previousOwner = owner ? owner->getOwnerWindow() : nullptr;
        leaveWindow();
        const URect place(getSize());
        UWindow* window = nullptr;
        const char* name = getName() ? getName() : "";
        if (kind == kDocWindow) {
            window = new UDocWindow(place, windowStyle_, name);
        } else {
            // Panels are top-level windows: their place is given on the screen.
            URect where(place);
            if (kind == kPanel)
                where.offset(UDesktop::getFrameClientOrigin());
            window = gMakers[kind](where, windowStyle_, name);
        }
        if (pool)
            pool->setInt(section, "State", kind);
        if (window) {
            window->setName(getName());
            window->setController(controller_);
            window->setSizeLimits(sizeLimits_);
            window->setMaxSize(maxSize_);
            if (!key_.isEmpty())
                window->setBaseViewName(key_.getText());
            UView::setSize(URect(0, 0, place.getWidth(), place.getHeight()), false);
            setAttachment(0xf00);
            retain(); // the window's view tree takes a reference; whoever made us keeps theirs
            window->addView(this);
            if (centre)
                window->center();
            else
                setPosition(place.getTopLeft());
            if (previousOwner)
                previousOwner->addChildWindow(window);
            window->show();
        }
    }
    flags_ = (flags_ & ~0xff) | (kind & 0xff);
    return true;
}

int32_t UBaseView::handleMessage(FMessage& message)
{
    auto* window = dynamic_cast<UWindow*>(getParent());
    const bool ownController = controller_ && (!window || window->getController() != controller_);
    if (message.isId(FMessageId::kContextMenuRequest)) { // context menu
        int32_t answer = 0;
        if (switchable_ > 0 && window)
            answer = 2; // the menu item itself belongs to the menu classes
        if (ownController) {
            CmObject* object = controller_->getOwner();
            if (object && object->isKindOf("GEditUnitController"))
                return answer;
            const int32_t result = object ? object->handleMessage(message) : controller_->handleMessage(message);
            if (result != 0)
                answer = result;
        }
        return answer;
    }
    if (message.isId(FMessageId::kMenuItem)) { // menu item
        if (ownController) {
            CmObject* object = controller_->getOwner();
            const int32_t result = object ? object->handleMessage(message) : controller_->handleMessage(message);
            if (result != 0)
                return result;
        }
        if (message.getInt("Tag") != kAlwaysOnTopTag)
            return 0;
        if (getFlags() == kDocWindow)
            restoreState(kPanel, false);
        else if (getFlags() == kPanel)
            restoreState(kDocWindow, false);
        return 1;
    }
    if (message.isName("SetActivePane")) {
        if (auto* own = dynamic_cast<UWindow*>(getWindow()); own && own != static_cast<UView*>(this) && !key_.isEmpty())
            own->setBaseViewName(key_.getText());
        return 1;
    }
    return 0;
}

// UWindowLayout and its window states: capture, apply and the attribute form.
#include "frame/gui/core/uwindowlayout.h"

#include <algorithm>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowfactory.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/core/uwindowplane.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"

namespace {

// The window and state remembered by applyToWindow, used by the next full apply of that layout.
UWindow* gAppliedWindow = nullptr;
ULayoutWindowState* gAppliedState = nullptr;

// Windows of the panel plane, then of the normal plane, each front to back.
std::vector<UWindow*> windowsInPlaneOrder()
{
    std::vector<UWindow*> all;
    if (UDesktop* desktop = UDesktop::get())
        for (UWindowPlane* plane : {desktop->getPanelPlane(), desktop->getNormalPlane()})
            if (plane)
                for (UWindow* window : plane->getWindows())
                    all.push_back(window);
    return all;
}

bool inLayoutPlanes(UWindow* window)
{
    UDesktop* desktop = UDesktop::get();
    return desktop && ((desktop->getNormalPlane() && desktop->getNormalPlane()->hasWindow(window)) ||
                       (desktop->getPanelPlane() && desktop->getPanelPlane()->hasWindow(window)));
}

} // namespace

ULayoutWindowState::ULayoutWindowState() : state_(FRef<FAttributes>::adopt(new FAttributes)) {}

ULayoutWindowState::~ULayoutWindowState()
{
    if (gAppliedState == this)
        gAppliedState = nullptr, gAppliedWindow = nullptr;
    state_.reset();
}

bool ULayoutWindowState::capture(UWindowFactory& factory, UWindow* window, CmObject* context)
{
    oldForm_ = false;
    stateData_.clear();
    state_->removeAll();
    return factory.storeWindow(window, *state_, context);
}

UWindow* ULayoutWindowState::restore(CmObject* context)
{
    UWindowFactory* factory = UWindowManager::getInstance().findFactory(factoryID_.c_str());
    if (!factory)
        return nullptr;
    if (oldForm_) {
        FMemoryStream data(stateData_.data(), static_cast<int64_t>(stateData_.size()));
        return factory->restoreWindowFromStream(data, context);
    }
    state_->rewindAllLists();
    return factory->restoreWindow(*state_, context);
}

ULayoutWindowState* UWindowLayout::getState(int32_t index) const
{
    return index >= 0 && index < countStates() ? states_[static_cast<size_t>(index)].get() : nullptr;
}

bool UWindowLayout::capture(CmObject* context)
{
    UWindowManager& manager = UWindowManager::getInstance();
    if (manager.isApplyingLayout()) {
        const URect screen = UDesktop::getScreenBounds();
        screenWidth_ = screen.getWidth();
        screenHeight_ = screen.getHeight();
    }
    states_.clear();
    zOrder_.clear();
    valid_ = true;

    struct Noted {
        UWindow* window;
        UWindowFactory* factory;
    };
    const std::vector<UWindow*> planeOrder = windowsInPlaneOrder();
    std::vector<Noted> noted;
    for (UWindow* window : planeOrder)
        if (UWindowFactory* factory = manager.findFactoryFor(window))
            noted.push_back({window, factory});

    // Owners before the windows they own, so that an apply re-creates the owner first. Each move
    // sends a window behind its owner; a cycle of owners cannot loop for ever.
    for (size_t moves = 0; moves < noted.size() * noted.size(); ++moves) {
        bool moved = false;
        for (size_t i = 0; i < noted.size() && !moved; ++i) {
            UWindow* owner = noted[i].window->getOwnerWindow();
            if (!owner || owner == UDesktop::get())
                continue;
            for (size_t j = i + 1; j < noted.size(); ++j)
                if (noted[j].window == owner) {
                    const Noted entry = noted[i];
                    noted.erase(noted.begin() + static_cast<std::ptrdiff_t>(i));
                    noted.push_back(entry);
                    moved = true;
                    break;
                }
        }
        if (!moved)
            break;
    }

    std::vector<UWindow*> captured;
    for (const Noted& entry : noted) {
        const char* id = entry.factory->getFactoryID();
        if (!id || !*id)
            continue;
        auto state = std::make_unique<ULayoutWindowState>();
        state->setFactoryID(id);
        if (state->capture(*entry.factory, entry.window, context)) {
            states_.push_back(std::move(state));
            captured.push_back(entry.window);
        }
    }
    for (UWindow* window : planeOrder) {
        auto at = std::find(captured.begin(), captured.end(), window);
        if (at != captured.end())
            zOrder_.push_back(static_cast<int32_t>(at - captured.begin()));
    }
    return true;
}

bool UWindowLayout::screenTooSmall() const
{
    if (screenWidth_ <= 0 || screenHeight_ <= 0)
        return false;
    const URect screen = UDesktop::getScreenBounds();
    return screen.getWidth() < screenWidth_ || screen.getHeight() < screenHeight_;
}

bool UWindowLayout::apply(CmObject* context)
{
    UWindowManager& manager = UWindowManager::getInstance();
    if (!valid_ || (manager.isApplyingLayout() && screenTooSmall()))
        return false;

    std::vector<UWindow*> toClose;
    for (UWindow* window : windowsInPlaneOrder()) {
        if (window == gAppliedWindow)
            continue;
        UWindowFactory* factory = manager.findFactoryFor(window);
        if (factory && factory->belongsTo(window, context)) {
            if (window->isMaximized())
                window->maximize(false);
            toClose.push_back(window);
        }
    }

    manager.setRestoring(true);
    std::vector<UWindow*> restored;
    UWindow* maximized = nullptr;
    for (const auto& state : states_) {
        UWindow* window = nullptr;
        if (state.get() == gAppliedState) {
            window = gAppliedWindow;
            gAppliedState = nullptr, gAppliedWindow = nullptr;
        } else {
            window = state->restore(context);
        }
        restored.push_back(window);
        if (!window)
            continue;
        toClose.erase(std::remove(toClose.begin(), toClose.end(), window), toClose.end());
        if (window->isMaximized())
            maximized = window;
    }
    for (UWindow* window : toClose)
        if (inLayoutPlanes(window))
            window->onCloseRequest();

    std::vector<UWindow*> normals, panels;
    auto sortIn = [&](UWindow* window) {
        if (!window || window->isMinimized() || !inLayoutPlanes(window))
            return;
        (window->isKindOfWindow("UPanel") ? panels : normals).push_back(window);
    };
    if (!zOrder_.empty()) {
        for (int32_t index : zOrder_)
            if (index >= 0 && static_cast<size_t>(index) < restored.size())
                sortIn(restored[static_cast<size_t>(index)]);
    } else {
        for (UWindow* window : restored)
            sortIn(window);
    }

    UDesktop* desktop = UDesktop::get();
    if (!maximized)
        for (auto it = normals.rbegin(); it != normals.rend(); ++it)
            if (desktop && desktop->getNormalPlane()->hasWindow(*it))
                (*it)->bringToFront();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (desktop && desktop->getPanelPlane()->hasWindow(*it))
            (*it)->bringToFront();
    manager.setRestoring(false);

    if (maximized && desktop && desktop->getNormalPlane()->hasWindow(maximized)) {
        desktop->getNormalPlane()->bringViewToFront(maximized);
        maximized->maximize(true);
    } else {
        for (size_t i = 0; i < normals.size(); ++i)
            normals[i]->setHilite(i == 0);
    }
    return true;
}

bool UWindowLayout::applyToWindow(CmObject* context, UWindow* window)
{
    if (!window)
        return false;
    if (screenTooSmall()) {
        window->show();
        window->bringToFront();
        return false;
    }
    UWindowManager& manager = UWindowManager::getInstance();
    UWindowFactory* factory = manager.findFactoryFor(window);
    if (!factory || !factory->getFactoryID())
        return false;
    for (const auto& state : states_) {
        if (state->getFactoryID() != factory->getFactoryID())
            continue;
        gAppliedWindow = window;
        gAppliedState = state.get();
        manager.setRestoring(true);
        UWindow* result = state->restore(context);
        if (!result) {
            result = window;
            result->show();
        }
        result->bringToFront();
        manager.setRestoring(false);
        return true;
    }
    return false;
}

bool UWindowLayout::store(FAttributes& attributes) const
{
    attributes.setCString("Name", name_.c_str());
    for (const auto& state : states_) {
        auto* set = new FAttributes;
        set->setCString("Factory ID", state->getFactoryID().c_str());
        auto* copy = new FAttributes(state->getState());
        set->setAttributes("State", copy, true);
        attributes.appendAttributes("Window States", set);
    }
    for (int32_t index : zOrder_)
        attributes.appendInt("Z-Order", index);
    if (screenWidth_ > 0)
        attributes.setInt64("ScreenWidth", screenWidth_);
    if (screenHeight_ > 0)
        attributes.setInt64("ScreenHeight", screenHeight_);
    return true;
}

bool UWindowLayout::restore(FAttributes& attributes)
{
    std::vector<std::unique_ptr<ULayoutWindowState>> states;
    while (FAttributes* set = attributes.getNextAttributes("Window States")) {
        if (states.size() >= static_cast<size_t>(kMaxStates)) {
            set->release();
            attributes.rewindList("Window States");
            return false;
        }
        auto state = std::make_unique<ULayoutWindowState>();
        if (const char* id = set->getCString("Factory ID"))
            state->setFactoryID(id);
        if (FAttributes* saved = set->getAttributes("State")) {
            FAttributes copy(*saved);
            state->getState().removeAll();
            state->getState().restore(copy);
        }
        set->release();
        states.push_back(std::move(state));
    }
    std::vector<int32_t> zOrder;
    int64_t index = 0;
    while (attributes.getNextInt("Z-Order", &index)) {
        // An entry must name one of the states; more entries than states is damage.
        if (zOrder.size() >= states.size() || index < 0 || index >= static_cast<int64_t>(states.size()))
            return false;
        zOrder.push_back(static_cast<int32_t>(index));
    }
    int32_t width = 0, height = 0;
    if (!attributes.getInt32("ScreenWidth", &width) || width < 0)
        width = 0;
    if (!attributes.getInt32("ScreenHeight", &height) || height < 0)
        height = 0;
    if (const char* name = attributes.getCString("Name"))
        name_ = name;
    states_ = std::move(states);
    zOrder_ = std::move(zOrder);
    screenWidth_ = width;
    screenHeight_ = height;
    valid_ = true;
    return true;
}

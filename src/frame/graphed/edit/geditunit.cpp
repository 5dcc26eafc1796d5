// The edit unit controller: its viewers, message routing (focus first), tool routing, title and
// settings; and the names of the navigation commands.
#include "frame/graphed/edit/geditunit.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uwindow.h"

OX_REGISTER_CLASS(GEditUnitController, 0)

GEditUnitController::~GEditUnitController()
{
    // The views outlive the unit in the view tree: they must not point back to it.
    for (GViewer* viewer : views_)
        viewer->setUnitController(nullptr);
    views_.clear();
}

UView* GEditUnitController::createView(const URect&) { return nullptr; }
bool GEditUnitController::getPreferredSize(int32_t&, int32_t&) { return false; }
bool GEditUnitController::getTitle(CmCString&) { return false; }
bool GEditUnitController::getBaseViewName(CmCString&) { return false; }

bool GEditUnitController::getSettingsKey(CmCString& name, int32_t& number)
{
    name = getClassName();
    number = 0;
    return true;
}

void GEditUnitController::updateTitle(bool)
{
    CmCString title;
    if (!getTitle(title))
        return;
    if (UWindow* window = controller_ ? controller_->getWindow() : nullptr)
        window->setName(title.getText() ? title.getText() : "");
}

void GEditUnitController::activate()
{
    if (controller_)
        controller_->setActiveUnit(this);
}

bool GEditUnitController::isActive() const { return controller_ && controller_->getActiveUnit() == this; }

bool GEditUnitController::addView(GViewer* viewer)
{
    if (!viewer)
        return false;
    if (std::find(views_.begin(), views_.end(), viewer) != views_.end())
        return true;
    views_.push_back(viewer);
    viewer->setUnitController(this);
    return true;
}

bool GEditUnitController::removeView(GViewer* viewer)
{
    auto at = std::find(views_.begin(), views_.end(), viewer);
    if (at == views_.end())
        return false;
    views_.erase(at);
    viewer->setUnitController(nullptr);
    return true;
}

GViewer* GEditUnitController::getView(int32_t index) const
{
    return index < 0 || index >= countViews() ? nullptr : views_[static_cast<size_t>(index)];
}

UView* GEditUnitController::getFocusView() const
{
    for (GViewer* viewer : views_)
        if (viewer->acceptsFocus())
            return viewer;
    return nullptr;
}

bool GEditUnitController::invalidateViews()
{
    for (GViewer* viewer : views_)
        viewer->invalidate();
    return true;
}

bool GEditUnitController::setTool(GTool* tool)
{
    const std::vector<GViewer*> viewers = views_;
    for (GViewer* viewer : viewers) {
        if (!(viewer->getViewerFlags() & GViewer::kTakesTools))
            continue;
        if (tool) {
            FRef<GTool> copy = FRef<GTool>::adopt(static_cast<GTool*>(tool->clone()));
            viewer->setTool(copy.get());
        } else {
            viewer->setTool(nullptr);
        }
    }
    return true;
}

FDefaults* GEditUnitController::getSettings()
{
    CmCString name;
    int32_t number = 0;
    FDefaultPool* pool = FDefaultPool::get();
    if (!pool || !getSettingsKey(name, number))
        return nullptr;
    return pool->getSection(name.getText(), number, true);
}

UView* GEditUnitController::getWindow() const
{
    if (frame_)
        if (UView* window = frame_->getWindow())
            return window;
    return controller_ ? controller_->getWindow() : nullptr;
}

void GEditUnitController::update(CmObject* sender, int32_t code)
{
    const std::vector<GViewer*> viewers = views_;
    for (GViewer* viewer : viewers)
        viewer->update(sender, code);
}

bool GEditUnitController::store(FAttributes&) { return true; }
bool GEditUnitController::restore(FAttributes&) { return true; }

int32_t GEditUnitController::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kContextMenuRequest))
        return 0;
    const std::vector<GViewer*> viewers = views_;
    if (viewers.empty())
        return 0;
    int32_t answer = 0;
    GViewer* asked = nullptr;
    for (GViewer* viewer : viewers) {
        if (!viewer->hasFocus())
            continue;
        answer = viewer->handleMessage(message);
        asked = viewer;
        if (answer == 1 || answer == -1)
            return answer;
    }
    for (GViewer* viewer : viewers) {
        if (viewer == asked)
            continue;
        if (answer == 2) {
            viewer->handleMessage(message); // told, but the controller performs the action
            continue;
        }
        answer = viewer->handleMessage(message);
        if (answer == 1 || answer == -1)
            return answer;
    }
    return answer;
}

bool parseEdgeName(const char* name, int32_t& code, bool& add)
{
    add = false;
    static const struct {
        const char* name;
        int32_t code;
        bool add;
    } kNames[] = {{"Left", 11, false}, {"Add Left", 11, true}, {"Right", 13, false}, {"Add Right", 13, true},
                  {"Up", 12, false},   {"Add Up", 12, true},   {"Down", 14, false},  {"Add Down", 14, true}};
    for (const auto& entry : kNames)
        if (name && std::strcmp(name, entry.name) == 0) {
            code = entry.code;
            add = entry.add;
            return true;
        }
    return false;
}

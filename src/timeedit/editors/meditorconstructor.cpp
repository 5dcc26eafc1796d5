// MEditorConstructor and its kinds: choosing constructors, finding open editors and building editor
// windows for single parts and for parts of several tracks.
#include "timeedit/editors/meditorconstructor.h"

#include <algorithm>

#include "collect/cmarray.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/mtimeeditcontroller.h"

OX_UNREGISTERED_CLASS(MEditorConstructor)
OX_REGISTER_CLASS(MMultiEditorConstructor, 0)
OX_UNREGISTERED_CLASS(MEventEditorConstructor)
OX_REGISTER_CLASS(MTimeEditorConstructor, 0)
OX_REGISTER_CLASS(MMultiPartEditorConstructor, 0)

namespace {

// In registration order; constructed on first use so that start-up registrations find it.
std::vector<FRef<MEditorConstructor>>& registry()
{
    static std::vector<FRef<MEditorConstructor>> constructors;
    return constructors;
}

void removeTaken(MContextList& contexts, const MContextList& taken)
{
    contexts.erase(std::remove_if(contexts.begin(), contexts.end(),
                                  [&](MContext* context) { return std::find(taken.begin(), taken.end(), context) != taken.end(); }),
                   contexts.end());
}

// The rectangle a multi-part editor opens in.
const URect kMultiPartRect(80, 80, 500, 310);

// Windows own their controller: the creator's reference goes once the window holds its own.
UWindow* openWindow(MTimeEditController* controller, const URect& rect)
{
    UWindow* window = controller->createWindow(rect, UWindow::kResizable);
    controller->release();
    return window;
}

} // namespace

// ---- MEditorConstructor ----

void MEditorConstructor::collectEditable(const MContextList& contexts, MContextList& result)
{
    for (MContext* context : contexts)
        if (context && context->getEvent() && canEdit(context->getEvent()))
            result.push_back(context);
}

bool MEditorConstructor::handlesDirectly(const MContextList&) { return false; }

bool MEditorConstructor::activateOpenEditor(const MContextList&) { return false; }

bool MEditorConstructor::registerConstructor(MEditorConstructor* constructor)
{
    if (!constructor)
        return false;
    registry().push_back(FRef<MEditorConstructor>::retain(constructor));
    return true;
}

bool MEditorConstructor::unregisterConstructor(MEditorConstructor* constructor)
{
    auto& all = registry();
    auto at = std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.get() == constructor; });
    if (at == all.end())
        return false;
    all.erase(at);
    return true;
}

int32_t MEditorConstructor::countConstructors() { return int32_t(registry().size()); }

MEditorConstructor* MEditorConstructor::getConstructorAt(int32_t index)
{
    return index >= 0 && index < countConstructors() ? registry()[size_t(index)].get() : nullptr;
}

bool MEditorConstructor::openEditors(MContextList& contexts, MWindowList& result, MEditorConstructor* only)
{
    // The constructor that takes most goes first; ties keep the earlier one ahead.
    std::vector<FRef<MEditorConstructor>> candidates;
    MContextList work;
    if (only) {
        candidates.push_back(FRef<MEditorConstructor>::retain(only));
    } else {
        size_t most = 0;
        const auto all = registry(); // a copy: a constructor may register another while asked
        for (const auto& constructor : all) {
            work.clear();
            constructor->collectEditable(contexts, work);
            if (work.empty())
                continue;
            if (constructor->handlesDirectly(work)) {
                removeTaken(contexts, work);
                continue;
            }
            if (work.size() > most) {
                most = work.size();
                candidates.insert(candidates.begin(), constructor);
            } else {
                candidates.push_back(constructor);
            }
        }
    }
    for (const auto& candidate : candidates) {
        if (contexts.empty())
            break;
        work.clear();
        candidate->collectEditable(contexts, work);
        if (work.empty())
            continue;
        (void)candidate->createEditor(work, result);
        removeTaken(contexts, work);
    }
    return !result.empty();
}

// ---- MMultiEditorConstructor ----

MMultiEditorConstructor::MMultiEditorConstructor(const MMultiEditorConstructor& other) : MEditorConstructor(other)
{
    for (const Entry& entry : other.entries_)
        addConstructor(entry.constructor.get(), entry.name.c_str(), entry.constructor.get() == other.current_);
    default_ = other.default_;
}

void MMultiEditorConstructor::collectEditable(const MContextList& contexts, MContextList& result)
{
    if (current_)
        current_->collectEditable(contexts, result);
}

bool MMultiEditorConstructor::createEditor(const MContextList& contexts, MWindowList& result)
{
    return current_ ? current_->createEditor(contexts, result) : false;
}

bool MMultiEditorConstructor::handlesDirectly(const MContextList& contexts)
{
    return current_ ? current_->handlesDirectly(contexts) : false;
}

void MMultiEditorConstructor::addConstructor(MEditorConstructor* constructor, const char* name, bool makeCurrent)
{
    if (!constructor)
        return;
    Entry entry{FRef<MEditorConstructor>::retain(constructor), name ? name : ""};
    if (!current_ || makeCurrent) {
        current_ = constructor;
        default_ = constructor;
    }
    if (makeCurrent)
        entries_.insert(entries_.begin(), std::move(entry));
    else
        entries_.push_back(std::move(entry));
}

MEditorConstructor* MMultiEditorConstructor::getEntryAt(int32_t index) const
{
    return index >= 0 && index < countEntries() ? entries_[size_t(index)].constructor.get() : nullptr;
}

const char* MMultiEditorConstructor::getEntryName(int32_t index) const
{
    return index >= 0 && index < countEntries() ? entries_[size_t(index)].name.c_str() : nullptr;
}

int32_t MMultiEditorConstructor::indexOfEntry(const MEditorConstructor* constructor) const
{
    for (int32_t i = 0; i < countEntries(); ++i)
        if (entries_[size_t(i)].constructor.get() == constructor)
            return i;
    return -1;
}

bool MMultiEditorConstructor::setCurrentConstructor(MEditorConstructor* constructor)
{
    for (const Entry& entry : entries_)
        if (entry.constructor.get() == constructor) {
            current_ = constructor;
            return true;
        }
    return false;
}

MEditorConstructor* MMultiEditorConstructor::findConstructor(const char* name) const
{
    if (!name)
        return nullptr;
    for (const Entry& entry : entries_)
        if (CmCString(entry.name.c_str()).compare(name) == 0)
            return entry.constructor.get();
    return nullptr;
}

const char* MMultiEditorConstructor::getConstructorName(MEditorConstructor* constructor) const
{
    for (const Entry& entry : entries_)
        if (entry.constructor.get() == constructor)
            return entry.name.c_str();
    return nullptr;
}

// ---- MEventEditorConstructor ----

MEventEditorConstructor::MEventEditorConstructor(const char* eventClass, const char* unitClass)
    : eventClass_(eventClass ? eventClass : ""), unitClass_(unitClass ? unitClass : "")
{
}

bool MEventEditorConstructor::canEdit(MEvent* event)
{
    return event && !eventClass_.empty() && event->isKindOf(eventClass_.c_str());
}

bool MEventEditorConstructor::activateOpenEditor(const MContextList& contexts)
{
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return false;
    auto events = fAdopt(new CmArray);
    for (MContext* context : contexts)
        if (context && context->getEvent())
            events->add(context->getEvent());
    if (unitClass_.empty()) {
        UWindow* window = desktop->findWindowForModels("UWindow", events.get());
        return window && (window->bringToFront(), true);
    }
    CmArray windows;
    desktop->collectWindowsForModels(nullptr, windows, events.get());
    for (int32_t w = 0; w < windows.getCount(); ++w) {
        auto* window = static_cast<UWindow*>(windows.at(w));
        USkinDelegate* delegate = window->getController();
        auto* controller = delegate ? fCast<GEditController>(delegate->getOwner()) : nullptr;
        if (!controller)
            continue;
        for (int32_t u = 0; u < controller->countUnits(); ++u)
            if (unitClass_ == controller->getUnit(u)->getClassName()) {
                window->bringToFront();
                return true;
            }
    }
    return false;
}

// ---- MTimeEditorConstructor ----

MTimeEditorConstructor::MTimeEditorConstructor(const char* eventClass, const char* unitClass, UnitFactory factory)
    : MEventEditorConstructor(eventClass, unitClass), factory_(factory)
{
}

MEditUnitController* MTimeEditorConstructor::createUnit(const MContextList& contexts)
{
    return factory_ ? factory_(contexts) : nullptr;
}

bool MTimeEditorConstructor::createEditor(const MContextList& contexts, MWindowList& result)
{
    MContextList mine;
    collectEditable(contexts, mine);
    if (mine.empty())
        return false;
    if (activateOpenEditor(mine))
        return true;
    auto* controller = new MTimeEditController;
    if (MEditUnitController* unit = createUnit(mine)) {
        controller->addUnit(unit);
        if (UWindow* window = openWindow(controller, UDesktop::getFrameClientRect()))
            result.push_back(window);
    } else {
        controller->release();
    }
    return true;
}

// ---- MMultiPartEditorConstructor ----

std::vector<MTimeEditorConstructor*> MMultiPartEditorConstructor::collectTimeEditorConstructors()
{
    std::vector<MTimeEditorConstructor*> found;
    for (const auto& constructor : registry()) {
        if (auto* time = fCast<MTimeEditorConstructor>(constructor.get())) {
            found.push_back(time);
        } else if (auto* multi = fCast<MMultiEditorConstructor>(constructor.get())) {
            if (auto* current = fCast<MTimeEditorConstructor>(multi->getCurrentConstructor()))
                found.push_back(current);
            else if (auto* fallback = fCast<MTimeEditorConstructor>(multi->getDefaultConstructor()))
                found.push_back(fallback);
        }
    }
    return found;
}

void MMultiPartEditorConstructor::collectEditable(const MContextList& contexts, MContextList& result)
{
    for (MTimeEditorConstructor* constructor : collectTimeEditorConstructors())
        constructor->collectEditable(contexts, result);
}

bool MMultiPartEditorConstructor::createEditor(const MContextList& contexts, MWindowList& result)
{
    std::vector<MEditUnitController*> units;
    if (!createUnits(contexts, units))
        return false;
    auto* controller = new MTimeEditController;
    for (MEditUnitController* unit : units)
        controller->addUnit(unit);
    if (UWindow* window = openWindow(controller, kMultiPartRect))
        result.push_back(window);
    return true;
}

namespace {

// The place of a group's track among the project's top-level tracks: a track inside folder tracks
// climbs to its outermost folder. -1 when the climb does not end in the root's own node.
int32_t topLevelPosition(MEvent* track, MRoot* root)
{
    MDataNode* top = root ? root->getNode() : nullptr;
    if (!track || !top)
        return -1;
    MEvent* event = track;
    while (MDataNode* parent = event->getParentNode()) {
        MEvent* owner = parent->getFirstUser();
        if (!owner || !owner->isKindOf<MTrackEvent>() || owner == event)
            break;
        event = owner;
    }
    if (event->getParentNode() != top)
        return -1;
    for (int32_t i = 0; i < top->countEvents(); ++i)
        if (top->getEventAt(i) == event)
            return i;
    return -1;
}

struct Group {
    MEvent* track = nullptr;
    MContextList contexts;
    int32_t position = -1;
};

} // namespace

bool MMultiPartEditorConstructor::createUnits(const MContextList& contexts, std::vector<MEditUnitController*>& units)
{
    std::vector<Group> groups;
    MRoot* root = nullptr;
    for (MContext* context : contexts) {
        if (!context)
            continue;
        if (!root)
            root = context->getRoot();
        MEvent* track = context->getTrackEvent();
        auto at = std::find_if(groups.begin(), groups.end(), [&](const Group& group) { return group.track == track; });
        if (at == groups.end()) {
            groups.push_back(Group{track, {}, -1});
            at = groups.end() - 1;
        }
        at->contexts.push_back(context);
    }
    const auto constructors = collectTimeEditorConstructors();
    if (groups.empty() || constructors.empty())
        return false;
    if (groups.size() == 1 || !root) {
        groups.front().position = 0;
    } else {
        for (Group& group : groups)
            group.position = topLevelPosition(group.track, root);
    }
    // Groups in track order; groups that share a top-level track (tracks of one folder) keep their
    // order of appearance, and groups without a place follow the others.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if ((a.position < 0) != (b.position < 0))
            return a.position >= 0;
        return a.position < b.position;
    });
    for (Group& group : groups)
        for (MTimeEditorConstructor* constructor : constructors) {
            if (group.contexts.empty())
                break;
            MContextList taken;
            constructor->collectEditable(group.contexts, taken);
            if (taken.empty())
                continue;
            if (MEditUnitController* unit = constructor->createUnit(taken))
                units.push_back(unit);
            removeTaken(group.contexts, taken);
        }
    return true;
}

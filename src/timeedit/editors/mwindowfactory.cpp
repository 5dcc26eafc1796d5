// MWindowFactory and MTimeWindowFactory: storing editor windows by the ids of their objects and
// opening editors for them again.
#include "timeedit/editors/mwindowfactory.h"

#include <cstring>

#include "collect/cmarray.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/gdocument.h"
#include "frame/base/uskindelegate.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/storage/fattributes.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/mtimeview.h"

namespace {

// Ids the project gives out (16 bits, 0 meaning none).
constexpr int64_t kFirstEventId = 1;
constexpr int64_t kLastEventId = 32767;

MRoot* windowFactoryRootOf(CmObject* given, bool& refused)
{
    refused = given && !fCast<MRoot>(given);
    if (given)
        return fCast<MRoot>(given);
    MProject* project = MProject::getInstance();
    return project ? project->getActiveRoot() : nullptr;
}

MTimeEditController* windowFactoryEditorOf(UWindow* window)
{
    USkinDelegate* delegate = window ? window->getController() : nullptr;
    return delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
}

} // namespace

MWindowFactory::MWindowFactory(const char* name, MEditorConstructor* constructor)
    : name_(name ? name : ""), constructor_(constructor)
{
}

bool MWindowFactory::belongsTo(UWindow* window, CmObject* root)
{
    bool refused = false;
    MRoot* wanted = windowFactoryRootOf(root, refused);
    return !refused && wanted && getWindowRoot(window) == wanted;
}

bool MWindowFactory::storeWindow(UWindow* window, FAttributes& attributes, CmObject* root)
{
    if (!window)
        return false;
    if (root) {
        auto* project = fCast<MRoot>(root);
        MContextList contexts;
        if (!project || getWindowRoot(window) != project || !getWindowContexts(window, contexts) || contexts.empty())
            return false;
        for (MContext* context : contexts) {
            auto* entry = new FAttributes;
            (void)entry->setInt64("EventID", project->getEventId(context->getEvent()));
            auto* edit = fCast<MEditContext>(context);
            MContext* parent = edit ? edit->getParent() : nullptr;
            MEvent* parentEvent = parent ? parent->getEvent() : nullptr;
            if (parentEvent && !parentEvent->isKindOf<MTrackEvent>())
                (void)entry->setInt64("ParentID", project->getEventId(parentEvent));
            (void)attributes.appendAttributes("ContextList", entry);
        }
    }
    return window->store(attributes);
}

MEvent* MWindowFactory::findStoredEvent(MRoot* root, FAttributes& attributes, const char* name)
{
    int64_t id = 0;
    if (!root || !attributes.getInt64(name, &id) || id < kFirstEventId || id > kLastEventId)
        return nullptr;
    return root->findEventById(int32_t(id), true);
}

namespace {

// Whether the editor may open for the event in the context: its kind can edit it, the event lets
// an editor in and its track has no edit lock.
bool mayOpen(MEditorConstructor& constructor, MContext* context, MEvent* event)
{
    if (!context || !event || !constructor.canEdit(event))
        return false;
    MEventEditMethods* methods = context->getEditMethods();
    if (!methods || !methods->canEnter(event))
        return false;
    MTrackEvent* track = context->getTrackEvent();
    return !track || !track->hasEditLock();
}

// The first event of the node and the nodes below it, depth first, that the view finds a context
// for and the editor may open for.
MEvent* findFirstOpenable(MDataNode* node, MEditorConstructor& constructor, MTimeView& view, int32_t depth)
{
    constexpr int32_t kDeepestNesting = 64; // folders in folders; a loop in the data stops here
    if (!node || depth > kDeepestNesting)
        return nullptr;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        if (mayOpen(constructor, view.findContextFor(event), event))
            return event;
        if (MEvent* inside = event ? findFirstOpenable(event->getNode(), constructor, view, depth + 1) : nullptr)
            return inside;
    }
    return nullptr;
}

} // namespace

bool MWindowFactory::collectSelection(MRoot* root, std::vector<FRef<MContext>>& contexts, UWindow*& parentWindow)
{
    UDesktop* desktop = UDesktop::get();
    if (!constructor_ || !desktop || !root->getDocument())
        return false;
    UWindow* projectWindow = desktop->findWindow<UWindow>(root->getDocument());
    MTimeEditController* project = windowFactoryEditorOf(projectWindow);
    GEditUnitController* unit = project ? project->getUnit(0) : nullptr;
    auto* view = unit ? fCast<MTimeView>(unit->getView(0)) : nullptr;
    GSelection* selection = view ? view->getSelection() : nullptr;
    if (!selection)
        return false;
    const auto add = [&](MEvent* event) {
        MContext* context = view->findContextFor(event);
        if (mayOpen(*constructor_, context, event))
            contexts.push_back(fAdopt<MContext>(new MEditContext(context, event)));
    };
    for (int32_t i = 0; i < selection->getCount(); ++i)
        add(fCast<MEvent>(selection->at(i)));
    if (contexts.empty())
        if (MEvent* first = findFirstOpenable(root->getNode(), *constructor_, *view, 0))
            add(first);
    parentWindow = projectWindow;
    return !contexts.empty();
}

UWindow* MWindowFactory::restoreWindow(FAttributes& attributes, CmObject* given)
{
    bool refused = false;
    MRoot* root = windowFactoryRootOf(given, refused);
    if (refused || !root)
        return nullptr;
    std::vector<FRef<MContext>> contexts; // owned while the editors open
    UWindow* parentWindow = nullptr;
    if (!attributes.contains("ContextList")) {
        if (!collectSelection(root, contexts, parentWindow))
            return nullptr;
        return openFor(contexts, parentWindow, attributes);
    }
    MEvent* firstParent = nullptr;
    while (FAttributes* entry = attributes.getNextAttributes("ContextList")) {
        FRef<FAttributes> hold = FRef<FAttributes>::adopt(entry);
        MEvent* event = findStoredEvent(root, *entry, "EventID");
        MDataNode* node = event ? event->getParentNode() : nullptr;
        if (!node)
            continue;
        // The stored parent counts only when it really holds the event; else the node's owner.
        MEvent* parent = findStoredEvent(root, *entry, "ParentID");
        if (!parent || parent->getNode() != node)
            parent = node->getFirstUser();
        if (!parent)
            continue;
        if (!firstParent)
            firstParent = parent;
        CmArray live;
        FRef<MContext> parentContext;
        if (MEditContext::collectForEvent(parent, live))
            parentContext = FRef<MContext>::retain(static_cast<MContext*>(live.at(0)));
        else
            parentContext = FRef<MContext>::adopt(MContext::createForNode(node));
        if (parentContext)
            contexts.push_back(fAdopt<MContext>(new MEditContext(parentContext.get(), event)));
    }
    if (contexts.empty())
        return nullptr;
    if (UDesktop* desktop = UDesktop::get(); desktop && firstParent) {
        // A part's editor belongs to the window that shows the project; a nested one to its parent's.
        if (firstParent->isKindOf<MTrackEvent>())
            parentWindow = root->getDocument() ? desktop->findWindow<UWindow>(root->getDocument()) : nullptr;
        else
            parentWindow = desktop->findWindow<UWindow>(firstParent);
    }
    return openFor(contexts, parentWindow, attributes);
}

UWindow* MWindowFactory::openFor(const std::vector<FRef<MContext>>& contexts, UWindow* parentWindow,
                                 FAttributes& attributes)
{
    MContextList list;
    for (const auto& context : contexts)
        list.push_back(context.get());
    MWindowList opened;
    if (!MEditorConstructor::openEditors(list, opened, constructor_) || opened.empty())
        return nullptr;
    UWindow* window = opened.front();
    if (parentWindow)
        (void)parentWindow->addChildWindow(window);
    window->restore(attributes);
    window->markPlacementApplied(); // the stored placement stands
    window->show();
    return window;
}

bool MTimeWindowFactory::ownsWindow(UWindow* window)
{
    // The editor window keeps its controller's settings key as its base view name (getKey).
    const char* base = window ? window->getKey() : nullptr;
    return windowFactoryEditorOf(window) && base && std::strcmp(base, getFactoryID()) == 0;
}

MRoot* MTimeWindowFactory::getWindowRoot(UWindow* window)
{
    MTimeEditController* editor = windowFactoryEditorOf(window);
    return editor ? fCast<MRoot>(editor->getEvent()) : nullptr;
}

bool MTimeWindowFactory::getWindowContexts(UWindow* window, MContextList& out)
{
    MTimeEditController* editor = windowFactoryEditorOf(window);
    if (!editor)
        return false;
    for (int32_t i = 0; i < editor->countContexts(); ++i)
        out.push_back(editor->getContextAt(i));
    return true;
}

// MEditUnitController: the contexts of one edited group, following its objects through changes,
// its ranges and the names for the title.
#include "timeedit/editors/meditunitcontroller.h"

#include <algorithm>
#include <cfloat>

#include "collect/cmarray.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meditcontextowner.h"
#include "timeedit/editors/mlanecontrolview.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/mtimeview.h"

OX_REGISTER_CLASS(MEditUnitController, 0)

namespace {

constexpr int32_t kMostNamesInTitle = 5;

bool inNode(MEvent* event) { return event && event->getParentNode(); }

} // namespace

MEditUnitController::MEditUnitController(MContext* context)
{
    if (context)
        contexts_.push_back(FRef<MContext>::retain(context));
}

MEditUnitController::MEditUnitController(const MContextList& contexts)
{
    for (MContext* context : contexts)
        if (context)
            contexts_.push_back(FRef<MContext>::retain(context));
}

MEditUnitController::~MEditUnitController() = default;

std::vector<MTimeView*> MEditUnitController::timeViews() const
{
    std::vector<MTimeView*> views;
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<MTimeView>(getView(v)))
            views.push_back(view);
    return views;
}

int32_t MEditUnitController::handleMessage(FMessage& message)
{
    const int32_t answer = PEditUnitController::handleMessage(message);
    if (message.isName("Before Close")) {
        while (countViews() > 0)
            (void)removeView(getView(0));
        setFrame(nullptr);
    }
    return answer;
}

MContextList MEditUnitController::getContexts() const
{
    MContextList list;
    if (auto* focus = fCast<MTimeView>(getFocusView())) {
        for (int32_t i = 0; i < focus->countContexts(); ++i)
            list.push_back(focus->getContextAt(i));
        return list;
    }
    for (const auto& context : contexts_)
        list.push_back(context.get());
    return list;
}

MContext* MEditUnitController::getContextAt(int32_t index) const
{
    return index >= 0 && index < countOwnContexts() ? contexts_[size_t(index)].get() : nullptr;
}

MEvent* MEditUnitController::getEditedEvent() const
{
    if (auto* controller = fCast<MTimeEditController>(getController()))
        return controller->getEvent();
    if (auto* focus = fCast<MTimeView>(getFocusView()))
        return focus->getEvent();
    MContext* first = getContextAt(0);
    return first ? static_cast<MEvent*>(first->getRoot()) : nullptr;
}

bool MEditUnitController::addContext(MContext* context)
{
    if (!context)
        return false;
    contexts_.push_back(FRef<MContext>::retain(context));
    if (auto* controller = fCast<MTimeEditController>(getController()))
        controller->addContext(context);
    for (MTimeView* view : timeViews())
        view->addContext(context);
    return true;
}

bool MEditUnitController::removeContext(MContext* context)
{
    if (!context)
        return false;
    FRef<MContext> keep = FRef<MContext>::retain(context);
    for (MTimeView* view : timeViews())
        view->removeContext(context);
    if (auto* controller = fCast<MTimeEditController>(getController()))
        controller->removeContext(context);
    auto at = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& own) { return own.get() == context; });
    if (at != contexts_.end())
        contexts_.erase(at);
    return true;
}

bool MEditUnitController::updateContexts()
{
    MContextList removed;
    std::vector<FRef<MContext>> added;
    auto isNew = [&](MEvent* event) {
        return std::none_of(added.begin(), added.end(), [&](const auto& context) { return context->getEvent() == event; });
    };
    const MContextList contexts = getContexts();
    for (MContext* context : contexts) {
        auto* edit = fCast<MEditContext>(context);
        MContext* parent = edit ? edit->getParent() : nullptr;
        MEvent* event = context ? context->getEvent() : nullptr;
        MDataNode* parentNode = parent ? parent->getNode() : nullptr;
        if (!event || !parentNode)
            continue;
        // Only a change of the node that holds the object can have removed or replaced it. Whether
        // the object's own node was marked depends on how it was removed, so it is not asked.
        constexpr uint32_t kStructure = MDataNode::kEventsChanged | MDataNode::kActivationChanged;
        if (!parentNode->isModified() && !(parentNode->getFlags() & kStructure))
            continue;
        if (!inNode(event)) {
            removed.push_back(context);
            CmArray replacements;
            (void)MReplaceCommand::findReplacements(event, replacements);
            for (int32_t r = 0; r < replacements.getCount(); ++r) {
                auto* replacement = fCast<MEvent>(replacements.at(r));
                if (!replacement || &replacement->getClass() != &event->getClass()
                    || replacement->getParentNode() != parentNode || !isNew(replacement))
                    continue;
                added.push_back(fAdopt<MContext>(new MEditContext(parent, replacement)));
            }
            continue;
        }
        for (MContext* up = parent; up;) {
            MEvent* upEvent = up->getEvent();
            if (!upEvent || upEvent == static_cast<MEvent*>(up->getRoot()))
                break;
            if (!inNode(upEvent)) {
                removed.push_back(context);
                break;
            }
            auto* upEdit = fCast<MEditContext>(up);
            up = upEdit ? upEdit->getParent() : nullptr;
        }
    }
    if (removed.empty() && added.empty())
        return false;
    if (added.empty() && removed.size() == contexts.size()) {
        // Everything the window edited is gone: it closes once this notification is over.
        if (UWindow* window = getController() ? getController()->getWindow() : nullptr) {
            auto* close = new FMessage("closeWindow");
            FMessenger::cancelMessages(window, close); // one request, however many units ask
            FMessenger::postMessage(window, close);
        }
        return true;
    }
    // The window stays: the other units are still to follow their objects.
    (void)applyContextChanges(removed, added);
    return false;
}

bool MEditUnitController::applyContextChanges(const MContextList& removed, const std::vector<FRef<MContext>>& added)
{
    if (removed.empty() && added.empty())
        return false;
    if (!removed.empty()) {
        for (int32_t v = 0; v < countViews(); ++v) {
            GSelection* selection = getView(v)->getSelection();
            if (selection && selection->getCount() > 0) {
                selection->removeAll();
                selection->changed(1);
            }
        }
        for (MContext* context : removed)
            removeContext(context);
    }
    for (const auto& context : added)
        addContext(context.get());
    if (MContext* first = getContextAt(0))
        for (MTimeView* view : timeViews())
            view->setContext(first);
    if (auto* controller = fCast<MTimeEditController>(getController())) {
        controller->refreshUnits();
        controller->updateTitle();
    }
    return true;
}

bool MEditUnitController::syncWithSelection(MEditContextOwner& owner, const char* className, int32_t maximum)
{
    auto* view = fCast<GViewer>(owner.getView());
    GSelection* selection = view ? view->getSelection() : nullptr;
    if (!selection || !className)
        return false;
    std::vector<MEvent*> events;
    for (int32_t i = 0; i < selection->getCount(); ++i) {
        auto* event = fCast<MEvent>(selection->at(i));
        if (event && std::string(event->getClassName()) == className)
            events.push_back(event);
    }
    if (events.empty())
        return false;
    MContextList removed;
    for (const auto& context : contexts_) {
        auto at = std::find(events.begin(), events.end(), context->getEvent());
        if (at != events.end())
            events.erase(at);
        else
            removed.push_back(context.get());
    }
    std::vector<FRef<MContext>> added;
    for (MEvent* event : events) {
        if (maximum >= 1 && int32_t(added.size()) >= maximum)
            break;
        if (MContext* holder = owner.findContextFor(event))
            added.push_back(fAdopt<MContext>(new MEditContext(holder, event)));
    }
    return applyContextChanges(removed, added);
}

bool MEditUnitController::getRangeStart(TTime& out)
{
    const MContextList contexts = getContexts();
    bool any = false;
    double least = DBL_MAX;
    for (MContext* context : contexts) {
        auto* edit = fCast<MEditContext>(context);
        MContext* parent = edit ? edit->getParent() : nullptr;
        MEvent* event = context->getEvent();
        double seconds = 0.0;
        if (parent && event && event->getOffset() != 0.0)
            seconds = parent->getStartSeconds(event);
        else
            seconds = context->getOrigin().getValueIn(TTimeDomain::seconds());
        least = std::min(least, seconds);
        any = true;
    }
    if (any)
        (void)out.assign(TTime(TTimeDomain::seconds(), least));
    return any;
}

bool MEditUnitController::getRangeEnd(TTime& out)
{
    const MContextList contexts = getContexts();
    bool any = false;
    double most = -DBL_MAX;
    for (MContext* context : contexts) {
        most = std::max(most, context->getEnd().getValueIn(TTimeDomain::seconds()));
        any = true;
    }
    if (any)
        (void)out.assign(TTime(TTimeDomain::seconds(), most));
    return any;
}

bool MEditUnitController::getSelectionRange(TTime& start, TTime& end)
{
    double least = DBL_MAX;
    double most = 0.0;
    for (MTimeView* view : timeViews()) {
        GSelection* selection = view->getSelection();
        TTime from(TTimeDomain::seconds(), 0.0);
        TTime to(TTimeDomain::seconds(), 0.0);
        if (!selection || selection->getCount() == 0 || !view->getSelectionRange(selection, from, to))
            continue;
        least = std::min(least, from.getValueIn(TTimeDomain::seconds()));
        most = std::max(most, to.getValueIn(TTimeDomain::seconds()));
    }
    if (!(least < most))
        return false;
    (void)start.assign(TTime(TTimeDomain::seconds(), least));
    (void)end.assign(TTime(TTimeDomain::seconds(), most));
    return true;
}

void MEditUnitController::appendEventNames(CmCString& out) const
{
    const MContextList contexts = getContexts();
    int32_t written = 0;
    for (MContext* context : contexts) {
        MEvent* event = context ? context->getEvent() : nullptr;
        if (!event)
            continue;
        if (written == kMostNamesInTitle) {
            out.append(" ...");
            break;
        }
        out.append(written == 0 ? "" : written == 1 ? " (" : ", ");
        out.append(event->getName() ? event->getName() : "");
        ++written;
    }
    if (written > 1)
        out.append(")");
}

void MEditUnitController::refreshViews()
{
    auto* timeController = fCast<PTimeEditController>(getController());
    for (int32_t v = 0; v < countViews(); ++v) {
        GViewer* view = getView(v);
        if (auto* timeView = fCast<MTimeView>(view)) {
            timeView->update(timeView->getContext(), 1);
            if (timeController)
                timeView->setCursorPosition(timeController->getCursorX(), false);
        }
        view->invalidate();
    }
}

UView* MEditUnitController::createLaneControlView(const URect& rect) { return new MLaneControlView(rect, this); }

// MTimeEditController: the contexts of an event editor, its commands, title, settings key and solo
// switch, and following the project's changes.
#include "timeedit/editors/mtimeeditcontroller.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "collect/cmarray.h"
#include "engine/commands/mmutecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mpartevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/cmcstring.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/actions/gfilteredactionprocessor.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/fattributes.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meditoractionfilter.h"
#include "timeedit/editors/meditorconstructor.h"
#include "timeedit/editors/meditunitcontroller.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimescale.h"

OX_REGISTER_CLASS(MTimeEditController, 0)

namespace {

// The attribute by which an event that does not know its node finds it.
const uint32_t kNodeTag = mFourCC("PNod");

// More windows than this opened at once are cascaded.
constexpr size_t kMostWindowsUncascaded = 3;

// Events of a node that keep no parent node name it in their "PNod" attribute; the walk stops at
// the first event that knows its node (then they all do).
void tagEventsOf(MDataNode* node, bool tag)
{
    if (!node)
        return;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        if (!event || event->getParentNode())
            break;
        event->getAttributes().setObject(kNodeTag, tag ? node : nullptr, FIntIDAttributeTable::kBorrowed, true);
    }
}

bool sameText(const CmCString& text, const char* other) { return text.compare(other) == 0; }

} // namespace

MTimeEditController::MTimeEditController() = default;

MTimeEditController::~MTimeEditController()
{
    while (!contexts_.empty())
        (void)removeContext(contexts_.front().get());
    if (solo_)
        solo_->setTarget(nullptr, kSoloTag);
    if (playFocus_)
        playFocus_->setTarget(nullptr, kPlayFocusTag);
}

// ---- Contexts ----

bool MTimeEditController::addContext(MContext* context)
{
    if (!context)
        return false;
    if (contexts_.empty() && context->getRoot()) {
        root_ = FRef<MRoot>::retain(context->getRoot());
        root_->addDependent(this);
        if (PTimeScale* scale = getTimeScale())
            scale->setTempoInterfaces(root_->getTempoInterface(), root_->getSignatureInterface());
    }
    context->addDependent(this);
    contexts_.push_back(FRef<MContext>::retain(context));
    tagEventsOf(context->getNode(), true);
    return true;
}

bool MTimeEditController::removeContext(MContext* context)
{
    auto at = std::find_if(contexts_.begin(), contexts_.end(), [&](const auto& own) { return own.get() == context; });
    if (at == contexts_.end())
        return false;
    FRef<MContext> keep = *at;
    contexts_.erase(at);
    context->removeDependent(this);
    if (contexts_.empty() && root_) {
        root_->removeDependent(this);
        root_.reset();
    }
    tagEventsOf(context->getNode(), false);
    return true;
}

MContext* MTimeEditController::getContextAt(int32_t index) const
{
    return index >= 0 && index < countContexts() ? contexts_[size_t(index)].get() : nullptr;
}

bool MTimeEditController::hasContextFor(MContext* context) const
{
    return context && std::any_of(contexts_.begin(), contexts_.end(),
                                  [&](const auto& own) { return own->getEvent() == context->getEvent(); });
}

MEvent* MTimeEditController::getEvent() const
{
    MContext* context = getContextAt(0);
    return context ? static_cast<MEvent*>(context->getRoot()) : nullptr;
}

bool MTimeEditController::addUnit(GEditUnitController* unit)
{
    if (auto* edit = fCast<MEditUnitController>(unit))
        for (MContext* context : edit->getContexts())
            (void)addContext(context);
    return PTimeEditController::addUnit(unit);
}

bool MTimeEditController::removeUnit(GEditUnitController* unit)
{
    if (auto* edit = fCast<MEditUnitController>(unit))
        for (MContext* context : edit->getContexts())
            (void)removeContext(context);
    return PTimeEditController::removeUnit(unit);
}

// ---- Ranges ----

bool MTimeEditController::getSelectionRange(TTime& start, TTime& end)
{
    auto* unit = fCast<MEditUnitController>(getActiveUnit());
    return unit && unit->getSelectionRange(start, end);
}

bool MTimeEditController::getTimeRange(TTime& start, TTime& end)
{
    double least = DBL_MAX;
    double most = 0.0;
    for (int32_t u = 0; u < countUnits(); ++u) {
        auto* unit = fCast<MEditUnitController>(getUnit(u));
        for (int32_t v = 0; unit && v < unit->countViews(); ++v) {
            auto* view = fCast<MTimeView>(unit->getView(v));
            TTime from(TTimeDomain::seconds(), 0.0);
            TTime to(TTimeDomain::seconds(), 0.0);
            if (!view || !view->getDataRange(from, to))
                continue;
            least = std::min(least, from.getSeconds());
            most = std::max(most, to.getSeconds());
        }
    }
    if (!(least < most))
        return false;
    (void)start.assign(TTime(TTimeDomain::seconds(), least));
    (void)end.assign(TTime(TTimeDomain::seconds(), most));
    return true;
}

void MTimeEditController::toAbsoluteTime(const TTime& relative, TTime& out) const
{
    TTime origin;
    getStartTime(origin);
    out = TTime(relative.getDomain(), origin.getValueIn(relative.getDomain()) + relative.getValue());
}

void MTimeEditController::toRelativeTime(const TTime& absolute, TTime& out) const
{
    TTime origin;
    getStartTime(origin);
    (void)out.assign(absolute);
    out.setValue(out.getValue() - origin.getValueIn(out.getDomain()));
}

// ---- Title and settings ----

namespace {

int32_t countEditUnits(const GEditController& controller)
{
    int32_t count = 0;
    for (int32_t u = 0; u < controller.countUnits(); ++u)
        if (fCast<MEditUnitController>(controller.getUnit(u)))
            ++count;
    return count;
}

} // namespace

bool MTimeEditController::getTitle(CmCString& out)
{
    if (countEditUnits(*this) == 1)
        return PTimeEditController::getTitle(out);
    CmCString active;
    if (!PTimeEditController::getTitle(active))
        return false;
    out = kMultiPartTitle;
    out.append(active);
    return true;
}

bool MTimeEditController::getSettingsKey(CmCString& name, int32_t& number)
{
    if (countEditUnits(*this) == 1)
        return PTimeEditController::getSettingsKey(name, number);
    name = "MTimeEditController";
    number = 0;
    return true;
}

// ---- Undo history ----

GActionProcessorBase* MTimeEditController::getActionProcessor() const
{
    GActionProcessorBase* own = PTimeEditController::getActionProcessor();
    if (own && own != GActionProcessorBase::applicationProcessor)
        return own;
    if (GActionProcessor* project = root_ ? root_->getActionProcessor() : nullptr)
        return project;
    return own;
}

bool MTimeEditController::buildBottomBar(const URect& eventArea, UView* frame)
{
    const bool built = PTimeEditController::buildBottomBar(eventArea, frame);
    GActionProcessor* project = root_ ? root_->getActionProcessor() : nullptr;
    if (project && PTimeEditController::getActionProcessor() == GActionProcessorBase::applicationProcessor)
        setActionProcessor(new GFilteredActionProcessor(project, new MEditorActionFilter(this)));
    return built;
}

// ---- Solo and layouts ----

UValue* MTimeEditController::getSoloValue()
{
    if (!solo_) {
        solo_ = FRef<UValue>::adopt(new UIntValue(0, 1));
        solo_->setTarget(this, kSoloTag);
    }
    return solo_.get();
}

void MTimeEditController::setEditedEventsMuted(MEditUnitController* unit, bool mute)
{
    if (!unit)
        return;
    for (MContext* context : unit->getContexts()) {
        MEvent* event = context ? context->getEvent() : nullptr;
        if (!event || static_cast<MEvent*>(context->getPart()) != event || !event->canMute() || event->isMuted() == mute)
            continue;
        auto* edit = fCast<MEditContext>(context);
        MContext* parent = edit ? edit->getParent() : nullptr;
        MTrackEvent* track = parent ? parent->getTrackEvent() : nullptr;
        if (!track || track->hasEditLock())
            continue;
        FRef<MMuteCommand> command = fAdopt<MMuteCommand>(new MMuteCommand(event, parent->getNode(), mute));
        command->performDirect();
    }
}

void MTimeEditController::setLaneSolo(MEditUnitController* unit, bool solo) { (void)unit, (void)solo; }

void MTimeEditController::restoreLayout(FDefaults* settings)
{
    PTimeEditController::restoreLayout(settings);
    int32_t solo = 0;
    if (solo_ && settings && settings->findInt("Solo Editor", &solo))
        solo_->setUserValue(solo != 0 ? 1 : 0);
}

void MTimeEditController::storeLayout(FDefaults* settings)
{
    PTimeEditController::storeLayout(settings);
    if (solo_ && settings)
        (void)settings->setInt("Solo Editor", solo_->getValue());
}

bool MTimeEditController::store(FAttributes& attributes)
{
    const bool stored = PTimeEditController::store(attributes);
    if (UWindowManager::getInstance().isApplyingLayout() && solo_ && solo_->getValue() != 0)
        (void)attributes.setInt64("Solo", 1);
    return stored;
}

bool MTimeEditController::restore(FAttributes& attributes)
{
    const bool restored = PTimeEditController::restore(attributes);
    int64_t solo = 0;
    if (UWindowManager::getInstance().isApplyingLayout() && solo_ && attributes.getInt64("Solo", &solo))
        solo_->setUserValue(solo != 0 ? 1 : 0);
    return restored;
}

// ---- Changes ----

void MTimeEditController::update(CmObject* sender, int32_t code)
{
    if (sender && sender == playFocus_.get()) {
        if (playFocus_->getValue() != 0)
            setPlayFocus(true);
        return;
    }
    if (sender && sender == solo_.get()) {
        if (root_) {
            CmArray contexts;
            for (const auto& context : contexts_)
                contexts.add(context.get());
            (void)root_->setEditorMarking(solo_->getValue() != 0, contexts);
        }
        return;
    }
    if (sender && std::any_of(contexts_.begin(), contexts_.end(), [&](const auto& own) { return own.get() == sender; })) {
        for (int32_t u = 0; u < countUnits(); ++u)
            getUnit(u)->update(sender, code);
        refreshUnits();
        return;
    }
    if (sender && sender == root_.get()) {
        rootChanged();
        return;
    }
    PTimeEditController::update(sender, code);
}

void MTimeEditController::rootChanged()
{
    FRef<MTimeEditController> keep = FRef<MTimeEditController>::retain(this);
    for (int32_t u = 0; u < countUnits(); ++u)
        if (auto* unit = fCast<MEditUnitController>(getUnit(u)))
            if (unit->updateContexts())
                return; // the window closes
    if (!root_)
        return;
    for (int32_t u = 0; u < countUnits(); ++u)
        getUnit(u)->update(root_.get(), 1);
    if (UView* info = getInfoView())
        info->update(root_.get(), 1);
    MContext* current = getContextAt(0);
    MDataNode* node = current ? current->getNode() : nullptr;
    if (node && node->hasChanges() && (node->getFlags() & MDataNode::kNameChanged))
        updateTitle();
}

void MTimeEditController::refreshUnits()
{
    UWindow* window = getWindow();
    const bool wasDeferred = window && window->isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    for (int32_t u = 0; u < countUnits(); ++u) {
        GEditUnitController* unit = getUnit(u);
        if (auto* edit = fCast<MEditUnitController>(unit))
            edit->refreshViews();
        else
            (void)unit->invalidateViews();
    }
    if (window) {
        window->setDeferDrawing(wasDeferred);
        if (!wasDeferred)
            window->invalidate();
    }
}

// ---- Messages ----

int32_t MTimeEditController::handleMessage(FMessage& message)
{
    if (int32_t answer = 0; handlePlayFocusMessage(message, answer))
        return answer;
    const bool query = message.isId(FMessageId::kActionQueryState);
    if (query || message.isId(FMessageId::kActionExecute)) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action)
            return -1;
        const int32_t answer = handleEditorCommand(*action, query, message);
        if (answer != 0)
            return answer;
        return PTimeEditController::handleMessage(message);
    }
    if (message.isName("ModelCompare")) {
        if (CmObject* model = message.getObject("Model")) {
            for (const auto& context : contexts_)
                if (context->getEvent() == model)
                    return 1;
        } else if (auto* models = fCast<CmContainer>(message.getObject("Models"))) {
            for (const auto& context : contexts_)
                if (!models->containsObject(context->getEvent()))
                    return 0;
            return 1;
        }
    }
    return PTimeEditController::handleMessage(message);
}

int32_t MTimeEditController::handleEditorCommand(GAction& action, bool query, FMessage& message)
{
    const CmCString& category = action.getCategory();
    const CmCString& name = action.getName();
    if (sameText(category, "Project")) {
        UWindow* window = getWindow();
        UWindow* owner = window ? window->getOwnerWindow() : nullptr;
        if (owner && owner != static_cast<UWindow*>(UDesktop::get()))
            return owner->handleMessage(message);
        return 0;
    }
    if (sameText(category, "Zoom") && sameText(name, "Zoom to Selection")) {
        TTime start(TTimeDomain::seconds(), 0.0);
        TTime end(TTimeDomain::seconds(), 0.0);
        if (!getSelectionRange(start, end))
            return -1;
        if (query)
            return 1;
        (void)zoomToRange(start, end, true, true);
        GEditUnitController* unit = getActiveUnit();
        auto* focus = unit ? fCast<GViewer>(unit->getFocusView()) : nullptr;
        URect rect;
        if (focus && focus->getSelection() && focus->getSelectionRect(focus->getSelection(), rect)) {
            FRef<FMessage> vertical = FRef<FMessage>::adopt(new FMessage("Zoom Vertical"));
            vertical->setObject("View", focus, false);
            vertical->setInt("Top", rect.top - 20);
            vertical->setInt("Bottom", rect.bottom + 20);
            (void)handleMessage(*vertical);
        }
        return 1;
    }
    if (!sameText(category, "Edit"))
        return 0;
    if (sameText(name, "OwnWindow")) {
        if (auto* unit = fCast<MEditUnitController>(action.getObject("Controller"))) {
            if (query)
                return 1; // asking changes nothing
            MContextList contexts = unit->getContexts();
            std::vector<FRef<MContext>> keep;
            for (MContext* context : contexts)
                keep.push_back(FRef<MContext>::retain(context));
            MWindowList opened;
            (void)MEditorConstructor::openEditors(contexts, opened);
            UWindow* window = getWindow();
            for (UWindow* each : opened) {
                if (window)
                    (void)window->addChildWindow(each);
                (void)each->show();
            }
            if (opened.size() > kMostWindowsUncascaded)
                if (UDesktop* desktop = UDesktop::get())
                    (void)desktop->cascadeWindows(&opened, nullptr);
            return 1;
        }
    }
    if (sameText(name, "Solo")) {
        if (query)
            return 1;
        if (!solo_)
            return 0;
        solo_->setUserValue(solo_->getValue() != 0 ? 0 : 1);
        return 1;
    }
    if (sameText(name, "Open/Close Editor")) {
        if (query)
            return 1;
        auto* current = fCast<MEditContext>(getContextAt(0));
        UWindow* window = getWindow();
        const bool topLevel = !window || !window->getOwnerWindow()
                              || window->getOwnerWindow() == static_cast<UWindow*>(UDesktop::get());
        if ((!current || !current->getParent()) && !isDetached() && topLevel) {
            (void)openSelection(); // the window edits the project: Return opens its selection
            return 1;
        }
        if (window)
            FMessenger::postMessage(window, new FMessage("closeWindow"));
        return 1;
    }
    return 0;
}

int32_t MTimeEditController::openSelection()
{
    // The views of the window answer "Edit" / "Open" for what they have selected.
    GEditUnitController* unit = getActiveUnit();
    UView* target = unit ? unit->getFocusView() : nullptr;
    if (!target && unit && unit->countViews() > 0)
        target = fCast<UView>(unit->getView(0));
    if (!target)
        return 0;
    FRef<GAction> open = FRef<GAction>::adopt(new GAction("Edit", "Open"));
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(FMessageId::kActionExecute));
    message->setObject("Action", open.get(), false);
    return target->handleMessage(*message);
}

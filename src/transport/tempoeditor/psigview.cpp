// The signature lane: geometry, drawing, notices, mouse editing and edit actions of the signatures,
// and the manipulator that drags one of them to another bar.
#include "transport/tempoeditor/psigview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mroot.h"
#include "engine/msignaturecommands.h"
#include "engine/msignaturetrackevent.h"
#include "engine/msignaturetracknode.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtimesignatureevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/usprite.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttempotrack.h"
#include "frame/values/urationalvalue.h"
#include "timeedit/editors/ptimescale.h"

OX_REGISTER_CLASS(PSignatureView, 0)
OX_REGISTER_CLASS(PSignatureMoveManip, 0)

namespace {

UTranslatableString kAddSignature("Add Signature");
UTranslatableString kMoveSignature("Move Signature");
UTranslatableString kModifySignature("Modify Signature");
UTranslatableString kRemoveSignature("Remove Signature");
UTranslatableString kDeleteSignatures("Delete Signatures");

constexpr int32_t kShiftKey = 1;
constexpr int32_t kAltKey = 2;
constexpr int32_t kHighlightColor = 12;
// The flag's line stands this far left of where the mouse points.
constexpr int32_t kGrabOffset = 2;
constexpr int32_t kScrollMargin = 20;

bool sigViewNamed(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

using AccessorRef = FRef<MAccessor>;

AccessorRef accessorOf(MSignatureTrackEvent* track, int32_t mode)
{
    MDataNode* node = track ? track->getNode() : nullptr;
    return AccessorRef::adopt(node ? node->createAccessor(mode) : nullptr);
}

int32_t heldModifiers()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

// Black flags on a light ground; on a dark skin's ground they are white, so that they stay legible.
int32_t inkFor(const UBrush& ground)
{
    const UColor& c = ground.getColor();
    int32_t r = c.getRed8(), g = c.getGreen8(), b = c.getBlue8();
    if (c.getIndex() >= 0) {
        const uint32_t entry = UColor::getStandardEntry(c.getIndex());
        r = int32_t(entry & 0xff), g = int32_t((entry >> 8) & 0xff), b = int32_t((entry >> 16) & 0xff);
    }
    return r + g + b < 3 * 128 ? 1 : 0;
}

// The flag at x in a lane of height h: a line down to the middle, a foot to the right and the text.
void drawFlag(UDrawDevice& port, const MTimeSignatureEvent* event, int32_t x, int32_t h, bool selected, UScheme* scheme,
              int32_t ink)
{
    const int32_t mid = h / 2;
    port.setPen(ink);
    port.moveTo(UPoint(x, 0));
    port.lineTo(UPoint(x, mid));
    port.lineTo(UPoint(x + 5, mid));
    UFont font;
    if (scheme)
        font = scheme->getFont(2);
    font.setColor(UColor(ink));
    port.setFont(font);
    char text[32];
    snprintf(text, sizeof text, "%d/%d", event->getNumerator(), event->getDenominator());
    port.drawText(text, UPoint(x + 7, mid + 5));
    if (selected) {
        port.setPen(kHighlightColor);
        port.frameRect(URect(x - PSignatureView::kLeftReach, 1, x + PSignatureView::kRightReach, h - 1));
    }
}

} // namespace

PSignatureView::PSignatureView(MRoot* root) : PTimeView(URect(), nullptr), root_(root)
{
    setViewerFlag(kTakesTools, true);
    if (root) {
        signatureTrack_ = FRef<MSignatureTrackEvent>::retain(root->getSignatureTrack());
        domain_.setMusical(root->getTempoInterface(), root->getSignatureInterface());
    }
    if (signatureTrack_) {
        signatureTrack_->addDependent(this);
        signatureTrack_->getNode()->addDependent(this);
    }
    if (MTempoTrackEvent* tempo = root ? root->getTempoTrack() : nullptr)
        tempo->addDependent(this);
}

PSignatureView::PSignatureView(const PSignatureView& other)
    : PTimeView(other), domain_(other.domain_), selectedBar_(other.selectedBar_),
      signatureTrack_(other.signatureTrack_), showSelection_(other.showSelection_),
      pendingSelection_(other.pendingSelection_), root_(other.root_)
{
    if (signatureTrack_) {
        signatureTrack_->addDependent(this);
        signatureTrack_->getNode()->addDependent(this);
    }
    if (MTempoTrackEvent* tempo = root_ ? root_->getTempoTrack() : nullptr)
        tempo->addDependent(this);
}

PSignatureView::~PSignatureView()
{
    if (selectedBar_ && selectedBar_->getTarget() == this)
        selectedBar_->setTarget(nullptr, 0);
    if (MTempoTrackEvent* tempo = root_ ? root_->getTempoTrack() : nullptr)
        tempo->removeDependent(this);
    if (signatureTrack_) {
        signatureTrack_->getNode()->removeDependent(this);
        signatureTrack_->removeDependent(this);
        signatureTrack_.reset();
    }
}

// ---- Geometry ----

int32_t PSignatureView::positionToX(double ticks) const
{
    int32_t x = 0;
    timeToX(TTime(domain_, ticks), x);
    return x;
}

int32_t PSignatureView::getSignatureRect(const MTimeSignatureEvent* event, URect& out) const
{
    const int32_t x = positionToX(event->getStart());
    out = URect(x - kLeftReach, 1, x + kRightReach, getHeight() - 1);
    return x;
}

int32_t PSignatureView::barAt(int32_t x) const
{
    TTime time(domain_, 0.0);
    xToTime(x + kGrabOffset, time);
    const double ticks = std::clamp(time.getValue(), 0.0, 2147483647.0);
    return signatureTrack_ ? signatureTrack_->snapToBar(int32_t(ticks), 0, 0) : int32_t(ticks);
}

CmObject* PSignatureView::findObjectAt(const UPoint& where)
{
    TTime time(domain_, 0.0);
    xToTime(where.x, time);
    AccessorRef accessor = accessorOf(signatureTrack_.get(), MAccessor::kRead);
    if (!accessor)
        return nullptr;
    while (MEvent* event = accessor->getNext()) {
        auto* signature = fCast<MTimeSignatureEvent>(event);
        if (!signature)
            continue;
        URect rect;
        getSignatureRect(signature, rect);
        if (where.x >= rect.left && where.x < rect.right && where.y >= rect.top && where.y < rect.bottom)
            return signature;
        if (signature->getStart() > time.getValue())
            return nullptr;
    }
    return nullptr;
}

bool PSignatureView::findObjectsInRect(const URect& rect, CmContainer& into)
{
    TTime from(domain_, 0.0);
    TTime to(domain_, 0.0);
    xToTime(rect.left, from);
    xToTime(rect.right, to);
    AccessorRef accessor = accessorOf(signatureTrack_.get(), MAccessor::kRead);
    if (!accessor)
        return true;
    while (MEvent* event = accessor->getNext()) {
        if (event->getStart() > to.getValue())
            break;
        if (event->getStart() >= from.getValue())
            into.add(event);
    }
    return true;
}

bool PSignatureView::getObjectRect(CmObject* object, URect& out)
{
    auto* signature = fCast<MTimeSignatureEvent>(object);
    if (!signature)
        return false;
    getSignatureRect(signature, out);
    return true;
}

bool PSignatureView::getSelectionRect(GSelection* selection, URect& out)
{
    if (PTimeView::getSelectionRect(selection, out))
        return true;
    auto* list = fCast<GSelectionList>(selection);
    if (!list)
        return false;
    bool any = false;
    for (int32_t i = 0; i < list->getCount(); ++i) {
        URect rect;
        if (!getObjectRect(list->at(i), rect))
            continue;
        if (!any)
            out = rect;
        else
            out = URect(std::min(out.left, rect.left), std::min(out.top, rect.top), std::max(out.right, rect.right),
                        std::max(out.bottom, rect.bottom));
        any = true;
    }
    return any;
}

// ---- Drawing ----

void PSignatureView::drawSignature(const MTimeSignatureEvent* event, UDrawDevice& port, int32_t x, bool selected)
{
    drawFlag(port, event, x, getHeight(), selected, getScheme(), inkFor(getBackgroundBrush()));
}

bool PSignatureView::draw(const URect& update)
{
    {
        UDrawPort port(this);
        port.setBrush(getBackgroundBrush());
        port.fillRect(update);
        const URect area(update.left, 0, update.right, getHeight());
        GSelection* selection = getSelection();
        const bool marks = selection && showSelection_;
        AccessorRef accessor = accessorOf(signatureTrack_.get(), MAccessor::kRead);
        while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
            auto* signature = fCast<MTimeSignatureEvent>(event);
            if (!signature)
                continue;
            const int32_t x = positionToX(signature->getStart());
            if (x > area.right)
                break;
            if (x < area.left - 100)
                continue;
            drawSignature(signature, port, x, marks && selection->contains(signature));
        }
        if (marks)
            updateSelectedBar(selection->getCount() == 1 ? fCast<MTimeSignatureEvent>(selection->at(0)) : nullptr);
    }
    drawCursor(update, getCursorX());
    return true;
}

void PSignatureView::updateSelectedBar(const MTimeSignatureEvent* event)
{
    if (!selectedBar_)
        return;
    if (!event) {
        selectedBar_->setEnabled(false);
        return;
    }
    selectedBar_->setEnabled(true);
    selectedBar_->setRational(event->getNumerator(), event->getDenominator());
}

bool PSignatureView::hideSelection(GSelection*)
{
    showSelection_ = false;
    redraw();
    return true;
}

bool PSignatureView::showSelection(GSelection*)
{
    showSelection_ = true;
    redraw();
    return true;
}

void PSignatureView::setUnitController(GEditUnitController* unit)
{
    PTimeView::setUnitController(unit);
    if (unit)
        setSelectedBarValue(unit->getValue("selectedBar"));
}

void PSignatureView::setSelectedBarValue(UValue* value)
{
    auto* fraction = fCast<URationalValue>(value);
    if (!fraction)
        return;
    selectedBar_ = FRef<URationalValue>::retain(fraction);
    selectedBar_->setTarget(this, kSelectedBarTag);
    selectedBar_->setEnabled(false);
}

// ---- Notices ----

void PSignatureView::update(CmObject* sender, int32_t code)
{
    // The signature track's changes come from the track or from its node.
    const bool signaturesChanged =
        sender && signatureTrack_ && (sender == signatureTrack_.get() || sender == signatureTrack_->getNode());
    if (sender && (signaturesChanged || sender->isKindOf<TTempoTrack>() || fCast<MTempoTrackEvent>(sender))) {
        if (signaturesChanged) {
            if (GSelection* selection = getSelection()) {
                selection->removeAll();
                if (pendingSelection_) {
                    selection->add(pendingSelection_);
                    pendingSelection_ = nullptr;
                    showSelection_ = true;
                }
            }
        }
        // Bars move with the tempo on a seconds axis.
        PTimeScale* scale = getTimeScale();
        if (!scale || !scale->getDisplayDomain().isMusical() || signaturesChanged)
            invalidate();
        return;
    }
    if (sender && selectedBar_ && sender == selectedBar_.get()) {
        GSelection* selection = getSelection();
        auto* signature = selection && selection->getCount() == 1 ? fCast<MTimeSignatureEvent>(selection->at(0)) : nullptr;
        if (!signature || !signatureTrack_)
            return;
        FRef<MTimeSignatureCommand> command = FRef<MTimeSignatureCommand>::adopt(new MTimeSignatureCommand(
            signature, signatureTrack_->getSignatureNode(), selectedBar_->getNumerator(), selectedBar_->getDenominator()));
        command->execute(kModifySignature.getText(), root_);
        pendingSelection_ = signature;
        return;
    }
    PTimeView::update(sender, code);
}

// ---- Mouse editing ----

GManipulator* PSignatureView::forwardToViewerAt(GTool* tool, const UPoint& where)
{
    if (!tool)
        return nullptr;
    if (fCast<GDrawTool>(tool)) {
        addSignatureAt(where);
        return new GNullManipulator(true);
    }
    if (!fCast<GSelectTool>(tool))
        return nullptr;
    if (heldModifiers() & kShiftKey)
        return nullptr;
    UController* controller = UController::get();
    if (auto* signature = fCast<MTimeSignatureEvent>(findObjectAt(where))) {
        GSelection* selection = getSelection();
        if (selection && !selection->contains(signature)) {
            selection->removeAll();
            selection->add(signature);
            showSelection(selection);
        }
        // The first signature does not move.
        if (signature->getStart() == 0.0)
            return new GNullManipulator(false);
        if (controller && controller->detectDrag())
            return new PSignatureMoveManip(this, where, signature);
        return nullptr;
    }
    if ((heldModifiers() & kAltKey) || (controller && controller->detectDoubleClick())) {
        addSignatureAt(where);
        return new GNullManipulator(true);
    }
    return nullptr;
}

void PSignatureView::addSignatureAt(const UPoint& where)
{
    if (!signatureTrack_)
        return;
    auto* event = new MTimeSignatureEvent(barAt(where.x), 4, 4);
    FRef<MInsertCommand> command =
        FRef<MInsertCommand>::adopt(new MInsertCommand(event, signatureTrack_->getSignatureNode()));
    command->execute(kAddSignature.getText(), root_);
    // A command that failed is not kept, and its event is not in the track to be selected.
    if ((command->getFlags() & MCommand::kUndoable) && !(command->getFlags() & MCommand::kFailed))
        pendingSelection_ = event;
}

bool PSignatureView::snapPoint(UPoint& where, CmObject*)
{
    where.y = 0;
    where.x = positionToX(barAt(where.x - kGrabOffset));
    return true;
}

// ---- Edit actions ----

int32_t PSignatureView::handleMessage(FMessage& message)
{
    auto* action = message.getId() == kActionExecute ? fCast<GAction>(message.getObject("Action")) : nullptr;
    if (action && sigViewNamed(action->getCategory(), "Edit")) {
        if (sigViewNamed(action->getName(), "Select All"))
            return selectAll(true), 2;
        if (sigViewNamed(action->getName(), "Select None"))
            return selectAll(false), 2;
        if (sigViewNamed(action->getName(), "Delete"))
            return deleteSignatures(*action) ? 1 : 0;
    }
    return PTimeView::handleMessage(message);
}

bool PSignatureView::selectAll(bool all)
{
    GSelection* selection = getSelection();
    if (!selection)
        return false;
    selection->setActive(false);
    if (!all)
        hideSelection(selection);
    if (all) {
        AccessorRef accessor = accessorOf(signatureTrack_.get(), MAccessor::kRead);
        while (MEvent* event = accessor ? accessor->getNext() : nullptr)
            selection->add(event);
    } else {
        selection->removeAll();
    }
    selection->setActive(true);
    if (all)
        showSelection(selection);
    return true;
}

bool PSignatureView::deleteSignatures(GAction& action)
{
    MDataNode* node = signatureTrack_ ? signatureTrack_->getNode() : nullptr;
    if (!node)
        return false;
    MEvent* first = node->getEventAt(0);
    if (CmObject* object = action.getObject("Object")) {
        auto* signature = fCast<MTimeSignatureEvent>(object);
        if (!signature || signature == first)
            return false;
        auto* command = new MRemoveCommand(signature, node);
        command->attachToAction(&action, kRemoveSignature.getText(), root_);
        command->release(); // the action holds it
        return true;
    }
    GSelection* selection = getSelection();
    if (!selection || selection->isEmpty())
        return false;
    std::vector<MTimeSignatureEvent*> doomed;
    for (int32_t i = 0; i < selection->getCount(); ++i)
        if (auto* signature = fCast<MTimeSignatureEvent>(selection->at(i)); signature && signature != first)
            doomed.push_back(signature);
    if (doomed.empty())
        return false;
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    selection->removeAll(); // the removed signatures leave the selection before they leave the track
    for (MTimeSignatureEvent* signature : doomed) {
        auto* command = new MRemoveCommand(signature, node);
        command->performDirect();
        macro->addCommand(command);
    }
    if (!macro->isEmpty())
        macro->addPerformedToAction(&action, kDeleteSignatures.getText(), root_, true);
    return true;
}

// ---- Dragging a signature ----

PSignatureMoveManip::PSignatureMoveManip(PSignatureView* lane, const UPoint& start, MTimeSignatureEvent* event)
    : GManipulator(lane, start, nullptr), event_(event)
{
}

void PSignatureMoveManip::drawSprite(UDrawPort& port, USprite& sprite)
{
    auto* event = fCast<MTimeSignatureEvent>(sprite.getOwner());
    const URect& rect = sprite.getRect();
    port.setBrush(7);
    port.fillRect(rect);
    if (event)
        drawFlag(port, event, rect.left + PSignatureView::kLeftReach, rect.getHeight() + 2, true, UScheme::getDefaultScheme(),
                 inkFor(UBrush(7)));
}

bool PSignatureMoveManip::track()
{
    auto* lane = fCast<PSignatureView>(viewer_);
    MSignatureTrackEvent* track = lane ? lane->getSignatureTrack() : nullptr;
    MDataNode* node = track ? track->getNode() : nullptr;
    if (!lane || !node || !event_ || event_->getParentNode() != node)
        return false;
    const double oldPosition = event_->getStart();
    {
        // Out of the track while it moves; the later signatures keep their bars.
        AccessorRef writer = accessorOf(track, MAccessor::kWrite);
        if (!writer || !writer->remove(event_))
            return false;
    }
    if (GSelection* selection = lane->getSelection())
        selection->removeAll();
    lane->setShowSelection(true);
    FDependencies::flushDeferred();

    URect rect;
    const int32_t x = lane->getSignatureRect(event_, rect);
    URect visible;
    lane->getVisibleRect(visible);
    URect inner(visible.left + kScrollMargin, visible.top, visible.right - kScrollMargin, visible.bottom);
    URect bounds;
    lane->getBounds(bounds);
    start_ = UPoint(x, 0);
    FRef<USprite> sprite = FRef<USprite>::adopt(
        new USprite(rect, 0, &PSignatureMoveManip::drawSprite, UPoint(x - rect.left, 0), event_));
    {
        UDrawPort port(lane);
        sprite->show(port, visible);
    }
    UPoint constrained = start_;
    while (keepTracking()) {
        UPoint mouse = mouseNow();
        mouse.x = std::clamp(mouse.x, bounds.left, std::max(bounds.left, bounds.right));
        mouse.y = std::clamp(mouse.y, bounds.top, std::max(bounds.top, bounds.bottom));
        UPoint point = mouse;
        lane->snapPoint(point, this);
        if (mouse.x < inner.left || mouse.x >= inner.right) {
            {
                UDrawPort port(lane);
                sprite->hide(port);
            }
            if (lane->makeRectVisible(URect(mouse.x - kScrollMargin, bounds.top, mouse.x + kScrollMargin, bounds.bottom))) {
                lane->getVisibleRect(visible);
                inner = URect(visible.left + kScrollMargin, visible.top, visible.right - kScrollMargin, visible.bottom);
            }
            UDrawPort port(lane);
            sprite->show(port, visible);
        }
        if (point.x != constrained.x || point.y != constrained.y) {
            UDrawPort port(lane);
            sprite->moveTo(port, point);
            constrained = point;
        }
    }
    {
        UDrawPort port(lane);
        sprite->hide(port);
    }
    sprite = nullptr;

    event_->setStart(lane->barAt(constrained.x));
    lane->setPendingSelection(event_);
    {
        AccessorRef writer = accessorOf(track, MAccessor::kWrite);
        if (writer)
            writer->insert(event_);
    }
    if (event_->getStart() != oldPosition) {
        FRef<MSimpleMoveCommand> command =
            FRef<MSimpleMoveCommand>::adopt(new MSimpleMoveCommand(event_, node, oldPosition));
        command->addPerformed(kMoveSignature.getText(), lane->getRoot(), true);
    }
    return true;
}

// The marker controller: its cached values, their controls, filling them from the marker and
// turning edits into rename, move, size and renumbering commands.
#include "marker/ui/mmarkereventcontroller.h"

#include <algorithm>
#include <cstring>

#include "engine/commands/mmovecommand.h"
#include "engine/commands/mrenamecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkeridcommand.h"
#include "marker/pmarkerdevice.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "transport/ttimevalue.h"
#include "transport/ui/ttimecontrol.h"

OX_REGISTER_CLASS(MMarkerEventController, 0)

namespace {

UTranslatableString gName("Name");
UTranslatableString gId("ID");
UTranslatableString gStart("Start Position");
UTranslatableString gEnd("End");
UTranslatableString gLength("Length");
UTranslatableString gRenameMarker("Rename Marker");
UTranslatableString gSetId("Set ID");
UTranslatableString gMoveEvents("Move Events");
UTranslatableString gSizeEvents("Size Events");

constexpr int32_t kHighestId = 10000;

bool registerMarkerController() { return MMarkerEventController::registerComponent(); }
FInitializer gStartup(&registerMarkerController, "MMarkerEventController");

void perform(MCommand* command, UTranslatableString& title, MRoot* root)
{
    command->execute(title.getText(), root);
    command->release();
}

} // namespace

MMarkerEventController::MMarkerEventController(MMarkerEvent* marker) : MEventController(marker, 0) {}

MMarkerEventController::MMarkerEventController(const MMarkerEventController& other) : MEventController(other) {}

MMarkerEventController::~MMarkerEventController()
{
    if (auto* length = fCast<MRelativeTimeValue>(values_[kLengthSlot].get()))
        length->detach();
}

bool MMarkerEventController::registerComponent()
{
    return FComponentRegistry::get()->addComponent("EventController", "MMarkerEvent", 1, [](void* object) -> CmObject* {
        auto* marker = fCast<MMarkerEvent>(static_cast<CmObject*>(object));
        return marker ? new MMarkerEventController(marker) : nullptr;
    });
}

MMarkerEvent* MMarkerEventController::getMarker() const { return fCast<MMarkerEvent>(getOwnerEvent()); }

int32_t MMarkerEventController::countParameters() const
{
    MMarkerEvent* marker = getMarker();
    return marker && !marker->isPointEvent() ? 5 : 3;
}

const char* MMarkerEventController::getParameterTitle(int32_t index) const
{
    static UTranslatableString* const titles[] = {&gName, &gId, &gStart, &gEnd, &gLength};
    return index >= 0 && index < countParameters() ? titles[index]->getText() : nullptr;
}

UView* MMarkerEventController::createParameterView(int32_t index)
{
    MMarkerEvent* marker = getMarker();
    if (!marker || index < 0 || index >= countParameters())
        return nullptr;
    static const char* const names[] = {"name", "id", "start", "end", "length"};
    CmObject* object = getValueObject(names[index]);
    auto* value = fCast<UValue>(object);
    const URect frame(0, 0, 20, 20);
    switch (index) {
    case 0:
    case 1:
        if (marker->canEditOthers())
            return new UTextEdit(frame, 2, value, nullptr, 0);
        return new UTextDisplay(frame, 2, value, nullptr, -1);
    case 2:
    case 3: return new TTimeControl(frame, fCast<TTimeValue>(object), nullptr);
    default: return new UValueBox(frame, 0x5002, value, nullptr, 0);
    }
}

UValue* MMarkerEventController::getValue(const char* name) { return fCast<UValue>(getValueObject(name)); }

CmObject* MMarkerEventController::getValueObject(const char* name)
{
    MMarkerEvent* marker = getMarker();
    if (!name || !marker)
        return nullptr;
    static const char* const names[kSlotCount] = {"start", "end", "length", "id", "name"};
    static constexpr int32_t tags[kSlotCount] = {kStart, kEnd, kLength, kId, kName};
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (std::strcmp(name, names[slot]) != 0)
            continue;
        if ((slot == kEndSlot || slot == kLengthSlot) && marker->isPointEvent())
            return nullptr;
        if (!values_[slot]) {
            if (slot == kStartSlot || slot == kEndSlot) {
                auto* time = new TTimeValue(TTimeDomain::seconds());
                values_[slot] = FRef<FShared>::adopt(time);
                time->setTarget(this, tags[slot]);
                fill(slot);
                return time;
            }
            UValue* value = nullptr;
            switch (slot) {
            case kLengthSlot:
                value = new MRelativeTimeValue(marker, getContext(), MRelativeTimeValue::kFromStart, false);
                break;
            case kIdSlot: value = new UIntValue(1, kHighestId); break;
            default: value = new UStringValue; break;
            }
            values_[slot] = FRef<FShared>::adopt(value);
            value->setTarget(this, tags[slot]);
            fill(slot);
        }
        return values_[slot].get();
    }
    return nullptr;
}

void MMarkerEventController::fill(int32_t slot)
{
    CmObject* object = values_[slot].get();
    MMarkerEvent* marker = getMarker();
    MContext* context = getContext();
    if (!object || !marker)
        return;
    if (auto* time = fCast<TTimeValue>(object)) {
        if (context)
            time->setSeconds(slot == kStartSlot ? context->getStartSeconds(marker) : context->getEndSeconds(marker));
        return;
    }
    switch (slot) {
    case kNameSlot: static_cast<UStringValue*>(object)->setString(marker->getName()); break;
    case kIdSlot: static_cast<UValue*>(object)->setValue(marker->getId()); break;
    default: static_cast<MRelativeTimeValue*>(object)->setRawValue(marker->getLength()); break;
    }
}

void MMarkerEventController::update(CmObject* sender, int32_t code)
{
    MContext* context = getContext();
    MDataNode* node = context ? context->getNode() : nullptr;
    if (sender && node &&
        (sender == node || (sender == static_cast<CmObject*>(context->getRoot()) && node->isModified()))) {
        for (int32_t slot : {kStartSlot, kNameSlot, kIdSlot, kEndSlot, kLengthSlot})
            fill(slot);
        MEventController::update(sender, code);
        return;
    }
    if (sender && context && getMarker()) {
        if (sender == values_[kNameSlot].get())
            return editName();
        if (sender == values_[kStartSlot].get())
            return editStart();
        if (sender == values_[kEndSlot].get())
            return editEnd();
        if (sender == values_[kLengthSlot].get())
            return editLength();
        if (sender == values_[kIdSlot].get())
            return editId();
    }
    MEventController::update(sender, code);
}

void MMarkerEventController::editName()
{
    MMarkerEvent* marker = getMarker();
    const char* text = static_cast<UStringValue*>(values_[kNameSlot].get())->getString().getText();
    const char* current = marker->getName();
    if (std::strcmp(text ? text : "", current ? current : "") == 0)
        return;
    perform(new MRenameCommand(marker, text ? text : "", getContext()->getNode()), gRenameMarker,
            getContext()->getRoot());
}

void MMarkerEventController::editStart()
{
    MContext* context = getContext();
    MMarkerEvent* marker = getMarker();
    const double start = context->fromSeconds(static_cast<TTimeValue*>(values_[kStartSlot].get())->getSeconds());
    if (start == marker->getStart())
        return;
    perform(new MMoveInsideCommand(marker, context->getNode(), start, marker->getPriority(),
                                   MMoveInsideCommand::kKeepVertical),
            gMoveEvents, context->getRoot());
}

void MMarkerEventController::editEnd()
{
    MContext* context = getContext();
    MMarkerEvent* marker = getMarker();
    double earliestStart = 0, latestStart = 0, earliestEnd = 0, latestEnd = 0;
    marker->getHitRange(context, true, earliestStart, latestStart, earliestEnd, latestEnd);
    double end = static_cast<TTimeValue*>(values_[kEndSlot].get())->getSeconds();
    end = std::min(std::max(end, earliestEnd), latestEnd);
    if (end == context->getEndSeconds(marker)) {
        fill(kEndSlot);
        return;
    }
    perform(new MSizeEndCommand(marker, context, context->fromSeconds(end), nullptr), gSizeEvents,
            context->getRoot());
}

void MMarkerEventController::editLength()
{
    MContext* context = getContext();
    MMarkerEvent* marker = getMarker();
    double earliestStart = 0, latestStart = 0, earliestEnd = 0, latestEnd = 0;
    marker->getHitRange(context, true, earliestStart, latestStart, earliestEnd, latestEnd);
    const double start = context->getStartSeconds(marker);
    double length = static_cast<MRelativeTimeValue*>(values_[kLengthSlot].get())->getRawValue();
    length = std::min(std::max(length, context->lengthFromSeconds(marker, earliestEnd - start)),
                      context->lengthFromSeconds(marker, latestEnd - start));
    if (length == marker->getLength()) {
        fill(kLengthSlot);
        return;
    }
    perform(new MLengthCommand(marker, context->getNode(), length), gSizeEvents, context->getRoot());
}

void MMarkerEventController::editId()
{
    MContext* context = getContext();
    MMarkerEvent* marker = getMarker();
    MRoot* root = context->getRoot();
    auto* command = new MMarkerIdCommand(marker, PMarkerDevice::of(root),
                                         static_cast<UValue*>(values_[kIdSlot].get())->getValue());
    command->execute(gSetId.getText(), root);
    if (!(command->getFlags() & MCommand::kUndoable))
        fill(kIdSlot); // refused: the field shows the number the marker kept
    command->release();
}

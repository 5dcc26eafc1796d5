// The part controller: its seven values, the controls that show them, filling them from the part
// and turning the user's edits into commands.
#include "marker/ui/mpartcontroller.h"

#include <algorithm>
#include <cstring>

#include "engine/commands/mmovecommand.h"
#include "engine/commands/mmutecommand.h"
#include "engine/commands/mrenamecommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mpartevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "frame/gui/skinned/uoptiontoggle.h"
#include "frame/values/ustringvalue.h"
#include "timeedit/editors/mlockvalue.h"
#include "timeedit/editors/mrelativetimevalue.h"
#include "transport/ttimevalue.h"
#include "transport/ui/ttimecontrol.h"

OX_REGISTER_CLASS(MPartController, 0)

namespace {

UTranslatableString gTitles[MPartController::kParameterCount] = {
    UTranslatableString("Name"),   UTranslatableString("Start Position"), UTranslatableString("End"),
    UTranslatableString("Length"), UTranslatableString("Offset"),         UTranslatableString("Mute"),
    UTranslatableString("Lock")};
UTranslatableString gMuted("Muted");
UTranslatableString gRenamePart("Rename Part");
UTranslatableString gPartControllerMoveEvents("Move Events");
UTranslatableString gPartControllerSizeEvents("Size Events");
UTranslatableString gSetOffset("Set Offset");
UTranslatableString gLockEvent("Lock Event");
UTranslatableString gUnlockEvent("Unlock Event");

constexpr const char* kNames[MPartController::kParameterCount] = {"name",   "start", "end",   "length",
                                                                   "offset", "muted", "locked"};
// The event flag that disables each value (the lock menu only follows the track's lock).
constexpr uint16_t kDisablingFlag[MPartController::kParameterCount] = {
    MEvent::kOthersLocked, MEvent::kPositionLocked, MEvent::kSizeLocked, MEvent::kSizeLocked,
    MEvent::kPositionLocked, MEvent::kOthersLocked, 0};
// A part never ends sooner than this after its start; the tolerance absorbs the rounding of the
// shortest length computed from the part's start.
constexpr double kShortest = 0.0001;
constexpr double kRounding = 1e-9;

bool registerPartController() { return MPartController::registerComponent(); }
FInitializer gPartControllerStartup(&registerPartController, "MPartController");

} // namespace

MPartController::MPartController(MPartEvent* part) : MEventController(part, 0) {}

MPartController::MPartController(const MPartController& other) : MEventController(other) {}

MPartController::~MPartController() = default; // the values go with their references

bool MPartController::registerComponent()
{
    return FComponentRegistry::get()->addComponent("EventController", "MPartEvent", 1, [](void* object) -> CmObject* {
        auto* part = fCast<MPartEvent>(static_cast<CmObject*>(object));
        return part ? new MPartController(part) : nullptr;
    });
}

const char* MPartController::getParameterTitle(int32_t index) const
{
    return index >= 0 && index < kParameterCount ? gTitles[index].getText() : nullptr;
}

UView* MPartController::createParameterView(int32_t index)
{
    if (index < 0 || index >= kParameterCount)
        return nullptr;
    CmObject* object = getValueObject(kNames[index]);
    auto* value = fCast<UValue>(object);
    const URect frame(0, 0, 20, 20);
    switch (index) {
    case 0: return new UTextEdit(frame, 18, value, nullptr, 0);
    case 1:
    case 2: return new TTimeControl(frame, fCast<TTimeValue>(object), nullptr);
    case 3:
    case 4: return new UValueBox(frame, 0x5012, value, nullptr, 0);
    case 5: return new UOptionToggle(frame, 18, value, nullptr, 0);
    default: return new UOptionMenu(frame, 0x42, value, "", 0);
    }
}

UValue* MPartController::getValue(const char* name) { return fCast<UValue>(getValueObject(name)); }

CmObject* MPartController::getValueObject(const char* name)
{
    if (!name)
        return nullptr;
    for (int32_t row = 0; row < kParameterCount; ++row) {
        if (std::strcmp(name, kNames[row]) != 0)
            continue;
        if (!values_[row]) {
            values_[row] = FRef<FShared>::adopt(makeValue(row));
            if (auto* time = fCast<TTimeValue>(values_[row].get()))
                time->setTarget(this, kName + row);
            else
                static_cast<UValue*>(values_[row].get())->setTarget(this, kName + row);
            refresh(kName + row);
        }
        return values_[row].get();
    }
    return nullptr;
}

FShared* MPartController::makeValue(int32_t row)
{
    switch (row) {
    case 0: return new UStringValue;
    case 1:
    case 2: return new TTimeValue(TTimeDomain::seconds());
    case 3: return new MRelativeTimeValue(getPart(), getContext(), MRelativeTimeValue::kFromStart, false);
    case 4: return new MRelativeTimeValue(getPart(), getContext(), MRelativeTimeValue::kBackFromStart, false);
    case 5: {
        const char* texts[] = {"-", gMuted.getText(), nullptr};
        return new UStringListValue(texts);
    }
    default: return new MLockValue(true);
    }
}

void MPartController::refresh(int32_t code)
{
    MContext* context = getContext();
    if (!getPart() || !context)
        return;
    MTrackEvent* track = context->getTrackEvent();
    const bool trackLocked = track && track->hasEditLock();
    if (code == kRefreshAll) {
        for (int32_t row = 0; row < kParameterCount; ++row)
            fill(row, trackLocked);
    } else if (code >= kName && code <= kLocked) {
        fill(code - kName, trackLocked);
    }
}

void MPartController::fill(int32_t row, bool trackLocked)
{
    CmObject* object = values_[row].get();
    if (!object)
        return;
    MEvent* part = getPart();
    MContext* context = getContext();
    if (auto* time = fCast<TTimeValue>(object)) {
        // Time values have no enabled state of their own: their controls take the part's locks.
        time->setSeconds(row == 1 ? context->getStartSeconds(part) : context->getEndSeconds(part));
        return;
    }
    auto* value = static_cast<UValue*>(object);
    switch (row) {
    case 0: static_cast<UStringValue*>(value)->setString(part->getName()); break;
    case 3: static_cast<MRelativeTimeValue*>(value)->setRawValue(part->getLength()); break;
    case 4: static_cast<MRelativeTimeValue*>(value)->setRawValue(part->getOffset()); break;
    case 5: value->setValue(part->isMuted() ? 1 : 0); break;
    default: static_cast<MLockValue*>(value)->setFromEvent(part); break;
    }
    const uint16_t flag = kDisablingFlag[row];
    value->setEnabled(!trackLocked && !(flag && (part->getFlags() & flag)));
}

void MPartController::update(CmObject* sender, int32_t code)
{
    MContext* context = getContext();
    if (!sender || !context || !getPart()) {
        MEventController::update(sender, code);
        return;
    }
    MDataNode* node = context->getNode();
    if (node && (sender == node || (sender == static_cast<CmObject*>(context->getRoot()) && node->isModified()))) {
        refresh(kRefreshAll);
        return;
    }
    int32_t row = 0;
    while (row < kParameterCount && (!values_[row] || sender != values_[row].get()))
        ++row;
    switch (row) {
    case 0: editName(); break;
    case 1: editStart(); break;
    case 2: editEnd(); break;
    case 3: editLength(); break;
    case 4: editOffset(); break;
    case 5: {
        // Muting is a switch, not an edit: it stays out of the undo history.
        const bool muted = static_cast<UValue*>(values_[row].get())->getValue() != 0;
        FRef<MMuteCommand> mute = fAdopt(new MMuteCommand(getPart(), node, muted));
        mute->performDirect();
        break;
    }
    case 6: editLocks(); break;
    default: MEventController::update(sender, code); break;
    }
}

namespace {
// Performs the command as one undoable action of the root and lets it go.
void partControllerPerform(MCommand* command, UTranslatableString& title, MRoot* root)
{
    command->execute(title.getText(), root);
    command->release();
}
} // namespace

void MPartController::editName()
{
    const char* text = static_cast<UStringValue*>(values_[0].get())->getString().getText();
    const char* current = getPart()->getName();
    if (std::strcmp(text ? text : "", current ? current : "") == 0)
        return;
    partControllerPerform(new MRenameCommand(getPart(), text ? text : "", getContext()->getNode()), gRenamePart,
            getContext()->getRoot());
}

void MPartController::editStart()
{
    MContext* context = getContext();
    MEvent* part = getPart();
    const double seconds = std::max(0.0, static_cast<TTimeValue*>(values_[1].get())->getTime().getSeconds());
    if (seconds == context->getStartSeconds(part)) {
        refresh(kStart);
        return;
    }
    partControllerPerform(new MMoveInsideCommand(part, context->getNode(), context->startFromSeconds(part, seconds),
                                   part->getPriority(), MMoveInsideCommand::kKeepVertical),
            gPartControllerMoveEvents, context->getRoot());
}

void MPartController::editEnd()
{
    MContext* context = getContext();
    MEvent* part = getPart();
    double earliestStart = 0, latestStart = 0, earliestEnd = 0, latestEnd = 0;
    part->getHitRange(context, true, earliestStart, latestStart, earliestEnd, latestEnd);
    double end = static_cast<TTimeValue*>(values_[2].get())->getTime().getSeconds();
    end = std::min(std::max(end, earliestEnd), latestEnd);
    if (end == context->getEndSeconds(part) || context->getStartSeconds(part) >= end) {
        refresh(kEnd);
        return;
    }
    const double local = TTime(TTimeDomain::seconds(), end).getValueIn(context->getDomain());
    partControllerPerform(new MSizeEndCommand(part, context, local, nullptr), gPartControllerSizeEvents, context->getRoot());
}

void MPartController::editLength()
{
    MContext* context = getContext();
    MEvent* part = getPart();
    double earliestStart = 0, latestStart = 0, earliestEnd = 0, latestEnd = 0;
    part->getHitRange(context, true, earliestStart, latestStart, earliestEnd, latestEnd);
    const double start = context->getStartSeconds(part);
    const double shortest = context->lengthFromSeconds(part, earliestEnd - start);
    const double longest = context->lengthFromSeconds(part, latestEnd - start);
    double length = static_cast<MRelativeTimeValue*>(values_[3].get())->getRawValue();
    length = std::min(std::max(length, shortest), longest);
    if (length == part->getLength() || length <= kShortest + kRounding) {
        refresh(kLength);
        return;
    }
    partControllerPerform(new MLengthCommand(part, context->getNode(), length), gPartControllerSizeEvents, context->getRoot());
}

void MPartController::editOffset()
{
    MContext* context = getContext();
    MEvent* part = getPart();
    const double offset = static_cast<MRelativeTimeValue*>(values_[4].get())->getRawValue();
    if (offset == part->getOffset())
        return;
    partControllerPerform(new MOffsetCommand(part, context->getNode(), offset), gSetOffset, context->getRoot());
}

void MPartController::editLocks()
{
    MContext* context = getContext();
    MEvent* part = getPart();
    const auto locks = uint16_t(static_cast<UValue*>(values_[6].get())->getValue());
    if (locks == MEditLockCommand::getLocks(part))
        return;
    partControllerPerform(new MEditLockCommand(part, context->getNode(), locks), locks ? gLockEvent : gUnlockEvent,
            context->getRoot());
}

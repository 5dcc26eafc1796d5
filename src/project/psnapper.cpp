// PSnapper: the seven snap modes, event-edge search and the zero-crossing preference.
#include "project/psnapper.h"

#include <cmath>

#include "collect/cmcontainer.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/app/gpreference.h"
#include "frame/graphed/app/gpreferencevalue.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/udragpack.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(PSnapper, 0)

namespace {

UTranslatableString modeTexts[PSnapper::kModeCount] = {
    UTranslatableString("Grid"),
    UTranslatableString("Events"),
    UTranslatableString("Shuffle"),
    UTranslatableString("Magnetic Cursor"),
    UTranslatableString("Grid + Cursor"),
    UTranslatableString("Events + Cursor"),
    UTranslatableString("Events + Grid + Cursor"),
};
UTranslatableString zeroCrossingTitle("Snap to Zero Crossing");
UTranslatableString audioPage("Audio");

// Alt, Ctrl and the next modifier bit.
constexpr int32_t kReadmitModifiers = 0xE;

UValue* zeroCrossing = nullptr; // lives for the whole run once made

// Of two candidates, the one nearer to the unsnapped time; the first wins a tie.
const TTime& nearer(const TTime& first, const TTime& second, const TTime& original)
{
    return std::fabs(second.minus(original)) < std::fabs(first.minus(original)) ? second : first;
}

bool usesGrid(int32_t mode) { return mode == PSnapper::kGrid || mode == PSnapper::kShuffle || mode == PSnapper::kGridCursor || mode == PSnapper::kEventsGridCursor; }

} // namespace

PSnapper::PSnapper(GEditUnitController* owner, bool allViews) : PTimeSnapper(owner), allViews_(allViews)
{
    if (!owner)
        return;
    mode_ = FRef<UStringListValue>::adopt(new UStringListValue);
    for (UTranslatableString& text : modeTexts)
        mode_->addString(text.getText());
    mode_->setValue(kGrid);
    mode_->setTarget(this, kModeTag);
}

PSnapper::PSnapper(const PSnapper& other) : PTimeSnapper(other), mode_(other.mode_), allViews_(other.allViews_) {}

PSnapper::~PSnapper()
{
    // The shared value may outlive this snapper in a clone: it must not call back here.
    if (mode_ && mode_->getTarget() == this)
        mode_->setTarget(nullptr, kModeTag);
}

int32_t PSnapper::getModeIndex() const { return mode_ ? mode_->getValue() : kGrid; }

bool PSnapper::within(const TTime& a, const TTime& b) const
{
    PTimeEditController* controller = getTimeController();
    if (!controller || !controller->getTimeScale())
        return false;
    const double ax = controller->getTimeScale()->timeToX(a);
    const double bx = controller->getTimeScale()->timeToX(b);
    return ax >= bx - kMagnet && ax <= bx + kMagnet;
}

bool PSnapper::snap(TTime& time, CmObject* drag, int32_t direction)
{
    PTimeEditController* controller = getTimeController();
    if (!controller || !controller->isSnapOn()) {
        if (time.getSeconds() < 0.0)
            time.setValue(TTime(TTimeDomain::seconds(), 0.0).getValueIn(time.getDomain()));
        return true;
    }
    PTimeScale* scale = controller->getTimeScale();
    const TTime original = time;
    TTime cursor(time.getDomain(), controller->getCursorTime());
    const bool running = controller->isTransportRunning();
    auto gridOf = [&](TTime& t) {
        if (scale)
            scale->snapTime(t, direction);
    };
    switch (getModeIndex()) {
    case kGrid: gridOf(time); break;
    case kEvents: {
        TTime edge = original;
        if (snapToEvents(edge, drag) && within(edge, original))
            time = edge;
        break;
    }
    case kShuffle: return false;
    case kMagneticCursor:
        if (!running && within(cursor, original))
            time = cursor;
        break;
    case kGridCursor: {
        TTime grid = original;
        gridOf(grid);
        time = !running && within(cursor, original) ? nearer(grid, cursor, original) : grid;
        break;
    }
    case kEventsCursor: {
        TTime edge = original;
        const bool edgeCounts = snapToEvents(edge, drag) && within(edge, original);
        if (!running && within(cursor, original))
            time = edgeCounts ? nearer(cursor, edge, original) : cursor;
        else if (edgeCounts)
            time = edge;
        break;
    }
    case kEventsGridCursor: {
        TTime edge = original;
        TTime grid = original;
        const bool edgeCounts = snapToEvents(edge, drag) && within(edge, original);
        gridOf(grid);
        if (edgeCounts)
            grid = nearer(edge, grid, original);
        time = !running && within(cursor, original) ? nearer(grid, cursor, original) : grid;
        break;
    }
    default: break;
    }
    return true;
}

bool PSnapper::snapX(double& x, int32_t direction)
{
    if (getModeIndex() == kShuffle)
        return false;
    PTimeEditController* controller = getTimeController();
    if (!controller || !controller->isSnapOn() || !controller->getTimeScale())
        return true;
    PTimeScale* scale = controller->getTimeScale();
    TTime time;
    scale->xToTime(x, time);
    snap(time, nullptr, direction);
    x = scale->timeToX(time);
    return true;
}

bool PSnapper::isShuffle() const
{
    PTimeEditController* controller = getTimeController();
    return controller && controller->isSnapOn() && getModeIndex() == kShuffle;
}

UValue* PSnapper::getModeValue() const { return mode_.get(); }

bool PSnapper::isZeroCrossing() const { return zeroCrossing && zeroCrossing->getValue() != 0; }

UValue* PSnapper::getZeroCrossingValue() { return zeroCrossing; }

void PSnapper::createZeroCrossingValue()
{
    if (zeroCrossing)
        return;
    GPreferenceManager& manager = GPreferenceManager::getInstance();
    auto* value = new UIntValue(0, 1);
    auto* preference = new GPreferenceValue(zeroCrossingTitle.getText(), GPreferenceValue::kOnOff, value);
    preference->setStorageKey("Audio", "Snap to Zero Crossing");
    preference->setGroup(int32_t(mFourCC("Func")));
    manager.addPreference(preference, audioPage.getText(), 0);
    zeroCrossing = preference->getValue();
}

MTimeView* PSnapper::findTimeView() const
{
    GEditUnitController* owner = getOwner();
    if (!owner)
        return nullptr;
    if (auto* focus = fCast<MTimeView>(owner->getFocusView()))
        return focus;
    for (int32_t i = 0; i < owner->countViews(); ++i)
        if (auto* view = fCast<MTimeView>(owner->getView(i)))
            return view;
    return nullptr;
}

const CmContainer* PSnapper::findExclusion(MTimeView* view, CmObject* drag) const
{
    GTool* tool = view->getTool();
    if (tool && !tool->isKindOf<GSelectTool>())
        return nullptr;
    PTimeEditController* controller = getTimeController();
    if (controller && (controller->getOptions() & PTimeEditController::kSnapToSelectionWithModifier) &&
        (controller->getModifiersNow() & kReadmitModifiers))
        return nullptr;
    if (auto* pack = fCast<UDragPack>(drag); pack && !pack->isSource(view))
        return nullptr;
    return view->getSelection();
}

bool PSnapper::findNearestEventEdge(MTimeView* view, const CmContainer* exclusion, double target, double& result)
{
    result = 0.0;
    double best = std::fabs(target);
    bool lookedAt = false;
    for (int32_t c = 0; c < view->countContexts(); ++c) {
        MContext* context = view->getContextAt(c);
        MDataNode* node = context->getNode();
        if (!node)
            continue;
        const int32_t count = node->countEvents();
        for (int32_t i = 0; i < count; ++i) {
            MEvent* event = node->getEventAt(i);
            if (!event || (exclusion && exclusion->contains(event)))
                continue;
            lookedAt = true;
            const double start = context->getStartSeconds(event);
            double candidates[3] = {start, context->getEndSeconds(event), 0.0};
            int32_t candidateCount = 2;
            if (event->getSnapOffset() != 0.0)
                candidates[candidateCount++] = context->eventTimeToSeconds(event, event->getSnapOffset());
            for (int32_t k = 0; k < candidateCount; ++k) {
                const double distance = std::fabs(candidates[k] - target);
                if (distance < best) {
                    best = distance;
                    result = candidates[k];
                }
            }
            // The list is in time order: nothing later can come nearer.
            if (start > target)
                break;
        }
    }
    return lookedAt;
}

bool PSnapper::snapToEvents(TTime& time, CmObject* drag)
{
    MTimeView* view = findTimeView();
    if (!view)
        return false;
    const CmContainer* exclusion = findExclusion(view, drag);
    const double target = time.getSeconds();
    auto assign = [&time](double seconds) { time.setValue(TTime(TTimeDomain::seconds(), seconds).getValueIn(time.getDomain())); };
    if (!allViews_) {
        double result = 0.0;
        if (!findNearestEventEdge(view, exclusion, target, result))
            return false;
        assign(result);
        return true;
    }
    double bestDistance = target;
    double bestResult = 0.0;
    bool found = false;
    for (UView* each = view->getFirstView(); each; each = view->getNextView(each)) {
        auto* child = fCast<MTimeView>(each);
        double result = 0.0;
        if (!child || !findNearestEventEdge(child, exclusion, target, result))
            continue;
        found = true;
        if (std::fabs(result - target) < bestDistance) {
            bestDistance = std::fabs(result - target);
            bestResult = result;
        }
    }
    if (found)
        assign(bestResult);
    return found;
}

void PSnapper::update(CmObject* sender, int32_t code)
{
    if (!mode_ || sender != mode_.get()) {
        PTimeSnapper::update(sender, code);
        return;
    }
    PTimeEditController* controller = getTimeController();
    if (controller && controller->getTimeScale())
        controller->getTimeScale()->setFlag(PTimeScale::kGrid, usesGrid(getModeIndex()));
}

bool PSnapper::store(FAttributes& attributes)
{
    if (mode_)
        attributes.setInt64("Mode", mode_->getValue());
    return true;
}

bool PSnapper::restore(FAttributes& attributes)
{
    int32_t mode = 0;
    if (mode_ && attributes.getInt32("Mode", &mode) && mode >= 0 && mode < kModeCount)
        mode_->setUserValue(mode);
    return true;
}

namespace {
bool createZeroCrossing()
{
    PSnapper::createZeroCrossingValue();
    return true;
}
} // namespace

FInitializer snapperInitializer(createZeroCrossing, "PSnapper");

// The tempo lane's model, axis, drawing, value controls and notices.
#include "transport/tempoeditor/ptempoviewer.h"

#include <algorithm>
#include <memory>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "engine/mtempoevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/meventimagescheme.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/tempoeditor/ptemposcale.h"

OX_REGISTER_CLASS(PTempoViewer, 0)

namespace {

// Standard colours of the lane.
constexpr int32_t kRehearsalColor = 5;
constexpr int32_t kTempoViewerHighlightColor = 12;
constexpr int32_t kRampColor = 17;
constexpr int32_t kJumpColor = 18;
constexpr int32_t kHandleColor = 20;

// The BPM step the tempo under the mouse moves in, from the pixels per BPM.
double tempoStep(double perBpm)
{
    if (perBpm > 100)
        return 0.01;
    if (perBpm > 50)
        return 0.02;
    if (perBpm > 20)
        return 0.05;
    if (perBpm > 10)
        return 0.1;
    if (perBpm > 4)
        return 0.25;
    const double bpmPerPixel = 1.0 / perBpm;
    if (bpmPerPixel < 1)
        return 1;
    if (bpmPerPixel < 5)
        return 5;
    if (bpmPerPixel < 10)
        return 10;
    return 30;
}

UPen widePen(int32_t standardColor)
{
    UPen pen(standardColor);
    pen.width = 2;
    return pen;
}

} // namespace

PTempoViewer::PTempoViewer(MContext* context) : MEventViewer(URect(), context, nullptr)
{
    setGridLevel(1);
    setViewerFlags(getViewerFlags() | kTakesTools | kMovesVertically | kUntilNext);
    setEditFlag(kDistinctStarts | kNoLiveDrag, true);
    if (MRoot* root = context ? context->getRoot() : nullptr)
        track_ = root->getTempoTrack();
    if (track_) {
        track_->addDependent(this);
        track_->getNode()->addDependent(this);
    }
}

PTempoViewer::PTempoViewer(const PTempoViewer& other)
    : MEventViewer(other), mouseBpm_(other.mouseBpm_), tempoKind_(other.tempoKind_),
      newTempoKind_(other.newTempoKind_), tempo_(other.tempo_), tempoScale_(other.tempoScale_), track_(other.track_)
{
    if (track_) {
        track_->addDependent(this);
        track_->getNode()->addDependent(this);
    }
}

PTempoViewer::~PTempoViewer()
{
    for (UValue* value : {static_cast<UValue*>(tempoKind_.get()), static_cast<UValue*>(newTempoKind_.get()),
                          static_cast<UValue*>(tempo_.get())})
        if (value && value->getTarget() == this)
            value->setTarget(nullptr, 0);
    if (track_) {
        track_->getNode()->removeDependent(this);
        track_->removeDependent(this);
    }
}

MTempoTrackEvent* PTempoViewer::getTempoTrack() const { return track_; }

MDataNode* PTempoViewer::getTempoNode() const { return track_ ? track_->getTempoNode() : nullptr; }

bool PTempoViewer::isRehearsalMode() const { return track_ && track_->isRehearsalMode(); }

int32_t PTempoViewer::tempoToY(double bpm) const
{
    const int32_t h = getHeight();
    return int32_t(h - h * bpm / kTopBpm);
}

double PTempoViewer::yToTempo(int32_t y) const
{
    const int32_t h = getHeight();
    // A lane not laid out yet has no axis: the lowest tempo rather than a division by zero.
    if (h <= 0)
        return 1.0;
    const double raw = double(h - y) / h * kTopBpm;
    if (raw < 1.0)
        return 1.0;
    const double step = tempoStep(h / kTopBpm);
    const double stepsPerBpm = 1.0 / step;
    return double(int64_t((raw + step / 2) * stepsPerBpm)) / stepsPerBpm;
}

bool PTempoViewer::yToValue(int32_t y, int32_t& value)
{
    value = int32_t(yToTempo(y) * 100 + 0.5);
    return true;
}

bool PTempoViewer::valueToY(int32_t value, int32_t& y)
{
    y = tempoToY(value / 100.0);
    return true;
}

void PTempoViewer::updateMouseTempo(int32_t y)
{
    if (!mouseBpm_)
        return;
    mouseBpm_->setEnabled(true);
    mouseBpm_->setValue(int32_t(yToTempo(y)));
}

bool PTempoViewer::onMouseMove(const UPoint& where)
{
    const bool handled = MEventViewer::onMouseMove(where);
    updateMouseTempo(where.y);
    return handled;
}

bool PTempoViewer::onMouseExit(const UPoint& where)
{
    const bool handled = MEventViewer::onMouseExit(where);
    if (mouseBpm_)
        mouseBpm_->setEnabled(false);
    return handled;
}

bool PTempoViewer::trackManipulation(GManipulator* manipulator, const UPoint& where)
{
    const bool handled = MEventViewer::trackManipulation(manipulator, where);
    updateMouseTempo(where.y);
    return handled;
}

bool PTempoViewer::getDragOffset(const UPoint&, UDragPack*, UPoint& out)
{
    out = UPoint(kHandle, kHandle);
    return true;
}

void PTempoViewer::setUnitController(GEditUnitController* unit)
{
    MEventViewer::setUnitController(unit);
    bindValues(unit);
}

void PTempoViewer::bindValues(GEditUnitController* unit)
{
    if (!unit)
        return;
    tempoKind_ = FRef<UStringListValue>::retain(fCast<UStringListValue>(unit->getValue("tempoKind")));
    if (tempoKind_)
        tempoKind_->setTarget(this, kKindTag);
    newTempoKind_ = FRef<UStringListValue>::retain(fCast<UStringListValue>(unit->getValue("newTempoKind")));
    if (newTempoKind_)
        newTempoKind_->setTarget(this, kNewKindTag);
    tempo_ = FRef<UFloatValue>::retain(fCast<UFloatValue>(unit->getValue("tempo")));
    if (tempo_) {
        tempo_->setTarget(this, kTempoTag);
        tempo_->setEnabled(false);
    }
    mouseBpm_ = FRef<UIntValue>::retain(fCast<UIntValue>(unit->getValue("mouseBPM")));
}

int32_t PTempoViewer::tickToX(double ticks) const
{
    MContext* context = getContext();
    int32_t x = 0;
    if (context)
        timeToX(TTime(TTimeDomain::seconds(), context->toSeconds(ticks)), x);
    return x;
}

bool PTempoViewer::getEventRect(MEvent* event, MContext*, URect& out)
{
    auto* tempo = fCast<MTempoEvent>(event);
    if (!tempo)
        return false;
    const int32_t x = tickToX(tempo->getStart());
    const int32_t y = tempoToY(tempo->getTempo());
    out = URect(x - kHandle, y - kHandle, x + kHandle, y + kHandle);
    return true;
}

bool PTempoViewer::drawGrid(UDrawDevice& port, const URect& rect)
{
    if (PTimeScale* scale = getTimeScale())
        scale->drawGrid(port, rect, getGridLevel());
    return true;
}

bool PTempoViewer::drawValueGrid(UDrawDevice& port, const URect& update)
{
    const int32_t step = tempoScale_ ? tempoScale_->getStep() : 10;
    const int32_t lines = int32_t(kTopBpm) / step;
    const int32_t h = getHeight();
    for (int32_t i = 1; i < lines; ++i) {
        const int32_t y = i * h / lines;
        if (y < update.top || y > update.bottom)
            continue;
        port.setPen((i * step) % 10 == 0 ? 7 : 5);
        port.moveTo(UPoint(update.left, y));
        port.lineTo(UPoint(update.right, y));
    }
    return true;
}

bool PTempoViewer::drawEvents(UDrawDevice& port, const URect& update)
{
    // Drawing is when the selection's changes have all arrived: the tool bar follows it here.
    GSelection* selection = getSelection();
    if (selection && selection->isActive())
        updateValueControls();
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    MContext* context = getContext();
    URect visible;
    getVisibleRect(visible);
    const int32_t count = node && context ? node->countEvents() : 0;
    for (int32_t i = 0; i < count; ++i) {
        MEvent* event = node->getEventAt(i);
        MEvent* next = node->getEventAt(i + 1);
        URect rect;
        if (!getEventRect(event, context, rect))
            continue;
        const int32_t reach = next ? tickToX(next->getStart()) + 1 : visible.right + 1;
        if (std::max(rect.right, reach) >= update.left && rect.left <= update.right)
            drawEvent(event, context, port, rect, update, visible);
    }
    if (isRehearsalMode()) {
        const int32_t y = tempoToY(track_->getRehearsalTempo());
        port.setPen(widePen(0));
        port.moveTo(UPoint(update.left, y));
        port.lineTo(UPoint(update.right, y));
    }
    return true;
}

bool PTempoViewer::drawEvent(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect,
                             const URect& update, const URect&)
{
    auto* tempo = fCast<MTempoEvent>(event);
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    if (!tempo || !node || !context)
        return false;
    const bool rehearsal = isRehearsalMode();
    const UPoint point(rect.left + kHandle, rect.top + kHandle);
    const int32_t index = node->indexOf(tempo);
    auto* next = index >= 0 ? fCast<MTempoEvent>(node->getEventAt(index + 1)) : nullptr;
    GSelection* selection = getSelection();
    const bool shown = hasViewerFlag(kSelectionShown) && selection;
    const bool selected = shown && selection->contains(tempo);
    const bool segmentSelected = selected && next && selection->contains(next);

    int32_t xNext = 0;
    int32_t kind = kJump;
    if (next) {
        xNext = tickToX(next->getStart()) + 1;
        kind = next->getFunction();
    } else {
        URect visible;
        getVisibleRect(visible);
        xNext = visible.right + 1;
    }
    const int32_t color = rehearsal ? kRehearsalColor
                          : segmentSelected ? kTempoViewerHighlightColor
                          : kind == kRamp ? kRampColor
                                          : kJumpColor;
    port.setPen(widePen(color));
    if (kind != kRamp) {
        port.moveTo(point);
        port.lineTo(UPoint(xNext, point.y));
        if (next)
            port.lineTo(UPoint(xNext, tempoToY(next->getTempo())));
    } else if (getTimeScale() && getTimeScale()->isBarsBeatsLinear()) {
        port.moveTo(point);
        port.lineTo(UPoint(xNext, tempoToY(next->getTempo())));
    } else {
        // On a seconds axis a ramp (linear in musical time) is a curve: one pixel at a time.
        TTempoTrack* curve = context->getRoot() ? context->getRoot()->getTempoInterface() : nullptr;
        auto tempoAtX = [&](int32_t x) {
            TTime time(TTimeDomain::seconds(), 0.0);
            xToTime(x, time);
            return curve ? double(curve->getTempoAtSeconds(time.getSeconds())) : double(tempo->getTempo());
        };
        int32_t x = point.x;
        if (x < update.left) {
            x = update.left;
            port.moveTo(UPoint(x, tempoToY(tempoAtX(x))));
        } else {
            port.moveTo(point);
        }
        const int32_t end = std::min(xNext, update.right);
        for (++x; x <= end; ++x)
            port.lineTo(UPoint(x, tempoToY(tempoAtX(x))));
    }
    if (!rehearsal) {
        port.setBrush(selected ? kTempoViewerHighlightColor : kHandleColor);
        port.fillRect(rect);
        MEventImageScheme::getDefault()->drawFrame(port, rect);
    }
    return true;
}

CmObject* PTempoViewer::findObjectAt(const UPoint& where)
{
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    MContext* context = getContext();
    MEvent* found = nullptr;
    for (int32_t i = 0; node && context && i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        URect rect;
        // The later of two overlapping handles is drawn on top.
        if (event->isEditable() && getEventRect(event, context, rect) && where.x >= rect.left && where.x < rect.right &&
            where.y >= rect.top && where.y < rect.bottom)
            found = event;
    }
    return found;
}

bool PTempoViewer::findObjectsInRect(const URect& area, CmContainer& into)
{
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    MContext* context = getContext();
    bool added = false;
    for (int32_t i = 0; node && context && i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        URect rect;
        if (event->isEditable() && getEventRect(event, context, rect) && rect.left <= area.right &&
            area.left <= rect.right && rect.top <= area.bottom && area.top <= rect.bottom)
            added = into.add(event) || added;
    }
    return added;
}

MTempoEvent* PTempoViewer::getSingleSelectedEvent()
{
    auto* selection = fCast<MEventSelection>(getSelection());
    if (!hasViewerFlag(kSelectionShown) || !selection || selection->getCount() != 1)
        return nullptr;
    return fCast<MTempoEvent>(selection->at(0));
}

bool PTempoViewer::isContiguousRun(MTempoEvent*& first, int32_t& count)
{
    first = nullptr;
    count = 0;
    auto* selection = fCast<MEventSelection>(getSelection());
    auto* node = fCast<MTempoTrackNode>(getTempoNode());
    if (!hasViewerFlag(kSelectionShown) || !selection || !node)
        return false;
    const int32_t n = selection->getCount();
    first = fCast<MTempoEvent>(selection->at(0));
    count = n;
    if (n < 2 || !first)
        return false;
    int32_t index = node->indexOf(first);
    if (index < 0)
        return false;
    // Each of the n - 1 followers in the track must be selected; the track's end stops the walk.
    for (int32_t step = 1; step < n; ++step) {
        MEvent* next = node->getEventAt(++index);
        if (!next)
            break;
        if (!selection->contains(next))
            return false;
    }
    return true;
}

void PTempoViewer::updateValueControls()
{
    if (isRehearsalMode()) {
        if (tempo_) {
            tempo_->setEnabled(true);
            tempo_->setFloatValue(track_->getRehearsalTempo());
        }
        if (tempoKind_)
            tempoKind_->setEnabled(false);
        return;
    }
    if (tempo_) {
        if (MTempoEvent* event = getSingleSelectedEvent()) {
            tempo_->setEnabled(true);
            tempo_->setFloatValue(event->getTempo());
        } else {
            tempo_->setEnabled(false);
        }
    }
    if (tempoKind_) {
        MTempoEvent* first = nullptr;
        int32_t count = 0;
        const bool run = isContiguousRun(first, count);
        tempoKind_->setEnabled(run);
        // The shape of the first selected segment is the kind of the event it arrives at.
        auto* node = fCast<MTempoTrackNode>(getTempoNode());
        auto* end = run && node ? fCast<MTempoEvent>(node->getEventAt(node->indexOf(first) + 1)) : nullptr;
        if (end)
            tempoKind_->setValue(end->getFunction());
    }
}

void PTempoViewer::sizeChanged(const URect& oldClientRect)
{
    if ((getFlags() & kPropagateResize) && oldClientRect.getHeight() != getHeight()) {
        fitHeightToZoom();
        invalidate();
    }
    MEventViewer::sizeChanged(oldClientRect);
}

void PTempoViewer::fitHeightToZoom()
{
    auto* scroller = fCast<UScrollView>(getScrollView());
    if (!scroller)
        return;
    URect visibleArea;
    scroller->getVisibleArea(visibleArea);
    const double zoom = getScale() ? getScale()->getZoom() : 1.0;
    const int32_t target = int32_t(zoom * visibleArea.getHeight());
    auto fitRuler = [&] {
        if (!tempoScale_ || tempoScale_->getHeight() == target)
            return;
        URect size = tempoScale_->getSize();
        size.bottom = size.top + target;
        tempoScale_->setSize(size, true);
    };
    if (target == getHeight()) {
        fitRuler();
        return;
    }
    UScrollValue* position = scroller->getVerticalScrollValue();
    double fraction = 0.5;
    if (position && position->getMax() > position->getMin())
        fraction = double(position->getValue() - position->getMin()) / (position->getMax() - position->getMin());
    auto* window = fCast<UWindow>(getWindow());
    if (window)
        window->setDeferDrawing(true);
    const bool propagate = (getFlags() & kPropagateResize) != 0;
    setPropagateResize(false);
    URect size = getSize();
    size.bottom = size.top + target;
    setSize(size, true);
    setPropagateResize(propagate);
    invalidate();
    fitRuler();
    if (position && position->getMax() > position->getMin())
        position->setValue(position->getMin() + int32_t(fraction * (position->getMax() - position->getMin()) + 0.5));
    FDependencies::flushDeferred();
    if (window)
        window->setDeferDrawing(false);
}

void PTempoViewer::update(CmObject* sender, int32_t code)
{
    if (sender && sender == getScale()) {
        fitHeightToZoom();
        return;
    }
    // The track announces its changes, its node the rehearsal tempo and mode.
    if (sender && track_ && (sender == track_ || sender == track_->getNode())) {
        if (!isRehearsalMode())
            if (GSelection* selection = getSelection())
                selection->update(this, 1);
        invalidate();
        return;
    }
    if (sender && tempoKind_ && sender == tempoKind_.get()) {
        setTempoKind(tempoKind_->getValue());
        return;
    }
    if (sender && tempo_ && sender == tempo_.get()) {
        setTempo(tempo_->getFloatValue());
        return;
    }
    MEventViewer::update(sender, code);
}

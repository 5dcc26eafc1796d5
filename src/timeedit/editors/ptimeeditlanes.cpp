// PTimeEditController's edit lanes: one row per unit (lane control strip above the event viewer)
// in a container, with separators between rows; lanes are inserted, moved, replaced and removed
// while the window is open, and the headers and right areas of all lanes keep one width.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/edit/gview.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"

namespace {

// The rotating lane that takes the odd pixels of a height change; one for all editors.
int32_t spreadCounter = 0;

void resizeRow(UView* row, int32_t top, int32_t height, bool redraw)
{
    URect size = row->getSize();
    size.top = top;
    size.bottom = top + height;
    row->setSize(size, redraw);
}

void moveRow(UView* row, int32_t delta, bool redraw)
{
    const URect& size = row->getSize();
    resizeRow(row, size.top + delta, size.getHeight(), redraw);
}

// The headers and right areas of all time units and whether all allow a musical-linear axis.
struct Insets {
    int32_t left = 0;
    int32_t right = 0;
    bool musicalLinear = true;
    void add(GEditUnitController* unit)
    {
        if (auto* timeUnit = fCast<PEditUnitController>(unit)) {
            left = std::max(left, timeUnit->getHeaderSize());
            right = std::max(right, timeUnit->getRightSize());
            musicalLinear = musicalLinear && (timeUnit->getUnitFlags() & PEditUnitController::kAllowsMusicalLinear);
        }
    }
};

// The unit lets go of its views before they go with their row.
void detachViews(GEditUnitController* unit)
{
    while (unit->countViews() > 0)
        unit->removeView(unit->getView(0));
    unit->setFrame(nullptr);
}

} // namespace

UView* PTimeEditController::getLaneRow(GEditUnitController* unit) const
{
    UView* frame = unit ? unit->getFrame() : nullptr;
    if (!frame)
        return nullptr;
    return (stateFlags_ & kSingleLane) ? frame : frame->getParent();
}

UView* PTimeEditController::getLanesContainer() const
{
    if (stateFlags_ & kSingleLane)
        return nullptr;
    GEditUnitController* active = getActiveUnit();
    UView* frame = active ? active->getFrame() : nullptr;
    for (int32_t u = 0; !frame && u < countUnits(); ++u)
        frame = getUnit(u)->getFrame();
    UView* row = frame ? frame->getParent() : nullptr;
    return row ? row->getParent() : nullptr;
}

int32_t PTimeEditController::countLanes() const
{
    int32_t lanes = 0;
    for (int32_t u = 0; u < countUnits(); ++u)
        lanes += getUnit(u)->getFrame() ? 1 : 0;
    return lanes;
}

int32_t PTimeEditController::getLaneIndex(GEditUnitController* unit) const
{
    UView* row = getLaneRow(unit);
    if (!row)
        return -1;
    int32_t index = 0;
    for (int32_t u = 0; u < countUnits(); ++u)
        if (UView* other = getLaneRow(getUnit(u)); other && other->getSize().top < row->getSize().top)
            ++index;
    return index;
}

UView* PTimeEditController::findLaneAt(const UPoint& where, int32_t& index) const
{
    for (int32_t u = 0; u < countUnits(); ++u)
        if (UView* row = getLaneRow(getUnit(u)); row && row->getSize().pointInside(where)) {
            index = getLaneIndex(getUnit(u));
            return row;
        }
    index = -1;
    return nullptr;
}

UView* PTimeEditController::createLaneRow(const URect& rect, GEditUnitController* unit, int32_t left, int32_t right,
                                          UView* viewer)
{
    auto* timeUnit = fCast<PEditUnitController>(unit);
    if (!timeUnit)
        return nullptr;
    const int32_t strip = PEditUnitController::getLaneControlHeight();
    const URect events(0, strip, rect.getWidth(), rect.getHeight());
    const URect control(0, 0, rect.getWidth(), strip);
    if (viewer) {
        viewer->setSize(events, false);
    } else {
        viewer = timeUnit->createEventViewer(events, left, right);
        if (!viewer)
            return nullptr;
        timeUnit->setFrame(viewer);
    }
    auto* row = new UView(rect, "Lane");
    row->setAttachment(0x500);
    UView* laneControl = timeUnit->createLaneControlView(control);
    timeUnit->setLaneControlView(laneControl);
    viewer->setAttachment(0xF00);
    row->addView(viewer);
    if (laneControl) {
        laneControl->setAttachment(0x700);
        row->addView(laneControl);
    }
    return row;
}

void PTimeEditController::collectLaneViews(UView* container, std::vector<UView*>& rows)
{
    for (UView* child = container ? container->getFirstView() : nullptr; child; child = container->getNextView(child))
        if (!child->isKindOf<USeparatorView>())
            rows.push_back(child);
}

void PTimeEditController::takeLaneRows(UView* container, std::vector<UView*>& rows)
{
    std::vector<USeparatorView*> separators;
    for (UView* child = container ? container->getFirstView() : nullptr; child; child = container->getNextView(child)) {
        if (auto* separator = fCast<USeparatorView>(child))
            separators.push_back(separator);
        else
            rows.push_back(child);
    }
    const int32_t half = USeparatorView::getThickness() / 2;
    for (USeparatorView* separator : separators) {
        if (UView* upper = separator->getFirstView()) {
            URect size = upper->getSize();
            size.bottom += half;
            upper->setSize(size, false);
        }
        if (UView* lower = separator->getSecondView()) {
            URect size = lower->getSize();
            size.top -= half;
            lower->setSize(size, false);
        }
        container->removeView(separator);
        separator->release();
    }
}

void PTimeEditController::insertSeparators(UView* container, const std::vector<UView*>& rows)
{
    for (size_t i = 1; i < rows.size(); ++i)
        container->addView(new USeparatorView(rows[i - 1], rows[i], USeparatorView::kStacked));
}

void PTimeEditController::distributeLaneHeights(UView* container, std::vector<UView*>& rows, bool reset)
{
    if (reset)
        for (int32_t u = 0; u < countUnits(); ++u)
            if (auto* unit = fCast<PEditUnitController>(getUnit(u)))
                if (UView* row = getLaneRow(unit); row && row != frame_)
                    resizeRow(row, row->getSize().top, unit->getDefaultHeight(), true);
    if (rows.empty() || !container)
        return;
    int32_t used = 0;
    for (UView* row : rows)
        used += row->getSize().getHeight();
    const int32_t n = int32_t(rows.size());
    const int32_t free = container->getSize().getHeight() - used;
    const int32_t share = free / n;
    const int32_t remainder = free - share * n;
    int32_t top = rows.front()->getSize().top;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t height = rows[size_t(i)]->getSize().getHeight() + share + (i == 0 ? remainder : 0);
        resizeRow(rows[size_t(i)], top, height, true);
        top += height;
    }
}

int32_t PTimeEditController::removeLane(GEditUnitController* unit)
{
    if (!unit)
        return -1;
    if (countLanes() <= 1) {
        if (UWindow* window = getWindow())
            FMessenger::postMessage(window, new FMessage("closeWindow"));
        return 1;
    }
    UView* row = getLaneRow(unit);
    UView* container = row ? row->getParent() : nullptr;
    if (!container)
        return -1;
    std::vector<UView*> rows;
    takeLaneRows(container, rows);
    const int32_t height = row->getSize().getHeight();
    const auto at = std::find(rows.begin(), rows.end(), row);
    const size_t index = size_t(at - rows.begin());
    container->removeView(row);
    rows.erase(at);
    detachViews(unit);
    row->release();
    removeUnit(unit);

    Insets insets;
    for (int32_t u = 0; u < countUnits(); ++u)
        insets.add(getUnit(u));
    for (size_t i = index; i < rows.size(); ++i)
        moveRow(rows[i], -height, false);
    applyWorkAreaInsets(insets.left, insets.right, nullptr);
    distributeLaneHeights(container, rows, false);
    insertSeparators(container, rows);
    timeScale_->setFlag(PTimeScale::kMayChangeLinear, insets.musicalLinear);

    if (rows.size() == 1 && frame_) {
        // One lane left: its viewer fills the event area directly, without the lane strip.
        for (int32_t u = 0; u < countUnits(); ++u) {
            auto* remaining = fCast<PEditUnitController>(getUnit(u));
            UView* viewer = remaining ? remaining->getFrame() : nullptr;
            if (!viewer || viewer->getParent() != rows.front())
                continue;
            const URect area = container->getSize();
            rows.front()->removeView(viewer);
            remaining->setLaneControlView(nullptr);
            frame_->removeView(container);
            container->release();
            viewer->setSize(area, false);
            viewer->setAttachment(0xF00);
            frame_->addView(viewer);
            setStateFlag(kSingleLane, true);
            break;
        }
    }
    installToolBarIfAny(createToolBar(), frame_);
    if (frame_)
        frame_->invalidate();
    return 1;
}

int32_t PTimeEditController::moveLane(GEditUnitController* unit, int32_t index)
{
    UView* row = getLaneRow(unit);
    UView* container = row ? row->getParent() : nullptr;
    if (!container || (stateFlags_ & kSingleLane))
        return -1;
    std::vector<UView*> rows;
    takeLaneRows(container, rows);
    const int32_t from = int32_t(std::find(rows.begin(), rows.end(), row) - rows.begin());
    if (index == from || index < 0 || index >= int32_t(rows.size())) {
        insertSeparators(container, rows);
        return index == from ? 1 : 0;
    }
    const int32_t height = row->getSize().getHeight();
    int32_t distance = 0;
    if (from < index) {
        for (int32_t i = from + 1; i <= index; ++i) {
            distance += rows[size_t(i)]->getSize().getHeight();
            moveRow(rows[size_t(i)], -height, true);
        }
    } else {
        for (int32_t i = index; i < from; ++i) {
            distance -= rows[size_t(i)]->getSize().getHeight();
            moveRow(rows[size_t(i)], height, true);
        }
    }
    moveRow(row, distance, true);
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + index, row);
    for (UView* each : rows)
        container->removeView(each);
    for (UView* each : rows)
        container->addView(each);
    insertSeparators(container, rows);
    container->invalidate();
    return 1;
}

int32_t PTimeEditController::insertLanes(int32_t index, const std::vector<GEditUnitController*>& units)
{
    UView* container = nullptr;
    if (stateFlags_ & kSingleLane) {
        GEditUnitController* owner = nullptr;
        for (int32_t u = 0; !owner && u < countUnits(); ++u)
            if (getUnit(u)->getFrame())
                owner = getUnit(u);
        UView* viewer = owner ? owner->getFrame() : nullptr;
        if (!viewer || !frame_) {
            for (GEditUnitController* unit : units)
                unit->release();
            return -1;
        }
        const URect area = viewer->getSize();
        frame_->removeView(viewer);
        container = new UView(area, "Lanes");
        container->setAttachment(0xF00);
        if (UView* row = createLaneRow(URect(0, 0, area.getWidth(), area.getHeight()), owner, 0, 0, viewer))
            container->addView(row);
        frame_->addView(container);
        setStateFlag(kSingleLane, false);
    } else {
        container = getLanesContainer();
    }
    if (!container) {
        for (GEditUnitController* unit : units)
            unit->release();
        return -1;
    }
    Insets insets;
    for (int32_t u = 0; u < countUnits(); ++u)
        insets.add(getUnit(u));
    int32_t added = 0;
    for (GEditUnitController* unit : units) {
        insets.add(unit);
        if (auto* timeUnit = fCast<PEditUnitController>(unit))
            added += timeUnit->getDefaultHeight();
    }
    std::vector<UView*> rows;
    takeLaneRows(container, rows);
    index = std::clamp(index, 0, int32_t(rows.size()));
    for (size_t i = size_t(index); i < rows.size(); ++i)
        moveRow(rows[i], added, true);
    applyWorkAreaInsets(insets.left, insets.right, nullptr);
    URect place = container->getSize();
    place.moveTo(UPoint(0, 0));
    place.top = size_t(index) < rows.size() ? rows[size_t(index)]->getSize().top - added
                                             : (rows.empty() ? 0 : rows.back()->getSize().bottom);
    for (UView* each : rows)
        container->removeView(each);
    for (GEditUnitController* unit : units) {
        addUnit(unit);
        place.bottom = place.top + unit->getDefaultHeight();
        if (UView* row = createLaneRow(place, unit, insetLeft_, container->getSize().getWidth() - insetRight_, nullptr)) {
            row->setAttachment(0x500);
            place.top += row->getSize().getHeight();
            rows.insert(rows.begin() + index, row);
            ++index;
        }
    }
    for (UView* each : rows)
        container->addView(each);
    distributeLaneHeights(container, rows, true);
    insertSeparators(container, rows);
    installToolBarIfAny(createToolBar(), container->getParent());
    GEditUnitController* active = getActiveUnit();
    auto* first = active ? fCast<GViewer>(active->getView(0)) : nullptr;
    if (GTool* tool = first ? first->getTool() : nullptr)
        for (GEditUnitController* unit : units)
            unit->setTool(tool);
    timeScale_->setFlag(PTimeScale::kMayChangeLinear, insets.musicalLinear);
    if (!insets.musicalLinear && timeScale_->isBarsBeatsLinear())
        timeScale_->setTimeLinear();
    container->invalidate();
    return 1;
}

int32_t PTimeEditController::replaceLane(GEditUnitController* old, GEditUnitController* replacement)
{
    UView* row = old && replacement ? getLaneRow(old) : nullptr;
    UView* parent = row ? row->getParent() : nullptr;
    if (!parent)
        return -1;
    const URect rect = row->getSize();
    if (stateFlags_ & kSingleLane) {
        parent->removeView(row);
        detachViews(old);
        row->release();
        removeUnit(old);
        addUnit(replacement);
        if (auto* timeUnit = fCast<PEditUnitController>(replacement))
            if (UView* viewer = timeUnit->createEventViewer(rect, insetLeft_, rect.getWidth() - insetRight_)) {
                viewer->setAttachment(0xF00);
                timeUnit->setFrame(viewer);
                parent->addView(viewer);
            }
    } else {
        std::vector<UView*> rows;
        takeLaneRows(parent, rows);
        const auto at = std::find(rows.begin(), rows.end(), row);
        for (UView* each : rows)
            parent->removeView(each);
        detachViews(old);
        row->release();
        removeUnit(old);
        addUnit(replacement);
        UView* fresh = createLaneRow(rect, replacement, insetLeft_, rect.getWidth() - insetRight_, nullptr);
        if (fresh) {
            fresh->setAttachment(0xF00);
            *at = fresh;
        } else {
            rows.erase(at);
        }
        for (UView* each : rows)
            parent->addView(each);
        insertSeparators(parent, rows);
    }
    installToolBarIfAny(createToolBar(), frame_);
    parent->invalidate();
    return 1;
}

void PTimeEditController::spreadHeightChange(int32_t delta)
{
    UView* container = getLanesContainer();
    std::vector<USeparatorView*> separators;
    for (UView* child = container ? container->getFirstView() : nullptr; child; child = container->getNextView(child))
        if (auto* separator = fCast<USeparatorView>(child))
            separators.push_back(separator);
    const int32_t s = int32_t(separators.size());
    const int32_t share = delta / (s + 1);
    const int32_t remainder = delta - share * (s + 1);
    int32_t offset = 0;
    for (int32_t i = 0; i < s; ++i) {
        offset += i == spreadCounter ? share + remainder : share;
        separators[size_t(i)]->moveBy(offset, true, false);
    }
    if (++spreadCounter > s)
        spreadCounter = 0;
}

int32_t PTimeEditController::applyWorkAreaInsets(int32_t left, int32_t right, CmObject* sender)
{
    if (left < 0)
        left = insetLeft_;
    if (right < 0)
        right = insetRight_;
    if (left == insetLeft_ && right == insetRight_)
        return 1;
    const int32_t dl = left - insetLeft_;
    const int32_t dr = right - insetRight_;
    UView* rulerRow = rulerView_ && rulerView_->getParent() && rulerView_->getParent()->getParent()
                          ? rulerView_->getParent()->getParent()->getParent()
                          : nullptr;
    if (rulerRow) {
        URect size = rulerRow->getSize();
        size.left += dl;
        size.right -= dr;
        rulerRow->setSize(size, true);
    }
    if (bottomBar_ && dl != 0) {
        URect size = bottomBar_->getSize();
        size.left += dl;
        bottomBar_->setSize(size, true);
    }
    for (int32_t u = 0; u < countUnits(); ++u)
        if (auto* unit = fCast<PEditUnitController>(getUnit(u)); unit && unit != sender)
            (void)unit->changeWorkAreaInsets(dl, dr);
    insetLeft_ = left;
    insetRight_ = right;
    updateUnits(true);
    fillVisibleArea();
    return 1;
}

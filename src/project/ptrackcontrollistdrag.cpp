// The track column's two drags: the bottom edge of an area resizes track heights, and a drag of a
// row moves the selected tracks to another place in the track order, into or out of folders.
#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mautomationnode.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/upen.h"
#include "frame/gui/core/uscroller.h"
#include "frame/gui/core/usprite.h"
#include "frame/gui/core/uwindow.h"
#include "project/parrange.h"
#include "project/ptrackcontrollist.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"

namespace {

constexpr int32_t kTrackControlListDragCtrl = 4;
constexpr int32_t kTrackControlListDragResizeCursor = 9;
constexpr int32_t kScrollMargin = 10;
constexpr int32_t kMarkerHalfHeight = 10;
// Standard colours of the markers.
constexpr int kLineOuterColor = 15;
constexpr int kLineInnerColor = 17;
constexpr int kNeutralColor = 12;
constexpr int32_t kArrowInset = 15;
constexpr int32_t kBarb = 5;

UTranslatableString gMoveSelectedTracks("Move Selected Tracks");

// The window's time edit controller, when the column stands in a time editor.
PTimeEditController* timeEditControllerOf(UView* view)
{
    auto* window = fCast<UWindow>(view->getWindow());
    return window ? dynamic_cast<PTimeEditController*>(window->getController()) : nullptr;
}

int32_t middleOf(const URect& r) { return r.top + r.getHeight() / 2; }

// The insertion line: a 4-pixel band across the middle, lighter inside.
void drawInsertionLine(UDrawPort& port, USprite& sprite)
{
    const URect& r = sprite.getRect();
    const int32_t y = middleOf(r);
    port.setBrush(UBrush(kLineOuterColor));
    port.fillRect(URect(r.left, y - 2, r.right, y + 2));
    port.setBrush(UBrush(kLineInnerColor));
    port.fillRect(URect(r.left + 1, y - 1, r.right - 1, y + 1));
}

// Into a folder: an arrow from the middle leftwards with its barbs at the left end.
void drawFolderArrow(UDrawPort& port, USprite& sprite)
{
    const URect& r = sprite.getRect();
    const int32_t y = middleOf(r);
    const int32_t from = r.left + r.getWidth() / 2;
    const int32_t to = r.left + kArrowInset;
    UPen pen(kLineOuterColor);
    pen.width = 2;
    port.setPen(pen);
    port.moveTo(UPoint(from, y));
    port.lineTo(UPoint(to, y));
    port.moveTo(UPoint(to, y));
    port.lineTo(UPoint(to + kBarb, y - kBarb));
    port.moveTo(UPoint(to, y));
    port.lineTo(UPoint(to + kBarb, y + kBarb));
}

// No place to drop: a thin band across the middle.
void drawNeutral(UDrawPort& port, USprite& sprite)
{
    const URect& r = sprite.getRect();
    const int32_t y = middleOf(r);
    port.setBrush(UBrush(kNeutralColor));
    port.fillRect(URect(r.left, y - 1, r.right, y + 1));
}

// What the loop drew straight into the window's pixels goes to the screen.
void present(UView* view)
{
    if (auto* window = fCast<UWindow>(view->getWindow()))
        window->presentToLayer();
}

bool belongsToDeviceFolder(const MDataNode* list)
{
    return list && PArrangement::isAutomationFolder(list->getFirstUser());
}

bool contains(const std::vector<MTrackEvent*>& tracks, const MTrackEvent* track)
{
    return std::find(tracks.begin(), tracks.end(), track) != tracks.end();
}

} // namespace

struct PTrackControlList::DropTarget {
    bool valid = false;
    int32_t row = -1;             // the row under the mouse; the number of rows at the end
    int32_t insertRow = -1;       // the row whose top the insertion line marks
    bool intoFolder = false;      // the row is a folder and the tracks go into it
    MDataNode* list = nullptr;    // the destination list
    MTrackEvent* track = nullptr; // the target row's track; null at the end
};

void PTrackControlList::collectSubtree(MTrackEvent* track, std::vector<MTrackEvent*>& out)
{
    if (!track)
        return;
    out.push_back(track);
    const auto addTracksOf = [&out](MDataNode* node) {
        if (!node)
            return;
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(0));
        if (!accessor)
            return;
        while (MEvent* event = accessor->getNext())
            if (auto* child = fCast<MTrackEvent>(event))
                collectSubtree(child, out);
    };
    if (track->isKindOf<MFolderTrack>())
        addTracksOf(track->getNode());
    addTracksOf(track->getAutomationNode());
}

bool PTrackControlList::canMoveInto(MDataNode* destination, MTrackEvent* track) const
{
    MDataNode* current = track ? track->getParentNode() : nullptr;
    if (!destination || !current || &destination->getClass() != &current->getClass())
        return false;
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (PArrangement::isAutomationFolder(track) && (!root || destination != root->getNode()))
        return false;
    if (current->isKindOf<MAutomationNode>())
        return destination == current;
    if (belongsToDeviceFolder(destination) && destination != current)
        return false;
    if (belongsToDeviceFolder(current) && destination != current)
        return false;
    return true;
}

int32_t PTrackControlList::getContentBottom() const
{
    int32_t bottom = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        bottom = std::max(bottom, child->getSize().bottom);
    return bottom;
}

void PTrackControlList::dragHeights(const UPoint& where, PTrackControls* area)
{
    UController* ctrl = UController::get();
    if (ctrl)
        ctrl->setCursor(UCursor::get(kTrackControlListDragResizeCursor), this);
    if (!area || !trackList_ || !ctrl || !ctrl->detectDrag())
        return;
    PTimeEditController* editor = timeEditControllerOf(this);
    if (editor)
        editor->setZooming(true);
    trackList_->setHeightDrag(true);
    UNestedLoop& loop = UNestedLoop::get();
    const bool all = loop.getModifiers() == kTrackControlListDragCtrl;
    const int32_t top = area->getSize().top;
    auto* window = fCast<UWindow>(getWindow());
    int32_t lastHeight = area->getSize().getHeight();
    UPoint pointer = where;
    while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
        pointer = loop.getMousePosition();
        screenToLocal(pointer);
        const int32_t height = pointer.y - top;
        if (height == lastHeight)
            continue;
        lastHeight = height;
        if (window)
            window->setDeferDrawing(true);
        for (PTrackListEntry* entry : entries_)
            if (all || entry->isSelected())
                entry->setHeight(height);
        makePointVisible(pointer);
        FDependencies::flushDeferred();
        if (window) {
            window->setDeferDrawing(false);
            window->paint(false);
        }
        if (editor)
            editor->noteZoomDone();
    }
    trackList_->setHeightDrag(false);
    trackList_->layout(true);
    FDependencies::flushDeferred();
    makePointVisible(pointer);
    if (editor)
        editor->setZooming(false);
}

PTrackControlList::DropTarget PTrackControlList::findDropTarget(int32_t y, int32_t clickY, PTrackControls* dragged,
                                                                const std::vector<MTrackEvent*>& subtree) const
{
    DropTarget target;
    const URect& own = dragged->getSize();
    if (y >= own.top && y < own.bottom)
        return target;
    const bool down = y > clickY;
    const int32_t rows = static_cast<int32_t>(entries_.size());
    if (y < getContentBottom()) {
        target.row = 0;
        for (int32_t i = 0; i < rows; ++i)
            if (PTrackControls* area = findControls(entries_[i]); area && y >= area->getSize().top)
                target.row = i;
        target.insertRow = down ? target.row + 1 : target.row;
        target.track = entries_[target.row]->getTrack();
    } else {
        target.row = target.insertRow = rows;
    }
    if (target.track && contains(subtree, target.track))
        return DropTarget();
    if (target.track && target.track->isKindOf<MFolderTrack>()) {
        const int32_t middle = middleOf(findControls(entries_[target.row])->getSize());
        target.intoFolder = (down && y < middle) || (!down && y > middle);
    }
    MRoot* root = trackList_->getRoot();
    target.list = target.intoFolder ? target.track->getNode()
                  : target.track    ? target.track->getParentNode()
                  : root            ? root->getNode()
                                    : nullptr;
    if (!canMoveInto(target.list, dragged->getTrack()))
        return DropTarget();
    target.valid = true;
    return target;
}

bool PTrackControlList::moveSelectedTracks(const DropTarget& target, bool down)
{
    MRoot* root = trackList_->getRoot();
    if (!target.valid || !target.list || !root)
        return false;
    int32_t index = 0;
    if (target.intoFolder) {
        index = 0;
    } else if (target.track) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(target.list->createAccessor(0));
        index = accessor ? accessor->indexOf(target.track) : -1;
    } else {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(target.list->createAccessor(0));
        index = accessor ? accessor->count() : -1;
    }
    if (index < 0)
        return false;
    auto macro = fAdopt(new MMacroCommand);
    for (int32_t i = 0; i < trackList_->count(); ++i) {
        PTrackListEntry* entry = trackList_->entryAt(i);
        MTrackEvent* track = entry->getTrack();
        if (!entry->isSelected() || !track)
            continue;
        std::vector<MTrackEvent*> subtree;
        collectSubtree(track, subtree);
        if ((target.track && contains(subtree, target.track)) || !canMoveInto(target.list, track))
            continue;
        const bool fromElsewhere = track->getParentNode() != target.list;
        const int32_t at = index + (down && !target.intoFolder && fromElsewhere ? 1 : 0);
        macro->addCommand(new MMoveTrackCommand(track, target.list, at));
        if (!down || fromElsewhere)
            ++index;
    }
    if (macro->isEmpty())
        return false;
    macro->execute(gMoveSelectedTracks.getText(), root);
    return true;
}

void PTrackControlList::dragTracks(const UPoint& where, PTrackControls* area)
{
    if (!area || !trackList_ || !area->getTrack())
        return;
    PTimeEditController* editor = timeEditControllerOf(this);
    if (editor)
        editor->setTrackDragging(true);
    UNestedLoop& loop = UNestedLoop::get();
    UScroller scroller(kScrollMargin);
    scroller.reset();
    auto sprite = fAdopt(new USprite(URect(0, where.y - kMarkerHalfHeight, getWidth(), where.y + kMarkerHalfHeight), 0,
                                     drawNeutral, where, this));
    std::vector<MTrackEvent*> subtree;
    collectSubtree(area->getTrack(), subtree);
    DropTarget target;
    UPoint pointer = where;
    {
        UDrawPort port(this);
        sprite->show(port, sprite->getRect());
        present(this);
        while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
            const bool scrolls = scroller.check(this);
            if (scrolls) {
                sprite->hide(port);
                scroller.scroll();
            }
            pointer = loop.getMousePosition();
            screenToLocal(pointer);
            target = findDropTarget(pointer.y, where.y, area, subtree);
            int32_t markerY = pointer.y;
            if (!target.valid) {
                sprite->setDrawCallback(drawNeutral);
            } else if (target.intoFolder) {
                sprite->setDrawCallback(drawFolderArrow);
                markerY = middleOf(findControls(entries_[target.row])->getSize());
            } else {
                sprite->setDrawCallback(drawInsertionLine);
                markerY = target.insertRow < static_cast<int32_t>(entries_.size())
                              ? findControls(entries_[target.insertRow])->getSize().top
                              : getContentBottom();
            }
            if (sprite->isShown())
                sprite->hide(port);
            sprite->setPosition(UPoint(where.x, markerY));
            sprite->show(port, sprite->getRect());
            present(this);
        }
        sprite->hide(port);
        present(this);
    }
    if (target.valid)
        moveSelectedTracks(target, pointer.y > where.y);
    if (editor)
        editor->setTrackDragging(false);
}

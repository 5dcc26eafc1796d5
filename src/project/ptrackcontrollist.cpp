// The track column: control areas made for the track list's rows, laid out on its row scale, and
// the clicks that select tracks.
#include "project/ptrackcontrollist.h"

#include <algorithm>
#include <string>

#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/uscale.h"
#include "project/pplaintrackcontrols.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PTrackControlList, 0)

namespace {

constexpr int32_t kShift = 1;
constexpr int32_t kCtrl = 4;
// The standard cursor of vertical resizing.
constexpr int32_t kResizeCursor = 9;
// Rows of room added below the last area while heights are dragged.
constexpr int32_t kDragRoomRows = 20;

// A plain control area for every track until its kind supplies its own.
CmObject* makePlainControls(CmObject*, void*) { return new PPlainTrackControls; }
const bool gRegistered =
    FComponentRegistry::get() &&
    FComponentRegistry::get()->addViewComponent("MTrackEvent", PTrackControlList::kControlCategory, "Track Controls",
                                                makePlainControls);

UController* controller() { return UController::get(); }

UTranslatableString gTrackControlListAddTrack("Add %s Track");
UTranslatableString gAddMultipleTracks("Add Multiple Tracks...");
UTranslatableString gRemoveSelectedTracks("Remove Selected Tracks");
UTranslatableString gShowUsedAutomationForAll("Show Used Automation For All Tracks");

// The arrange window's command, when it exists and is enabled.
GCommand* enabledCommand(const char* category, const char* name)
{
    GCommand* command = GCommandManager::get().findCommand(category, name);
    return command && command->isEnabled() ? command : nullptr;
}

} // namespace

PTrackControlList::PTrackControlList(const URect& rect, PTrackList* trackList)
    : UView(rect, nullptr), trackList_(FRef<PTrackList>::retain(trackList))
{
    setWantsFocus(true);
    if (trackList_) {
        trackList_->addDependent(this);
        update(trackList_.get(), 1);
    }
}

PTrackControlList::PTrackControlList(const PTrackControlList& other) : UView(other) {}

PTrackControlList::~PTrackControlList()
{
    if (trackList_)
        trackList_->removeDependent(this);
    if (scale_)
        scale_->removeDependent(this);
}

void PTrackControlList::setScale(UScale* scale)
{
    if (scale == scale_.get())
        return;
    if (scale_)
        scale_->removeDependent(this);
    scale_ = FRef<UScale>::retain(scale);
    if (scale_)
        scale_->addDependent(this);
    layoutControls();
}

PTrackControls* PTrackControlList::findControls(const PTrackListEntry* entry) const
{
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* area = fCast<PTrackControls>(child); area && area->getTrackEntry() == entry)
            return area;
    return nullptr;
}

void PTrackControlList::createControl(PTrackListEntry* entry)
{
    entries_.push_back(entry);
    FComponentRegistry* registry = FComponentRegistry::get();
    MTrackEvent* track = entry->getTrack();
    CmObject* made = registry && track ? registry->createView(track, nullptr, kControlCategory, 0) : nullptr;
    auto* area = fCast<PTrackControls>(made);
    if (!area) {
        if (made)
            made->release();
        return;
    }
    area->setAttachment(static_cast<int32_t>(kAttachLeft | kAttachRight));
    area->setTrackEntry(entry);
    entry->addView(area);
    if (getWidth() == 0 && getParent() && getParent()->getWidth() > 0) {
        URect frame = getSize();
        frame.right = frame.left + getParent()->getWidth();
        setSize(frame, false);
    }
    area->setSize(URect(0, 0, getWidth(), entry->getHeight()), false);
    area->updateSize();
    addView(area); // the column takes the reference
}

void PTrackControlList::rebuildControls()
{
    // Areas of rows that went.
    for (UView* child = getFirstView(); child;) {
        UView* next = getNextView(child);
        auto* area = fCast<PTrackControls>(child);
        if (area && !trackList_->containsEntry(area->getTrackEntry())) {
            std::erase(entries_, area->getTrackEntry());
            if (PTrackListEntry* entry = area->getTrackEntry())
                entry->removeView(area);
            area->setTrackEntry(nullptr);
            removeView(area);
            area->release(); // the column's reference
        }
        child = next;
    }
    bool anySelected = false;
    for (int32_t i = 0; i < trackList_->count(); ++i) {
        PTrackListEntry* entry = trackList_->entryAt(i);
        if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
            createControl(entry);
        anySelected |= entry->isSelected();
    }
    // Children in row order: take them out (with the column's references) and put them back.
    std::vector<PTrackControls*> ordered;
    for (int32_t i = 0; i < trackList_->count(); ++i)
        if (PTrackControls* area = findControls(trackList_->entryAt(i))) {
            area->updateSize(); // the indentation may have changed
            ordered.push_back(area);
        }
    for (PTrackControls* area : ordered)
        removeView(area);
    entries_.clear();
    for (PTrackControls* area : ordered) {
        addView(area);
        entries_.push_back(area->getTrackEntry());
    }
    layoutControls();
    if (!anySelected)
        if (PTrackListEntry* first = trackList_->entryAt(0))
            first->setSelected(true);
}

void PTrackControlList::layoutControls()
{
    if (!getFirstView())
        return;
    int32_t top = 0;
    int32_t row = 1;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++row) {
        int32_t bottom = top;
        if (scale_)
            scale_->getItemPosition(row, bottom);
        else if (auto* area = fCast<PTrackControls>(child); area && area->getTrackEntry())
            bottom = top + area->getTrackEntry()->getHeight();
        const URect& size = child->getSize();
        if (size.top != top || size.bottom != bottom) {
            child->setSize(URect(size.left, top, size.right, bottom), false);
            child->updateSize();
            child->invalidate();
        }
        top = bottom;
    }
    URect frame = getSize();
    const int32_t defaultRow = scale_ ? scale_->getDefaultSize() : 0;
    frame.bottom = frame.top + top;
    if (trackList_ && (trackList_->getFlags() & PTrackList::kHeightDrag)) {
        frame.bottom += kDragRoomRows * defaultRow;
        setSize(frame, true);
    } else if (getParent()) {
        URect asked = frame;
        asked.bottom += defaultRow; // room for a double click below the last row
        getParent()->setChildSize(this, asked, true);
    } else {
        setSize(frame, true);
    }
}

int32_t PTrackControlList::getPreferredHeight() const
{
    int32_t bottom = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        bottom = std::max(bottom, child->getSize().bottom);
    if (scale_ && bottom != 0)
        bottom += scale_->getDefaultSize();
    if (UView* scroller = getScrollView())
        bottom = std::max(bottom, scroller->getHeight());
    if (scale_ && trackList_ && (trackList_->getFlags() & PTrackList::kHeightDrag))
        bottom += kDragRoomRows * scale_->getDefaultSize();
    return bottom;
}

void PTrackControlList::sizeChanged(const URect& oldClientRect)
{
    const int32_t preferred = getPreferredHeight();
    if (preferred != getHeight() && getParent()) {
        const bool propagate = (getFlags() & kPropagateResize) != 0;
        setPropagateResize(false);
        URect frame = getSize();
        frame.bottom = frame.top + preferred;
        getParent()->setChildSize(this, frame, false);
        setPropagateResize(propagate);
    }
    UView::sizeChanged(oldClientRect);
}

void PTrackControlList::update(CmObject* sender, int32_t code)
{
    if (sender && sender == trackList_.get()) {
        rebuildControls();
        return;
    }
    if (sender && sender == scale_.get()) {
        layoutControls();
        return;
    }
    UView::update(sender, code);
}

int32_t PTrackControlList::handleMessage(FMessage& message)
{
    auto* menu = fCast<UContextMenu>(message.getObject("ContextMenu"));
    auto* where = fCast<UPoint>(message.getObject("Where"));
    if (message.getId() != FMessageId::kContextMenuRequest || !menu || !where)
        return UView::handleMessage(message);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* area = fCast<PTrackControls>(child); area && area->getSize().pointInside(*where))
            selectByClick(area->getTrackEntry(), 0);
    if (FComponentRegistry* registry = FComponentRegistry::get()) {
        for (int32_t i = 0; i < registry->countComponents("Track Class"); ++i) {
            const char* name = registry->getComponentName("Track Class", i);
            if (!name)
                continue;
            // The translated text is no format: only its "%s" takes the kind's name.
            std::string title = gTrackControlListAddTrack.getText();
            if (const size_t at = title.find("%s"); at != std::string::npos)
                title.replace(at, 2, UTranslator::get().translate(name));
            menu->addCommand("AddTrack", name, title.c_str());
        }
    }
    menu->addItem(UMenuItem::kSeparatorText);
    menu->addCommand("AddTrack", "Multiple", gAddMultipleTracks.getText());
    if (enabledCommand("Project", "Remove Track"))
        menu->addCommand("Project", "Remove Track", gRemoveSelectedTracks.getText());
    if (enabledCommand("Project", "Show Used Automation"))
        menu->addCommand("Project", "Show Used Automation", gShowUsedAutomationForAll.getText());
    if (GCommand* hide = enabledCommand("Project", "Hide All Automation"))
        menu->addCommand("Project", "Hide All Automation", hide->getTitle().getText());
    return 2;
}

bool PTrackControlList::isOnResizeEdge(const UView* area, const UPoint& where)
{
    const URect& size = area->getSize();
    return where.y > size.bottom - kResizeEdge && where.y < size.bottom && where.x > size.left + kResizeInset;
}

bool PTrackControlList::onMouseMove(const UPoint& where)
{
    bool onEdge = false;
    for (UView* child = getFirstView(); child && !onEdge; child = getNextView(child))
        onEdge = child->getSize().pointInside(where) && isOnResizeEdge(child, where);
    if (UController* ctrl = controller())
        ctrl->setCursor(onEdge ? UCursor::get(kResizeCursor) : nullptr, this);
    return true;
}

void PTrackControlList::selectByClick(PTrackListEntry* entry, int32_t modifiers)
{
    if (!entry || !trackList_)
        return;
    if (modifiers & (kShift | kCtrl)) {
        if (entry->isSelected()) {
            entry->setSelected(false);
            return;
        }
        PTrackListEntry* first = trackList_->firstSelected();
        entry->setSelected(true);
        if ((modifiers & kShift) && first) {
            const int32_t from = trackList_->indexOfEntry(first);
            const int32_t to = trackList_->indexOfEntry(entry);
            for (int32_t i = std::min(from, to); i <= std::max(from, to); ++i)
                trackList_->entryAt(i)->setSelected(true);
        }
        return;
    }
    if (!entry->isSelected()) {
        trackList_->deselectAll();
        entry->setSelected(true);
    }
}

bool PTrackControlList::onMouseDown(const UPoint& where)
{
    UView* hit = nullptr;
    for (UView* child = getLastView(); child && !hit; child = getPreviousView(child))
        if (child->getSize().pointInside(where))
            hit = child;
    UController* ctrl = controller();
    if (!hit) {
        if (ctrl && ctrl->detectDoubleClick())
            if (GCommand* command = GCommandManager::get().findCommand("AddTrack", "Default"))
                command->execute(0);
        return true;
    }
    auto* area = fCast<PTrackControls>(hit);
    if (!area)
        return true;
    const bool onEdge = isOnResizeEdge(area, where);
    const int32_t modifiers = ctrl ? ctrl->getModifiers() : 0;
    if (!onEdge) {
        // Buttons and knobs of the area work without changing the selection.
        UView* deepest = findViewAt(where, true);
        if (deepest && deepest->isKindOf<UControl>() && !deepest->isKindOf<UTextEdit>() && UView::onMouseDown(where))
            return true;
    }
    PTrackListEntry* entry = area->getTrackEntry();
    const bool wasSelected = entry && entry->isSelected();
    selectByClick(entry, modifiers);
    if (modifiers & (kShift | kCtrl)) {
        if (onEdge)
            dragHeights(where, area);
        else if (!(modifiers & kShift))
            UView::onMouseDown(where);
        return true;
    }
    if (onEdge) {
        dragHeights(where, area);
        return true;
    }
    if (UView::onMouseDown(where))
        return true;
    if (ctrl && ctrl->detectDrag()) {
        dragTracks(where, area);
    } else if (wasSelected && trackList_) {
        // A click on a row of several selected ones makes it the only one.
        trackList_->deselectAll();
        entry->setSelected(true);
    }
    return true;
}

// The track list: rows that follow the root's tracks, heights laid out on the row scale, the user's
// row height value, the selection notices and the legacy record of older projects.
#include "timeedit/rows/ptracklist.h"

#include <algorithm>

#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/storage/farchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/values/uscrollvalue.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklistentry.h"

OX_REGISTER_CLASS(PTrackList, 0)

namespace {

constexpr const char* kTrackListSection = "Tracklist";
constexpr const char* kSnappedKey = "Snapped";
// The row height value's style: whole steps shown as a number.
constexpr int32_t kRowHeightStyle = 4;

// Every engine root gets a track list.
MRootPart* makeTrackList(MRoot* root) { return new PTrackList(root); }
const bool gRegistered = (MRootPart::registerMaker(MRoot::kTrackListPart, makeTrackList), true);

FDefaults* settings()
{
    FDefaultPool* pool = FDefaultPool::get();
    return pool ? pool->getSection(kTrackListSection, 0, true) : nullptr;
}

} // namespace

PTrackList::PTrackList(MRoot* root)
{
    if (FDefaults* section = settings()) {
        int32_t snapped = 0;
        if (section->findInt(kSnappedKey, &snapped) && snapped != 0)
            flags_ |= kSnapped;
    }
    makeValues();
    setTrackList(root);
}

PTrackList::PTrackList(const PTrackList& other) : MRootPart(other), flags_(other.flags_ & kSnapped)
{
    makeValues();
    setTrackList(other.root_);
}

PTrackList::~PTrackList()
{
    FMessenger::cancelMessages(this);
    setTrackList(nullptr);
    if (rowHeight_)
        rowHeight_->setTarget(nullptr, 0);
    for (auto& entry : entries_)
        entry->setTrackList(nullptr);
}

void PTrackList::makeValues()
{
    rowHeight_ = FRef<UIntValue>::adopt(new UIntValue(0, kMaxRows));
    rowHeight_->setStyle(kRowHeightStyle);
    rowHeight_->setTarget(this, 0);
    applyRowHeightRange();
    rowHeight_->setValue(isSnapped() ? 2 : kDefaultHeight);
    lastRowHeight_ = rowHeight_->getValue();
    scale_ = FRef<UScale>::adopt(new UScale);
    scale_->setDefaultSize(kDefaultRowSize);
    scroll_ = FRef<UScrollValue>::adopt(new UScrollValue(0, 0));
}

void PTrackList::applyRowHeightRange()
{
    if (isSnapped()) {
        rowHeight_->setMin(0);
        rowHeight_->setMax(kMaxRows);
    } else {
        rowHeight_->setMax(kMaxHeight);
        rowHeight_->setMin(kMinHeight);
    }
}

void PTrackList::setTrackList(MRoot* root)
{
    if (root == root_)
        return;
    if (root_)
        root_->removeDependent(this);
    root_ = root;
    if (root_) {
        root_->addDependent(this);
        rebuild();
    } else {
        entries_.clear();
    }
}

PTrackList* PTrackList::of(const MRoot* root)
{
    return root ? fCast<PTrackList>(root->getTrackListModel()) : nullptr;
}

PTrackListEntry* PTrackList::entryAt(int32_t index) const
{
    return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t PTrackList::indexOfEntry(const PTrackListEntry* entry) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (entries_[static_cast<size_t>(i)].get() == entry)
            return i;
    return -1;
}

PTrackListEntry* PTrackList::findEntry(const MTrackEvent* track) const { return entryAt(indexOfTrack(track)); }

int32_t PTrackList::indexOfTrack(const MTrackEvent* track) const
{
    if (!track)
        return -1;
    for (int32_t i = 0; i < count(); ++i)
        if (entries_[static_cast<size_t>(i)]->getTrack() == track)
            return i;
    return -1;
}

MTrackEvent* PTrackList::getTrackAt(int32_t index) const
{
    PTrackListEntry* entry = entryAt(index);
    return entry ? entry->getTrack() : nullptr;
}

void PTrackList::announceListChanged()
{
    layout(false);
    deferChanged(1);
}

void PTrackList::insertAt(int32_t index, PTrackListEntry* entry)
{
    if (index < 0 || index > count())
        index = count();
    entry->setTrackList(this);
    entries_.insert(entries_.begin() + index, FRef<PTrackListEntry>::retain(entry));
}

bool PTrackList::insertEntry(int32_t index, PTrackListEntry* entry)
{
    if (!entry)
        return false;
    insertAt(index, entry);
    announceListChanged();
    return true;
}

PTrackListEntry* PTrackList::insertTrack(int32_t index, MTrackEvent* track)
{
    if (!track)
        return nullptr;
    auto entry = FRef<PTrackListEntry>::adopt(new PTrackListEntry(track, this));
    return insertEntry(index, entry.get()) ? entry.get() : nullptr;
}

PTrackListEntry* PTrackList::insertTrackAfter(const MTrackEvent* refTrack, MTrackEvent* track)
{
    const int32_t index = indexOfTrack(refTrack);
    return insertTrack(index >= 0 ? index + 1 : -1, track);
}

PTrackListEntry* PTrackList::insertTrackBefore(const MTrackEvent* refTrack, MTrackEvent* track)
{
    return insertTrack(indexOfTrack(refTrack), track);
}

bool PTrackList::removeTrack(const MTrackEvent* track)
{
    std::erase_if(entries_, [track](const FRef<PTrackListEntry>& entry) { return entry->getTrack() == track; });
    announceListChanged();
    postSelectionChanged();
    return true;
}

bool PTrackList::removeEntry(PTrackListEntry* entry)
{
    const int32_t index = indexOfEntry(entry);
    if (index < 0)
        return false;
    entries_.erase(entries_.begin() + index);
    postSelectionChanged();
    announceListChanged();
    return true;
}

void PTrackList::collectRows(MTrackList* node, std::vector<PTrackListEntry*>& rows)
{
    if (!node)
        return;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        auto* track = fCast<MTrackEvent>(node->getEventAt(i));
        if (!track)
            continue;
        if (auto* automation = fCast<MAutomationTrackEvent>(track); automation && !automation->isShown())
            continue;
        PTrackListEntry* entry = findEntry(track);
        if (!entry) {
            entry = new PTrackListEntry(track, this);
            rows.push_back(entry); // the new entry's creation reference
        } else {
            entry->retain();
            rows.push_back(entry);
        }
        if (auto* folder = fCast<MFolderTrack>(track); folder && folder->isExpanded())
            collectRows(fCast<MTrackList>(folder->getNode()), rows);
        if (MAutomationNode* automation = track->getAutomationNode(); automation && automation->isExpanded())
            collectRows(automation, rows);
    }
}

void PTrackList::rebuild()
{
    std::vector<PTrackListEntry*> rows; // one reference each
    if (root_)
        collectRows(fCast<MTrackList>(root_->getNode()), rows);
    bool removed = false;
    for (const auto& entry : entries_)
        if (std::find(rows.begin(), rows.end(), entry.get()) == rows.end())
            removed = true;
    entries_.clear();
    for (PTrackListEntry* entry : rows)
        entries_.push_back(FRef<PTrackListEntry>::adopt(entry));
    announceListChanged();
    if (removed)
        postSelectionChanged();
}

void PTrackList::setTrackSelected(const MTrackEvent* track, bool selected)
{
    if (PTrackListEntry* entry = findEntry(track))
        entry->setSelected(selected);
}

void PTrackList::invalidateTrackControls(const MTrackEvent* track)
{
    PTrackListEntry* entry = findEntry(track);
    for (int32_t i = 0; entry && i < entry->countViews(); ++i)
        if (UView* view = entry->viewAt(i); view->isKindOf<PTrackControls>())
            view->invalidate();
}

void PTrackList::deselectAll()
{
    // A copy: deselecting may post notices but never changes the rows.
    const auto rows = entries_;
    for (const auto& entry : rows)
        if (entry->isSelected())
            entry->setSelected(false);
}

PTrackListEntry* PTrackList::firstSelected() const
{
    for (const auto& entry : entries_)
        if (entry->isSelected())
            return entry.get();
    return nullptr;
}

int32_t PTrackList::getEntryTop(int32_t index) const
{
    int32_t top = 0;
    for (int32_t i = 0; i < index && i < count(); ++i)
        top += entries_[static_cast<size_t>(i)]->getHeight();
    return top;
}

void PTrackList::setSnapped(bool on)
{
    if (on == isSnapped())
        return;
    flags_ = on ? (flags_ | kSnapped) : (flags_ & ~kSnapped);
    if (FDefaults* section = settings())
        section->setInt(kSnappedKey, on ? 1 : 0);
    applyRowHeightRange();
    layout(false);
}

void PTrackList::layout(bool now)
{
    if (layoutHeld_)
        return;
    scale_->setNotify(false);
    scale_->clearItemSizes();
    int64_t sum = 0;
    for (int32_t i = 0; i < count(); ++i) {
        const PTrackListEntry& entry = *entries_[static_cast<size_t>(i)];
        scale_->setItemSize(i + 1, entry.getHeight());
        sum += isSnapped() ? entry.getRows() : entry.getHeight();
    }
    if (count() > 0) {
        rowHeight_->setValue(static_cast<int32_t>(sum / count()));
        lastRowHeight_ = rowHeight_->getValue();
    }
    scale_->setNotify(true);
    if (now)
        scale_->changed(1);
    else
        scale_->deferChanged(1);
}

// ---- Notices

void PTrackList::postSelectionChanged()
{
    if (!(flags_ & (kSelectionPending | kSyncPending)))
        FMessenger::postMessage(this, new FMessage(kPendingMessage));
    flags_ |= kSelectionPending;
}

void PTrackList::postSelectionSync()
{
    if (!(flags_ & (kSelectionPending | kSyncPending)))
        FMessenger::postMessage(this, new FMessage(kPendingMessage));
    flags_ |= kSyncPending;
}

void PTrackList::deliverPending()
{
    if (flags_ & kSyncPending) {
        flags_ &= ~kSyncPending;
        // The tracks' mixer selection values: a pass that would only deselect is left alone.
        std::vector<PTrackListEntry*> select, deselect;
        for (const auto& entry : entries_) {
            MTrackEvent* track = entry->getTrack();
            const auto* slot = track ? track->getAttributes().find(MTrackEvent::kSelectionId) : nullptr;
            auto* value = slot ? fCast<UValue>(slot->getObject()) : nullptr;
            if (!value)
                continue;
            const bool wanted = value->getValue() > 0;
            if (wanted != entry->isSelected())
                (wanted ? select : deselect).push_back(entry.get());
        }
        if (deselect.empty() || !select.empty()) {
            for (PTrackListEntry* entry : deselect)
                entry->setSelected(false);
            for (PTrackListEntry* entry : select)
                entry->setSelected(true);
        }
    }
    if (flags_ & kSelectionPending) {
        flags_ &= ~kSelectionPending;
        auto* notice = new FMessage("Selection Changed");
        notice->setObject("Model", root_, false);
        notice->setObject("Initiator", this, false);
        FMessenger::postMessage(UDesktop::get(), notice);
        soloFollowsSelection();
    }
}

void PTrackList::rowHeightChanged()
{
    const int32_t value = rowHeight_->getValue();
    const int32_t delta = value - lastRowHeight_;
    lastRowHeight_ = value;
    if (delta == 0)
        return;
    const float scrolled = scroll_->getNormalized();
    layoutHeld_ = true;
    for (const auto& entry : entries_) {
        if (isSnapped())
            entry->setRows(entry->getRows() + delta);
        else
            entry->setHeight(entry->getHeight() + delta);
    }
    layoutHeld_ = false;
    layout(true);
    scroll_->setNormalized(scrolled);
    FDependencies::flushDeferred();
}

void PTrackList::update(CmObject* sender, int32_t code)
{
    if (sender && sender == rowHeight_.get()) {
        rowHeightChanged();
        return;
    }
    if (sender && root_ && sender == root_) {
        MDataNode* node = root_->getNode();
        if (node && (node->getFlags() & MDataNode::kEventsChanged))
            rebuild();
        return;
    }
    MRootPart::update(sender, code);
}

int32_t PTrackList::handleMessage(FMessage& message)
{
    if (message.getId() == kPendingMessage) {
        deliverPending();
        return 1;
    }
    if (message.isName("Zoom Vertical"))
        return zoomVertical(message);
    const bool execute = message.getId() == FMessageId::kActionExecute;
    if (execute || message.getId() == FMessageId::kActionQueryState)
        if (const int32_t answer = handleZoomCommand(message, !execute); answer != 0)
            return answer;
    return MRootPart::handleMessage(message);
}

// ---- The legacy record

bool PTrackList::readFrom(FArchive& archive)
{
    // Older projects stored the rows: a count, then per row a track and five numbers. Nothing of it
    // is kept (the heights live in the tracks). The count comes from the file: the rows end where
    // the data does, or at the first row that cannot be read.
    FStream* stream = archive.stream;
    int32_t rows = 0;
    if (!stream || !stream->readInt32(&rows))
        return false;
    constexpr int64_t kMinRowSize = 5 * 4;
    if (rows < 0 || int64_t(rows) * kMinRowSize > fBytesLeft(*stream)) {
        fLog(FLog::kStorage, "track list record: %d rows cannot fit the data left", rows);
        return false;
    }
    for (int32_t i = 0; i < rows; ++i) {
        CmObject* track = archive.readObject("MTrackEvent", true);
        if (track && !archive.keepObject(track)) // kept: a later slot may refer to it
            track->release();
        else if (archive.error != 0)
            return false;
        int32_t values[5] = {};
        if (!stream->readInt32Array(values, 5))
            return false;
    }
    return true;
}

// Projects no longer store the list; should one be written, it is an empty record that reads back.
bool PTrackList::writeTo(FArchive& archive) { return archive.stream && archive.stream->writeInt32(0); }

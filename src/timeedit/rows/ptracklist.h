// PTrackList: the project window's model of its track rows: one entry per shown track of the engine
// root (folder contents and shown automation tracks flattened in drawing order), the rows' heights
// with their row scale, the vertical scroll value, the row height value and the track zoom commands.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mrootpart.h"
#include "frame/base/fref.h"

class FMessage;
class MRoot;
class MTrackEvent;
class MTrackList;
class PTrackListEntry;
class UIntValue;
class UScale;
class UScrollValue;
class UView;

// The root part MRoot::kTrackListPart: the engine root holds one reference. Main thread. It holds its
// root without a reference (it is one of the root's dependents): the root detaches it before it dies.
// Notices to the rest of the window go out deferred, so that a burst of selection changes posts one
// "Selection Changed" per pass of the message loop.
class PTrackList : public MRootPart {
    OX_CLASS(PTrackList, MRootPart)
public:
    // Heights in pixels: one row unit is 17 pixels, n rows are 17n + 2, 0 rows the minimum of 13.
    static constexpr int32_t kRowUnit = 17;
    static constexpr int32_t kMinHeight = 13;
    static constexpr int32_t kMaxHeight = 376;
    static constexpr int32_t kMaxRows = 22;
    static constexpr int32_t kDefaultHeight = 36;
    static constexpr int32_t kDefaultRowSize = 35;
    // The message the list posts to itself for its pending notices.
    static constexpr int32_t kPendingMessage = 1000;
    // Flags.
    static constexpr uint16_t kHeightDrag = 0x1;
    static constexpr uint16_t kSelectionPending = 0x2;
    static constexpr uint16_t kSnapped = 0x4;
    static constexpr uint16_t kSyncPending = 0x8;

    static constexpr int32_t heightOfRows(int32_t rows) { return rows > 0 ? rows * kRowUnit + 2 : kMinHeight; }

    PTrackList() : PTrackList(nullptr) {}
    explicit PTrackList(MRoot* root);
    // A list of the same root with its own values; its entries are made anew from the root.
    PTrackList(const PTrackList& other);
    PTrackList& operator=(const PTrackList&) = delete;
    ~PTrackList() override;

    // Attaches the list to a root (it becomes the root's dependent); null detaches it.
    void setTrackList(MRoot* root);
    void attachRoot(MRoot* root) override { setTrackList(root); }
    MRoot* getRoot() const { return root_; }
    // The root's track-list model, or null.
    static PTrackList* of(const MRoot* root);

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // Null out of range.
    PTrackListEntry* entryAt(int32_t index) const;
    int32_t indexOfEntry(const PTrackListEntry* entry) const;
    bool containsEntry(const PTrackListEntry* entry) const { return indexOfEntry(entry) >= 0; }
    PTrackListEntry* findEntry(const MTrackEvent* track) const;
    int32_t indexOfTrack(const MTrackEvent* track) const;
    bool containsTrack(const MTrackEvent* track) const { return indexOfTrack(track) >= 0; }
    // Older callers' names for the rows.
    int32_t countEntries() const { return count(); }
    MTrackEvent* getTrackAt(int32_t index) const;

    // A new entry for the track at the index (appended when negative or past the end); null for
    // no track.
    PTrackListEntry* insertTrack(int32_t index, MTrackEvent* track);
    PTrackListEntry* insertTrackAfter(const MTrackEvent* refTrack, MTrackEvent* track);
    PTrackListEntry* insertTrackBefore(const MTrackEvent* refTrack, MTrackEvent* track);
    // Takes a reference of its own; false for none.
    bool insertEntry(int32_t index, PTrackListEntry* entry);
    bool removeTrack(const MTrackEvent* track);
    bool removeEntry(PTrackListEntry* entry);
    // Makes the rows follow the root's tracks, open folders and shown automation tracks again.
    void rebuild();

    void setTrackSelected(const MTrackEvent* track, bool selected);
    void invalidateTrackControls(const MTrackEvent* track);
    void deselectAll();
    PTrackListEntry* firstSelected() const;

    // Row i + 1 of the scale holds the height of entry i; the top of entry i is its position of row i.
    UScale* getScale() const { return scale_.get(); }
    int32_t getEntryTop(int32_t index) const;
    UScrollValue* getScrollValue() const { return scroll_.get(); }
    UIntValue* getRowHeightValue() const { return rowHeight_.get(); }
    uint16_t getFlags() const { return flags_; }
    void setHeightDrag(bool on) { flags_ = on ? (flags_ | kHeightDrag) : (flags_ & ~kHeightDrag); }

    bool isSnapped() const { return flags_ & kSnapped; }
    // Kept in the settings ("Tracklist", "Snapped"); the heights stay as they are.
    void setSnapped(bool on);
    // Rebuilds the row scale from the heights; `now` announces at once, else deferred. Does nothing
    // while a zoom holds the layout back.
    void layout(bool now);

    void postSelectionChanged();
    void postSelectionSync();
    void syncSelection() override { postSelectionSync(); }

    // Track zoom. Modes of zoomTracks.
    static constexpr int32_t kZoomIn = 0;
    static constexpr int32_t kZoomOut = 1;
    static constexpr int32_t kZoomExclusive = 2;
    // Changes the rows of the selected tracks (exclusive: all others 1 row); true when one changed.
    bool zoomTracks(int32_t mode);
    // Every track n rows (0: minimal), scrolling the view's scroll view to keep the rows in sight.
    bool zoomRows(UView* view, int32_t rows);
    // n tracks fill the view's visible height (`full` scrolls to the top); 1 done, -1 refused.
    int32_t zoomToTracks(UView* view, int32_t tracks, bool full);
    // The rows between two positions fill the view's visible height.
    int32_t zoomVertical(FMessage& message);

    // Dependency notices: the root's changes of tracks and the user's row height changes.
    void update(CmObject* sender, int32_t code) override;
    // The legacy record of older projects, read and discarded.
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    // The pending notices, the track zoom commands and "Zoom Vertical".
    int32_t handleMessage(FMessage& message) override;

private:
    friend class PTrackListEntry;
    // Batches height changes: layout does nothing while held.
    class LayoutHold;

    void makeValues();
    void applyRowHeightRange();
    void insertAt(int32_t index, PTrackListEntry* entry);
    void announceListChanged();
    void collectRows(MTrackList* node, std::vector<PTrackListEntry*>& rows);
    void deliverPending();
    // While a track is soloed, the solo moves to the tracks the user selects.
    void soloFollowsSelection();
    void rowHeightChanged();
    int32_t handleZoomCommand(FMessage& message, bool query);
    int32_t forwardToSelected(FMessage& message);
    void scrollTo(UView* view, int32_t position);

    std::vector<FRef<PTrackListEntry>> entries_;
    MRoot* root_ = nullptr; // not counted: the list is its dependent
    FRef<UScale> scale_;
    FRef<UIntValue> rowHeight_;
    int32_t lastRowHeight_ = 0;
    FRef<UScrollValue> scroll_;
    uint16_t flags_ = 0;
    bool layoutHeld_ = false;
};

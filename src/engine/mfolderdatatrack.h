// MFolderDataTrack: the track event behind a folder's lane: blocks that span the events of all the
// folder's tracks, overlapping ones merged, rebuilt whenever the folder's content changes; and the
// walks over the folder's tracks that editing the blocks uses.
#pragma once

#include <memory>
#include <vector>

#include "engine/mfolderrange.h"
#include "engine/mfoldertrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtransferfoldersource.h"
#include "transport/tgtransport.h"

class MCommandBuilder;
class MContext;
class MEditCandidateList;
class MEditContext;
class MFolderDataEvent;
class MTransferFolder;
class MTransferTrack;

// Releases a shared object when its holder goes.
struct MReleaseObject {
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};
using MEditContextList = std::vector<std::unique_ptr<MEditContext, MReleaseObject>>;

// Made and destroyed by the folder's lane view, which holds the creation reference; it belongs to no
// track list. Main thread; the transport calls the punch listener under its own lock, which only
// leaves the listeners and posts a message. Holds one reference to the folder context.
class MFolderDataTrack : public MTrackEvent, public MTransferFolderSource, private TransportRecordListener {
    OX_CLASS(MFolderDataTrack, MTrackEvent)
public:
    // Track flag: a track directly in the folder counts in musical time.
    static constexpr uint32_t kTempoDependent = 0x20;

    // Only for the class factory: no context, no blocks.
    MFolderDataTrack();
    // Links itself into the folder track's "Data" attribute and builds the blocks.
    explicit MFolderDataTrack(MEditContext* folderContext);
    // The track-event part and a reference of its own to the context; a copy is not linked.
    MFolderDataTrack(const MFolderDataTrack& other);
    ~MFolderDataTrack() override;

    // Changes of the folder's node and of the tempo track, passed on by the folder track.
    void update(CmObject* sender, int32_t code) override;
    // "Rebuild", posted at punch-out.
    int32_t handleMessage(FMessage& message) override;
    MEvent* copyEvent(int32_t) override { return nullptr; }
    // The blocks keep seconds.
    void setDomain(const TTimeDomain&) override {}
    MEventEditMethods* getEditMethods() override;
    bool isFolderTrack() const override { return true; }

    MFolderTrack* getFolderTrack() const override;
    MEditContext* getFolderContext() const { return context_.get(); }
    bool isFrozen() const { return hasRecordFlag(); }
    bool isTempoDependent() const { return getTrackFlags() & kTempoDependent; }

    // Full: the blocks anew from the folder's content; otherwise only their mute states.
    void rebuild(bool full);
    // Adds the events of the context's node, and of the tracks below it, to the blocks.
    void collectRanges(MContext* context, MFolderRanges& ranges);
    // How many of the listed events are muted, less how many are not.
    static int32_t muteVote(const MEditCandidateList& candidates);

    // The candidates of a block (the list stays the block's); null when the context is not a
    // folder data track's or the event no block.
    static MEditCandidateList* getCandidates(MContext* context, MEvent* event);
    // The events lying wholly inside the block's span, each with its track's context.
    void collectCandidates(MFolderDataEvent* block, MEditCandidateList& list);
    void collectCandidatesInWindow(MContext* context, double from, double to, MEditCandidateList& list);
    // The folder's tracks depth first: each followed at once by the tracks inside it.
    void collectTracks(std::vector<MTrackEvent*>& tracks);
    // A child edit context for each of the folder's tracks, in the same order.
    void collectContexts(MEditContextList& contexts);

    // Copies of the events under the selected blocks between the times (seconds), a row for each
    // run of events of one track, numbered by the track's place in the folder; null when nothing
    // was copied.
    MTransferFolder* copyRange(MContext* context, const std::vector<MEvent*>& selection, double from,
                               double to) override;
    // One row of copies of the events (of one context), cut to the times and relative to from.
    static MTransferTrack* buildTransferTrack(const std::vector<MEvent*>& events, MContext* context, double from,
                                              double to);
    // Adds to the builder the insertion of every row's events into the folder's track of the row's
    // number, placed from `from` and cut at `to`; false at the first row that cannot be placed
    // (what earlier rows added stays in the builder).
    bool pasteRange(MCommandBuilder& builder, MTransferFolder* folder, double from, double to, bool shared);

private:
    bool punchIn(double seconds) override;
    bool punchOut(double seconds) override;
    void refreshMutes();
    void collectTracksOf(MDataNode* node, std::vector<MTrackEvent*>& tracks, int32_t depth);
    void collectContextsOf(MContext* holder, MEditContextList& contexts, int32_t depth);

    FRef<MEditContext> context_;
    bool listening_ = false;
};

// MFolderDataEvent: one block on a folder's lane, standing for the events of the folder's tracks
// that it covers; its start and length are seconds.
#pragma once

#include "engine/mevent.h"

class MEditCandidateList;
class MFolderDataTrack;

// Made by its folder data track and held by the track's own list node; main thread. The temporary
// attributes "Prnt" (the track, not owned) and "SubL" (the candidates, owned) are neither copied
// nor stored.
class MFolderDataEvent : public MEvent {
    OX_CLASS(MFolderDataEvent, MEvent)
public:
    static constexpr uint32_t kParentId = mFourCC("Prnt");
    static constexpr uint32_t kCandidatesId = mFourCC("SubL");

    MFolderDataEvent() = default;
    MFolderDataEvent(const MFolderDataEvent& other);

    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double length) override { length_ = length; }
    double getLength() const override { return length_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    // Not while the track that made the block is frozen by a recording.
    bool isEditable() const override;
    // The block shows the folder's name and cannot be renamed.
    int32_t setName(const char*) override { return 0; }
    const char* getName() const override;
    bool split(const MContext*, double, MEvent** left, MEvent** right) override;
    MEvent* glue(MContext*, MEvent*) override { return nullptr; }

    // The track in "Prnt" when it is a folder data track; null otherwise.
    MFolderDataTrack* getDataTrack() const;
    void setDataTrack(MFolderDataTrack* track);
    // The list in "SubL" when it is a candidate list; null otherwise.
    MEditCandidateList* getCandidateList() const;
    // Takes over the list (null removes the entry).
    void setCandidateList(MEditCandidateList* list);

private:
    double start_ = 0.0;
    double length_ = 0.0;
    MDataNode* parent_ = nullptr; // not counted: the node holds the event
};

// MInsertTrackCommand, MRemoveTrackCommand and MMoveTrackCommand: tracks put into, taken out of
// and moved within or between track lists, at a position.
#pragma once

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted command, main thread. Owns the track's reference while the track lies outside
// the model (not done, or undone) and releases it then on destruction while flag 0x1 is set.
class MInsertTrackCommand : public MCommand {
    OX_CLASS(MInsertTrackCommand, MCommand)
public:
    enum InsertTrackFlags : uint16_t { kMakeUniqueName = 0x8 };

    explicit MInsertTrackCommand(MEvent* track = nullptr, MDataNode* node = nullptr, int32_t index = 0)
        : event_(track), node_(node), index_(index)
    {
    }
    MInsertTrackCommand(const MInsertTrackCommand& other);
    ~MInsertTrackCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

private:
    bool ownsEvent() const;

    MEvent* event_;
    MDataNode* node_;
    int32_t index_;
    bool inserted_ = false; // whether the last do put the track in
};

// Reference-counted command, main thread. Owns the track's reference while it is done.
class MRemoveTrackCommand : public MCommand {
    OX_CLASS(MRemoveTrackCommand, MCommand)
public:
    explicit MRemoveTrackCommand(MEvent* track = nullptr, MDataNode* node = nullptr) : event_(track), node_(node) {}
    MRemoveTrackCommand(const MRemoveTrackCommand& other);
    ~MRemoveTrackCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    int32_t getIndex() const { return index_; }

private:
    bool ownsEvent() const;

    MEvent* event_;
    MDataNode* node_;
    int32_t index_ = -1; // recorded by the first do
    bool removed_ = false;
};

// Reference-counted command, main thread; the track always stays in the model, so it owns nothing.
// Do and undo are the same exchange of the track's place with the stored one.
class MMoveTrackCommand : public MCommand {
    OX_CLASS(MMoveTrackCommand, MCommand)
public:
    explicit MMoveTrackCommand(MEvent* track = nullptr, MDataNode* node = nullptr, int32_t index = 0)
        : event_(track), node_(node), index_(index)
    {
    }

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    MDataNode* getNode() const { return node_; }
    int32_t getIndex() const { return index_; }

private:
    MEvent* event_;
    MDataNode* node_;
    int32_t index_;
};

// Gives the device side of every track below the root its running number, from 1, in track order
// (a folder's tracks follow the folder).
void mRenumberTracks(MRoot* root);

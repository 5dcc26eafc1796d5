// MFolderDataEditMethods: the edit methods of the blocks on a folder's lane: removing, muting and
// range edits act on the events of the folder's tracks that the blocks cover.
#pragma once

#include "engine/meventeditmethods.h"

// One instance serves every folder data track (getInstance), made on first use and kept to the end
// of the program. Stateless; main thread.
class MFolderDataEditMethods : public MEventEditMethods {
public:
    static MFolderDataEditMethods& getInstance();

    // Blocks themselves are never copied.
    bool copyEvents(MRoot*, const std::vector<MEvent*>&, std::vector<MEvent*>&, int32_t) override { return false; }
    // The removal of every covered event goes into the builder.
    bool removeEvent(MCommandBuilder& builder, MContext* context, MEvent* event) override;
    // Mutes the covered events at once, through their own tracks' edit methods.
    bool setMuted(MContext* context, MEvent* event, bool muted) override;
    // The range edits reach every track of the folder, nested ones included. While the folder is
    // expanded, inserting silence is refused and the others only go on in a test or when the
    // builder's edit takes part in exactly one context.
    bool insertSilence(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                       bool keepLocal, MAccessor* accessor) override;
    bool deleteTime(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                    bool keepLocal, MAccessor* accessor) override;
    bool deleteRange(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                     MAccessor* accessor, bool force) override;
    bool splitRange(MCommandBuilder& builder, MContext* context, double at, double length, bool testOnly,
                    bool selectedOnly, MAccessor* accessor) override;
    // A transfer folder with the range copy of each of the folder's tracks, numbered in track
    // order; null when no track gave one.
    MTransferTrack* copyRange(MContext* context, double from, double length, int32_t transferArgument,
                              int32_t mode) override;
    // Refused: a block's events are not cut to a range.
    bool cropRange(MCommandBuilder& builder, MContext* context, double from, double length, bool testOnly,
                   MAccessor* accessor) override;
    bool canEnter(const MEvent* event) override;
};

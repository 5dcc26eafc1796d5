// A small project for the browser tests: "Song" with the folder track "Drums" holding the parts
// "Intro" (1 to 3 s) and "Verse" (3 to 7 s), and the marker track with one marker.
#pragma once

#include "engine/commands/maccessor.h"
#include "engine/mfoldertrack.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"

struct SmallProject {
    SmallProject()
    {
        root = fAdopt(new MRoot(nullptr, "Song"));
        root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
        root->setLength(600.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        drums = new MFolderTrack(root.get(), "Drums");
        FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(drums);
        intro = addPart("Intro", 1.0, 2.0);
        verse = addPart("Verse", 3.0, 4.0);
    }
    MPartEvent* addPart(const char* name, double start, double length)
    {
        auto* part = new MPartEvent;
        part->setName(name);
        part->setStart(start);
        part->setLength(length);
        auto* node = new MPartNode(name);
        part->setNode(node);
        node->release();
        FRef<MAccessor>::adopt(drums->getNode()->createAccessor(MAccessor::kWrite))->insert(part);
        return part;
    }

    FRef<MRoot> root;
    MFolderTrack* drums = nullptr; // the root's
    MPartEvent* intro = nullptr;   // the folder's
    MPartEvent* verse = nullptr;
};

// A project with folders for the folder tests: a root in seconds with a track list, folder tracks
// holding tracks, and parts placed on those tracks.
#pragma once

#include <string>
#include <vector>

#include "engine/mfoldertrack.h"
#include "engine/mpartevent.h"
#include "engine/mroot.h"

class MEditContext;

// One root "Song" (with tempo and signature tracks) whose node is a track list. Main thread.
struct FolderModel {
    FolderModel();
    ~FolderModel();
    FolderModel(const FolderModel&) = delete;
    FolderModel& operator=(const FolderModel&) = delete;

    // A new folder at the end of the holder's track list (the root's when null); borrowed.
    MFolderTrack* addFolder(const char* name, MFolderTrack* holder = nullptr);
    // A new track at the end of the folder's (or root's) track list; borrowed.
    MTrackEvent* addTrack(const char* name, MFolderTrack* holder = nullptr);
    // A new part from start to end (seconds) on the track; borrowed.
    MPartEvent* addPart(MTrackEvent* track, double start, double end);
    // The folder's edit context as the folder's view makes it (one reference for the caller).
    MEditContext* folderContext(MFolderTrack* folder);

    MRoot* root;
};

// "name:start-end ... | " of every track in order; with `marks`, "m" after a muted event and "*" after a
// selected one.
std::string tracksPicture(const std::vector<MTrackEvent*>& tracks, bool marks);

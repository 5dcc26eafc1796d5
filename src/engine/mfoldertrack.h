// MFolderTrack: the track event that groups tracks: its node is a track list of any kind of track,
// folders included; it keeps whether its tracks are shown and takes part in solo and mute.
#pragma once

#include "devices/psolomutestate.h"
#include "engine/mtrackevent.h"
#include "engine/mtracksolomute.h"

class MRoot;

// Held by the track list it stands in, like every track event; main thread. Its solo and mute state
// is registered with the studio while the folder is active.
class MFolderTrack : public MTrackEvent {
    OX_CLASS(MFolderTrack, MTrackEvent)
public:
    static constexpr uint32_t kDataId = mFourCC("Data");

    MFolderTrack();
    // A new track for the root (connected to no device) and a new track list with the name.
    MFolderTrack(MRoot* root, const char* name);
    // The track-event part, the expanded flag and the solo word.
    MFolderTrack(const MFolderTrack& other);

    // The folder's own node passes its changes on to the folder data track, and so does the tempo
    // track of the root.
    void update(CmObject* sender, int32_t code) override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;
    // Mode 1: a new empty folder of the same domain; mode 2: none.
    MEvent* copyEvent(int32_t mode) override;
    bool activateNode() override;
    bool deactivateNode() override;
    // A folder is never muted and has no extra flag.
    void setMuted(bool) override {}
    void setExtraFlag(bool) override {}
    // The node and every track inside, nested folders included, take the domain.
    void setDomain(const TTimeDomain& domain) override;
    // A folder has no content to convert.
    void convertDomain(const MContext*, MMacroCommand*, const TTimeDomain&) override {}
    bool isFolderTrack() const override { return true; }
    PSoloMuteState* getSoloMuteState() override { return &soloMute_; }

    bool isExpanded() const { return getTrackFlags() & kExpanded; }
    void setExpanded(bool expanded) { setTrackFlags(kExpanded, expanded); }
    // The object in the temporary "Data" attribute: the folder data track while one lives.
    CmObject* getDataObject() const;

    // How deep a track is drawn: one step per enclosing folder, one more for an automation track.
    static int32_t getIndentLevel(const MTrackEvent* track);
    // The creator of the "Track Class" component "Folder": a new folder for the root it is given.
    static CmObject* createForRoot(void* context);

private:
    void forwardToData(CmObject* sender, int32_t code);

    MTrackSoloMute soloMute_{this}; // the folder's own mute does nothing: its views hear
};

// The project's automation folders: finding and making the folder track of a device kind, and the
// automation track that "CreateAutomation" asks for, added with its new folder as one undo step.
#include <vector>

#include "devices/pdevice.h"
#include "devices/pportaddress.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fnodeid.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "project/parrange.h"
#include "transport/ttimedomain.h"

namespace {
UTranslatableString gAddTrack("Add Track");

// Inserting at this position puts a track at the end of its list.
constexpr int32_t kAtEnd = 0x7FFF;

struct FolderKind {
    uint32_t code;
    const char* name; // a plain text: folder names are not translated
};

// Kinds 2 to 6 have a folder; the rest get their tracks at the end of the track list.
const FolderKind* folderOfKind(int32_t kind)
{
    static const FolderKind effect{mFourCC("EfAF"), "Effect Automation"};
    static const FolderKind master{mFourCC("MsAF"), "Master Automation"};
    static const FolderKind instrument{mFourCC("InAF"), "ZRT Instrument Automation"};
    switch (kind) {
    case MDeviceTrackEvent::kEffect: return &effect;
    case MDeviceTrackEvent::kMasterEffect:
    case MDeviceTrackEvent::kMixer: return &master;
    case MDeviceTrackEvent::kInstrumentChannel:
    case MDeviceTrackEvent::kInstrument: return &instrument;
    default: return nullptr;
    }
}

// An entry's integer, 0 when it is missing or holds something else.
int64_t intEntry(const MEvent& track, uint32_t key)
{
    const FIntIDAttribute* entry = track.getAttributes().find(key);
    return entry ? entry->getInt64() : 0;
}
} // namespace

bool PArrangement::isAutomationFolder(const MEvent* track)
{
    return track && track->isKindOf<MFolderTrack>() && intEntry(*track, kAutomationFolderId) > 0;
}

MFolderTrack* PArrangement::findAutomationFolder(int32_t kind)
{
    const FolderKind* folder = folderOfKind(kind);
    MRoot* root = getRoot();
    if (!folder || !root)
        return nullptr;
    std::vector<MTrackEvent*> tracks;
    root->collectTracks(tracks, true);
    for (MTrackEvent* track : tracks) {
        auto* candidate = fCast<MFolderTrack>(track);
        if (!candidate)
            continue;
        if (intEntry(*candidate, kAutomationFolderId) == int64_t(folder->code))
            return candidate;
        // Older projects marked the folder with an entry keyed by the code itself.
        if (intEntry(*candidate, folder->code) > 0) {
            FIntIDAttributeTable& attributes = candidate->getAttributes();
            attributes.items->removeAt(attributes.indexOf(folder->code));
            (void)attributes.setInt64(kAutomationFolderId, int64_t(folder->code));
            return candidate;
        }
    }
    return nullptr;
}

MFolderTrack* PArrangement::createAutomationFolder(int32_t kind, MMacroCommand& macro)
{
    const FolderKind* folder = folderOfKind(kind);
    MRoot* root = getRoot();
    if (!folder || !root)
        return nullptr;
    auto* track = new MFolderTrack(root, folder->name);
    (void)track->getAttributes().setInt64(kAutomationFolderId, int64_t(folder->code));
    // The command owns the new folder from here on; it enters the list when the macro runs.
    macro.addCommand(new MInsertTrackCommand(track, root->getNode(), kAtEnd));
    return track;
}

int32_t PArrangement::createAutomationTrack(PDeviceNode* node)
{
    MRoot* root = getRoot();
    if (!node || !root)
        return -1;
    const int32_t kind = MDeviceTrackEvent::computeKind(node);
    PPortAddress address;
    address.kind = PPortAddress::kNode;
    // The studio resolves the identifier when the project is read again; until then the track
    // follows the node it was made for.
    FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
    address.setObject(id.get());
    auto* track = new MDeviceTrackEvent(root, address, kind);
    if (MTrack* automation = track->getTrack())
        (void)automation->setChannel(node);
    track->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
    (void)track->setName(node->getName().getText());

    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    MDataNode* parent = root->getNode();
    MFolderTrack* folder = findAutomationFolder(kind);
    if (!folder)
        folder = createAutomationFolder(kind, *macro);
    if (folder)
        parent = folder->getNode();
    macro->addCommand(new MInsertTrackCommand(track, parent, kAtEnd));
    macro->executeIfNotEmpty(gAddTrack.getText(), root);
    return 1;
}

// PArrangeController: adding tracks within the engine's limits, the "Add Multiple" dialog and
// removing the selected tracks, each as one undo step.
#include <algorithm>
#include <cstring>

#include "devices/pstudio.h"
#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mautomationnode.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mfoldertrack.h"
#include "engine/mplannedclasses.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/uvaluebox.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skinned/uoptionmenu.h"
#include "marker/pmarkerdevice.h"
#include "midi/mmiditrackevent.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(PAddMultipleTracksDialog, 0)

namespace {

UTranslatableString kAddTrackTitle("Add Track");
UTranslatableString kMarkerExists("This project already contains a marker track!");
UTranslatableString kVideoExists("This project already contains a video track!");
UTranslatableString kWhileRecording("Can not add tracks while recording.");
UTranslatableString kAudioLimit("Can not add more tracks. The audio track count is at the limit.");
UTranslatableString kGroupLimit("Can not add more tracks. The group channel count is at the limit.");
UTranslatableString kMidiLimit("Can not add more tracks. The MIDI track count is at the limit.");
UTranslatableString kDialogTitle("Add Multiple Tracks");
UTranslatableString kTypeLabel("Type Track");
UTranslatableString kCountLabel("Count");
UTranslatableString kMidiItem("MIDI");
UTranslatableString kAudioItem("Audio");
UTranslatableString kGroupItem("Group Channel");

constexpr const char* kTrackClass = "Track Class";
constexpr const char* kMidiClass = MMidiTrackEvent::kClassName;
constexpr const char* kAudioClass = MPlannedClass::kAudioTrackEvent;
constexpr const char* kVideoClass = MPlannedClass::kVideoTrackEvent;
constexpr int32_t kGroupChannelKind = 1;
constexpr int32_t kArrWindTracksAtEnd = 0x7FFF;
// The engine deck's channels: 96 audio channels and half of 256 group channels.
constexpr int32_t kDeckAudioChannels = 96;
constexpr int32_t kDeckGroupChannels = 128;
constexpr int32_t kDialogStyle = int32_t(0x80002000u);

PArrangeController::DeckState deckOfTrackCounts(MRoot* root)
{
    PArrangeController::DeckState state;
    state.freeAudioChannels = kDeckAudioChannels - PArrangeController::countTracksOfClass(root, kAudioClass);
    state.freeGroupChannels = kDeckGroupChannels - PArrangeController::countGroupChannelTracks(root);
    return state;
}

PArrangeController::DeckQuery deckQuery = deckOfTrackCounts;
PAddMultipleTracksDialog::Runner dialogRunner = nullptr;

bool arrWindTracksNamed(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

bool hasAudioDevice() { return PStudio::getInstance().findDeviceOfClass("PAudioDevice") != nullptr; }

void alert(UTranslatableString& text) { (void)UAlert::show(text.getText()); }

// Every track below the node, folder contents included; events that are no tracks are not entered.
template <typename Visit>
void visitTracks(MDataNode* node, Visit&& visit)
{
    if (!node)
        return;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        auto* track = fCast<MTrackEvent>(node->getEventAt(i));
        if (!track)
            continue;
        visit(*track);
        if (track->isFolderTrack())
            visitTracks(track->getNode(), visit);
    }
}

// The track a row stands for: a lane inside an automation node counts as the track owning it.
MTrackEvent* owningTrack(MTrackEvent* track)
{
    MDataNode* parent = track ? track->getParentNode() : nullptr;
    if (parent && parent->isClass<MAutomationNode>())
        if (auto* owner = fCast<MTrackEvent>(parent->getFirstUser()))
            return owner;
    return track;
}

bool isInDeviceFolder(MTrackEvent* track)
{
    MDataNode* parent = track->getParentNode();
    MEvent* folder = parent ? parent->getFirstUser() : nullptr;
    return PArrangement::isAutomationFolder(folder);
}

int32_t indexInNode(MDataNode* node, MEvent* event)
{
    for (int32_t i = 0; node && i < node->countEvents(); ++i)
        if (node->getEventAt(i) == event)
            return i;
    return -1;
}

} // namespace

void PArrangeController::setDeckQuery(DeckQuery query) { deckQuery = query ? query : deckOfTrackCounts; }

int32_t PArrangeController::countTracksOfClass(MRoot* root, const char* className)
{
    int32_t count = 0;
    visitTracks(root ? root->getNode() : nullptr, [&](MTrackEvent& track) {
        if (arrWindTracksNamed(track.getClassName(), className))
            ++count;
    });
    return count;
}

int32_t PArrangeController::countGroupChannelTracks(MRoot* root)
{
    int32_t count = 0;
    visitTracks(root ? root->getNode() : nullptr, [&](MTrackEvent& track) {
        if (auto* device = fCast<MDeviceTrackEvent>(&track); device && device->getKind() == kGroupChannelKind)
            ++count;
    });
    return count;
}

MEvent* PArrangeController::makeTrack(const char* kind)
{
    FComponentRegistry* registry = FComponentRegistry::get();
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (!registry || !root)
        return nullptr;
    CmObject* made = registry->createInstance(root, kTrackClass, kind);
    auto* track = fCast<MEvent>(made);
    if (!track && made)
        made->release();
    if (auto* midi = fCast<MMidiTrackEvent>(track); midi && midi->isClass<MMidiTrackEvent>()) {
        // A new MIDI track: marked new and in the project's musical time.
        midi->markNew();
        midi->setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
    }
    return track;
}

void PArrangeController::moveIntoAutomationFolder(MMacroCommand& macro, MEvent* track)
{
    auto* device = fCast<MDeviceTrackEvent>(track);
    if (!device || !document_)
        return;
    MFolderTrack* folder = document_->findAutomationFolder(device->getKind());
    if (!folder)
        folder = document_->createAutomationFolder(device->getKind(), macro);
    if (folder && folder->getNode()) {
        insertNode_ = folder->getNode();
        insertIndex_ = -1;
    }
}

// Takes over the caller's reference of the track.
bool PArrangeController::insertNewTrack(MMacroCommand& macro, MEvent* track, bool numbered)
{
    if (!track)
        return false;
    // The command owns the new track from here on; an index past the end appends.
    auto* command = new MInsertTrackCommand(track, insertNode_, insertIndex_ < 0 ? kArrWindTracksAtEnd : insertIndex_);
    if (numbered)
        command->setFlags(MInsertTrackCommand::kMakeUniqueName, true);
    macro.addCommand(command);
    if (insertIndex_ >= 0)
        ++insertIndex_;
    return true;
}

int32_t PArrangeController::addMultipleTracks(MMacroCommand& macro, MEvent*& first)
{
    CmCString kindText;
    int32_t count = 0;
    if (!PAddMultipleTracksDialog::ask(kindText, count))
        return 1;
    MRoot* root = trackList_->getRoot();
    const char* kind = kindText.getText();
    if (arrWindTracksNamed(kind, "MIDI")) {
        count = std::min(count, kMaxMidiTracks - countTracksOfClass(root, kMidiClass));
        if (count <= 0) {
            alert(kMidiLimit);
            return 1;
        }
    } else if (arrWindTracksNamed(kind, "Audio") || arrWindTracksNamed(kind, "Group Channel")) {
        const bool audio = arrWindTracksNamed(kind, "Audio");
        if (!hasAudioDevice())
            return -1;
        const DeckState deck = deckQuery(root);
        if (deck.recording) {
            alert(kWhileRecording);
            return 1;
        }
        const int32_t left = audio ? kMaxAudioTracks - countTracksOfClass(root, kAudioClass)
                                   : kMaxGroupChannels - countGroupChannelTracks(root);
        count = std::min({count, left, audio ? deck.freeAudioChannels : deck.freeGroupChannels});
        if (count <= 0) {
            alert(audio ? kAudioLimit : kGroupLimit);
            return 1;
        }
    }
    bool movedToFolder = false;
    for (int32_t i = 0; i < count; ++i) {
        MEvent* track = makeTrack(kind);
        if (!track)
            continue;
        if (!first)
            first = track;
        if (!movedToFolder && fCast<MDeviceTrackEvent>(track)) {
            movedToFolder = true;
            moveIntoAutomationFolder(macro, track);
        }
        (void)insertNewTrack(macro, track, true);
    }
    return 0;
}

int32_t PArrangeController::addTracks(GAction& action, bool query)
{
    if (query)
        return 1;
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (!root)
        return -1;
    auto macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    MEvent* first = nullptr;
    insertNode_ = root->getNode();
    insertIndex_ = -1;
    CmCString kindText = action.getName();
    for (int32_t row = 0; row < trackList_->count(); ++row) {
        PTrackListEntry* entry = trackList_->entryAt(row);
        MTrackEvent* track = entry ? owningTrack(entry->getTrack()) : nullptr;
        if (!track || !track->isSelected())
            continue;
        if (arrWindTracksNamed(kindText.getText(), "Default")) {
            if (arrWindTracksNamed(track->getClassName(), kAudioClass))
                kindText = "Audio";
            else if (track->isClass<MMidiTrackEvent>())
                kindText = "MIDI";
            break;
        }
        MDataNode* parent = track->getParentNode();
        if (isInDeviceFolder(track)) {
            insertNode_ = root->getNode();
            insertIndex_ = -1;
            break;
        }
        insertNode_ = parent;
        insertIndex_ = indexInNode(parent, track) + 1;
    }
    if (!insertNode_)
        return -1;
    if (arrWindTracksNamed(kindText.getText(), "Default"))
        kindText = "MIDI";
    const char* kind = kindText.getText();

    if (arrWindTracksNamed(kind, "Marker")) {
        PMarkerDevice* device = PMarkerDevice::of(root);
        MEvent* marker = device ? device->getMarkerTrack() : nullptr;
        first = marker;
        bool contained = false;
        visitTracks(root->getNode(), [&](MTrackEvent& track) { contained = contained || &track == marker; });
        if (contained) {
            alert(kMarkerExists);
        } else if (marker) {
            marker->setRoot(root);
            marker->retain();
            (void)insertNewTrack(*macro, marker, false);
        }
    } else if (arrWindTracksNamed(kind, "Audio") || arrWindTracksNamed(kind, "Group Channel")) {
        const bool audio = arrWindTracksNamed(kind, "Audio");
        if (!hasAudioDevice())
            return -1;
        const DeckState deck = deckQuery(root);
        if (deck.recording) {
            alert(kWhileRecording);
            return 1;
        }
        const bool full = audio ? countTracksOfClass(root, kAudioClass) >= kMaxAudioTracks || deck.freeAudioChannels < 1
                                : countGroupChannelTracks(root) >= kMaxGroupChannels || deck.freeGroupChannels < 1;
        if (full) {
            alert(audio ? kAudioLimit : kGroupLimit);
            return 1;
        }
        if (MEvent* track = makeTrack(kind)) {
            first = track;
            if (!audio)
                moveIntoAutomationFolder(*macro, track);
            (void)insertNewTrack(*macro, track, audio);
        }
    } else if (arrWindTracksNamed(kind, "Video")) {
        if (countTracksOfClass(root, kVideoClass) > 0) {
            alert(kVideoExists);
        } else if (MEvent* track = makeTrack(kind)) {
            first = track;
            (void)insertNewTrack(*macro, track, false);
        }
    } else if (arrWindTracksNamed(kind, "MIDI")) {
        if (countTracksOfClass(root, kMidiClass) >= kMaxMidiTracks) {
            alert(kMidiLimit);
            return 1;
        }
        if (MEvent* track = makeTrack(kind)) {
            first = track;
            (void)insertNewTrack(*macro, track, true);
        }
    } else if (arrWindTracksNamed(kind, "Multiple")) {
        if (const int32_t answer = addMultipleTracks(*macro, first); answer != 0)
            return answer;
    } else if (MEvent* track = makeTrack(kind)) {
        first = track;
        moveIntoAutomationFolder(*macro, track);
        (void)insertNewTrack(*macro, track, false);
    }

    const bool added = !macro->isEmpty();
    macro->executeIfNotEmpty(kAddTrackTitle.getText(), root);
    if (added && trackViewList_) {
        // New tracks come alone: no events stay selected. Emptying the selection also clears the
        // track rows, so it goes before the new track is selected.
        FRef<GAction> selectNone = FRef<GAction>::adopt(new GAction("Edit", "Select None"));
        FMessage run(FMessageId::kActionExecute);
        (void)run.setObject("Action", selectNone.get(), false);
        (void)trackViewList_->handleMessage(run);
    }
    // Selected once it is in: the column selects its first row when it finds none selected, and
    // entering the project activates a track afresh.
    if (first) {
        trackList_->deselectAll();
        first->setSelected(true);
    }
    insertNode_ = nullptr;
    return 1;
}

int32_t PArrangeController::removeSelectedTracks(bool query)
{
    return PTrackViewList::removeSelectedTracksOf(trackList_.get(), query);
}

// ---- The "Add Multiple" dialog ----

PAddMultipleTracksDialog::PAddMultipleTracksDialog() :
    UModalDialog(URect(200, 200, 450, 300), kDialogStyle, kDialogTitle.getText())
{
    UScheme* scheme = UScheme::getDialogScheme();
    const int32_t h = scheme ? scheme->getMetric(3) : 16;
    typeList = new UMenu(nullptr);
    typeList->addItem(kMidiItem.getText());
    typeList->addItem(kAudioItem.getText());
    typeList->addItem(kGroupItem.getText());
    typeMenu = new UOptionMenu(URect(10, 10, 200, 10 + h), 1, typeList, kTypeLabel.getText(), 120, false);
    addView(typeMenu);
    const int32_t maximum = std::min({100, PArrangeController::kMaxAudioTracks, PArrangeController::kMaxMidiTracks});
    countBox = new UValueBox(URect(10, 40, 200, 40 + h), 1, 1, 1, maximum, kCountLabel.getText(), 80);
    addView(countBox);
    addOkCancelButtons(1, -1);
}

PAddMultipleTracksDialog::~PAddMultipleTracksDialog()
{
    if (typeList)
        typeList->release();
}

void PAddMultipleTracksDialog::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || value->getValue() == 0 || (value->getTag() != 1 && value->getTag() != -1))
        return UModalDialog::update(sender, code);
    confirmed = value->getTag() == 1;
    close();
}

void PAddMultipleTracksDialog::setRunner(Runner runner) { dialogRunner = runner; }

bool PAddMultipleTracksDialog::ask(CmCString& kind, int32_t& count)
{
    auto dialog = FRef<PAddMultipleTracksDialog>::adopt(new PAddMultipleTracksDialog);
    if (dialogRunner)
        dialogRunner(*dialog);
    else
        (void)dialog->runModal();
    if (!dialog->confirmed)
        return false;
    UValue* countValue = dialog->countBox->getValueObject();
    UValue* typeValue = dialog->typeMenu->getValueObject();
    count = countValue ? countValue->getValue() : 0;
    static const char* const kKinds[] = {"MIDI", "Audio", "Group Channel"};
    const int32_t item = typeValue ? std::clamp(typeValue->getValue(), 0, 2) : 0;
    kind = kKinds[item];
    return true;
}

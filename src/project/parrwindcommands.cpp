// PArrangeController's message handler: the idle refresh of the record status, the window's commands
// (tracks, companion windows, MIDI import and export, track colours, pool, tools, zoom) and the named
// messages of other windows.
#include <cstring>
#include <functional>
#include <vector>

#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"

#include "engine/mimportfilter.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/uview.h"
#include "frame/storage/ffilesystem.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"
#include "midi/mmidifilter.h"
#include "midi/mmiditrackevent.h"
#include "project/parrange.h"
#include "project/parrsavetonewfolder.h"
#include "project/parrsetup.h"
#include "project/parrsetupdialog.h"
#include "project/parrwind.h"
#include "project/ptrackcontrollist.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"

namespace {

UTranslatableString kNoMidiTrack("This project contains no MIDI track!");
UTranslatableString kLocatorsNotSet("The left and right locators must be set!");
UTranslatableString kCreateProject("Do you want to create a new project?");
UTranslatableString kCreate("Create");
UTranslatableString kNo("No");
UTranslatableString kArrWindCommandsCancel("Cancel");
UTranslatableString kImportMidi("Import MIDI");
UTranslatableString kShowInfo("Show Info");
UTranslatableString kHideInfo("Hide Info");

constexpr const char* kMidiFilesKey = "MIDI Files";
constexpr const char* kAudioClipClass = "PAudioClip";
// The record status is recomputed at most this often, by whichever project window comes first.
constexpr int64_t kRecordInfoPeriod = 15000;
int64_t nextRecordInfoRefresh = 0;
constexpr int32_t kHideInfoTag = 1000;
constexpr int32_t kShowInfoTag = 1001;

bool named(const CmCString& text, const char* name) { return text.getText() && std::strcmp(text.getText(), name) == 0; }

} // namespace

bool PArrangeController::hasMidiTrack() const
{
    for (int32_t row = 0; trackList_ && row < trackList_->count(); ++row)
        if (MTrackEvent* track = trackList_->getTrackAt(row))
            if (track->isClass<MMidiTrackEvent>())
                return true;
    return false;
}

int32_t PArrangeController::importMidiFile()
{
    const int32_t answer = UAlert::showWithOption(
        kCreateProject.getText(), kCreate.getText(), kNo.getText(), kArrWindCommandsCancel.getText(), nullptr);
    if (answer == 1)
        return 0; // the application imports it as a new project
    if (answer != 2)
        return -1;
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (!root || !gNativeFileSystem)
        return -1;
    auto filter = FRef<MMidiFilter>::adopt(new MMidiFilter);
    auto start = FRef<FNPath>::adopt(new FNPath(FPath::kFolder));
    (void)start->loadDefault(kMidiFilesKey);
    auto chosen = FRef<FNPath>::adopt(
        UPathChooser::chooseFile(false, kImportMidi.getText(), &filter->getFileType(), start.get()));
    if (!chosen)
        return -1;
    chosen->storeDefault(kMidiFilesKey);
    FStream* stream = gNativeFileSystem->openStream(chosen.get(), FFileSystem::kRead);
    if (!stream)
        return -1;
    filter->setStream(stream);
    const bool read = filter->importInto(*root);
    (void)gNativeFileSystem->closeStream(stream);
    if (!read) {
        if (filter->getErrorText() && *filter->getErrorText())
            (void)UAlert::show(filter->getErrorText());
        return -1;
    }
    if (document_)
        (void)document_->activate();
    return 1;
}

int32_t PArrangeController::exportMidiFile()
{
    if (!hasMidiTrack()) {
        (void)UAlert::show(kNoMidiTrack.getText());
        return -1;
    }
    // Writing MIDI files comes with the MIDI file support; until then the command refuses.
    return -1;
}

int32_t PArrangeController::runFileCommand(const CmCString& name, bool query)
{
    if (named(name, "Import MIDI File"))
        return query ? 1 : importMidiFile();
    if (named(name, "Export MIDI File"))
        return query ? (hasMidiTrack() ? 1 : 0) : exportMidiFile();
    if (named(name, "Export Audio Mixdown")) {
        if (query)
            return 1;
        TGTransport* transport = TGTransport::get();
        if (!transport || transport->getLeftLocator().isEqual(transport->getRightLocator())) {
            (void)UAlert::show(kLocatorsNotSet.getText());
            return -1;
        }
        return -1; // the mixdown export belongs to the audio engine, not built yet
    }
    return 0;
}

// Every track of the project with an automation node, all levels.
void PArrangeController::forEachAutomatedTrack(const std::function<void(MTrackEvent&, MAutomationNode&)>& visit)
{
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (!root)
        return;
    std::vector<MTrackEvent*> tracks;
    root->collectTracks(tracks, true);
    for (MTrackEvent* track : tracks)
        if (MAutomationNode* node = track ? track->getAutomationNode() : nullptr)
            visit(*track, *node);
    if (MDataNode* top = root->getNode()) {
        top->setFlags(top->getFlags() | 8);
        top->changed(1);
    }
}

void PArrangeController::showUsedAutomation()
{
    forEachAutomatedTrack([](MTrackEvent& track, MAutomationNode& node) {
        bool opened = false;
        for (int32_t i = 0; i < node.countEvents(); ++i) {
            auto* lane = fCast<MAutomationTrackEvent>(node.getEventAt(i));
            if (!lane || (lane->getFlags() & MAutomationTrackEvent::kLane))
                continue;
            MDataNode* data = lane->getNode();
            const bool used = data && data->countEvents() > 0;
            // The first used lane opens; every other one closes.
            lane->setOpen(used && !opened);
            opened = opened || used;
        }
        node.setExpanded(opened);
        if (!opened)
            return;
        for (MDataNode* parent = track.getParentNode(); parent;) {
            auto* folder = fCast<MFolderTrack>(parent->getFirstUser());
            if (!folder)
                break;
            if (!folder->isExpanded()) {
                folder->setExpanded(true);
                folder->changed(1);
            }
            parent = folder->getParentNode();
        }
    });
}

void PArrangeController::hideAllAutomation()
{
    forEachAutomatedTrack([](MTrackEvent&, MAutomationNode& node) {
        for (int32_t i = 0; i < node.countEvents(); ++i)
            if (auto* lane = fCast<MAutomationTrackEvent>(node.getEventAt(i));
                lane && !(lane->getFlags() & MAutomationTrackEvent::kLane))
                lane->setOpen(false);
        node.setExpanded(false);
    });
}

void PArrangeController::runSetupDialog(bool prepare)
{
    if (!document_)
        return;
    if (prepare)
        (void)document_->refreshSetup();
    auto dialog = FRef<PArrangeSetupDialog>::adopt(new PArrangeSetupDialog(*document_));
    (void)dialog->runModal();
}

void PArrangeController::refreshRecordInfoWhenDue()
{
    TGTransport* transport = TGTransport::get();
    const bool recording = transport && transport->getState() == TGTransport::kRunning && transport->isRecording();
    if (!recordInfoDue_ && !recording)
        return;
    const int64_t now = UController::getTicks();
    if (now <= nextRecordInfoRefresh)
        return;
    updateRecordInfo();
    nextRecordInfoRefresh = now + kRecordInfoPeriod;
    recordInfoDue_ = true;
}

void PArrangeController::resetRecordInfoClock() { nextRecordInfoRefresh = 0; }

int32_t PArrangeController::findSelectedInPool(bool query)
{
    if (!trackViewList_)
        return -1;
    CmArray clips;
    if (query)
        return trackViewList_->collectSelectedData(kAudioClipClass, clips, true) == 1 ? 1 : -1;
    (void)trackViewList_->collectSelectedData(kAudioClipClass, clips, false);
    if (clips.getCount() == 0)
        return -1;
    (void)openWindow(kPoolWindow, true);
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (PPool* pool = PPool::of(root))
        (void)pool->selectClips(clips);
    return 1;
}

int32_t PArrangeController::toggleRangeSelection(bool query)
{
    GEditController* controller = getController();
    GToolGroup* group = controller ? controller->getToolGroup() : nullptr;
    const int32_t index = group ? group->getSelectedIndex() : -1;
    auto* button = index >= 0 ? fCast<GOptionToolButton>(group->getControlAt(index)) : nullptr;
    if (!button || !trackViewList_ || !fCast<PRangeSelectTool>(trackViewList_->getTool()))
        return 0;
    if (!query)
        button->selectOption(button->getCurrentOption() == 0 ? 1 : 0, true);
    return 1;
}

int32_t PArrangeController::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        refreshRecordInfoWhenDue();
        // Editing, undoing and saving change whether the project has changes to save.
        if (document_ && document_->needsSaving() != titleShowsChanges_)
            updateWindowTitle();
        // The active project follows the rate the transport runs at.
        MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
        MProject* projects = MProject::getInstance();
        TGTransport* transport = TGTransport::get();
        PArrangeSetup* setup = document_ ? document_->getSetup() : nullptr;
        if (root && projects && projects->getActiveRoot() == root && transport && setup) {
            const float rate = transport->getSampleRate();
            if (rate > 0.0f && rate != setup->sampleRate) {
                setup->sampleRate = rate;
                (void)document_->applySetup(true);
            }
        }
        return MEditUnitController::handleMessage(message);
    }
    if (message.isId(kActionExecute) || message.isId(kActionQueryState)) {
        const bool query = message.isId(kActionQueryState);
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action)
            return -1;
        const CmCString& category = action->getCategory();
        const CmCString& name = action->getName();
        if (named(name, "Save Project to New Folder"))
            return query ? 1 : (document_ && saveProjectToNewFolder(*document_) ? 1 : -1);
        if (named(category, "AddTrack"))
            return addTracks(*action, query);
        if (named(category, "Project")) {
            if (named(name, "Remove Track"))
                return removeSelectedTracks(query);
            if (named(name, "TrackColor")) {
                if (query)
                    return trackList_ && trackList_->firstSelected() ? 1 : 0;
                MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
                if (!root || !root->getActionProcessor())
                    return -1;
                CmObject* color = action->getObject("Color");
                for (int32_t row = 0; row < trackList_->count(); ++row) {
                    MTrackEvent* track = trackList_->getTrackAt(row);
                    if (!track || !track->isSelected())
                        continue;
                    auto* share = new GAction("Project", "TrackColor");
                    if (color)
                        (void)share->setObject("Color", color, true);
                    (void)share->setInt("Index", row);
                    share->setTarget(trackList_.get());
                    action->addSubAction(share);
                }
                root->getActionProcessor()->perform(action);
                return 1;
            }
            if (named(name, "Show Used Automation") || named(name, "Hide All Automation")) {
                if (!query)
                    named(name, "Show Used Automation") ? showUsedAutomation() : hideAllAutomation();
                return 1;
            }
            if (named(name, "Setup")) {
                if (!query)
                    runSetupDialog(true);
                return 1;
            }
            constexpr struct {
                const char* name;
                int32_t kind;
            } kWindows[] = {{"Open Pool", 0}, {"Open Markers", 1}, {"Open MasterTrack", 2}, {"Notepad", 5}};
            for (const auto& window : kWindows)
                if (named(name, window.name)) {
                    if (!query)
                        (void)openWindow(window.kind, true);
                    return 1;
                }
        }
        if (named(category, "Editors") && named(name, "Show/Hide Inspector")) {
            if (!query)
                inspectorShown_.setUserValue(inspectorShown_.getValue() < 1 ? inspectorShown_.getMax() : 0);
            return 1;
        }
        if (named(category, "File"))
            if (const int32_t answer = runFileCommand(name, query); answer != 0 || named(name, "Import MIDI File"))
                return answer;
        // Exporting through project filters needs their handler, which is not installed here.
        if (named(category, "Export"))
            return -1;
        if (named(category, "Media")) {
            MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
            PPool* pool = PPool::of(root);
            if (!pool)
                return 0;
            UView* frame = getFrame();
            (void)message.setObject("Window", frame ? frame->getWindow() : nullptr, false);
            return pool->handleMessage(message);
        }
        if (named(category, "Audio") && named(name, "Find Selected in Pool"))
            return findSelectedInPool(query);
        if (named(category, "Tool") && named(name, "Toggle Range Selection"))
            return toggleRangeSelection(query);
        if (named(category, "Zoom") && trackList_) {
            (void)action->setObject("View", trackControlList_, false);
            if (trackList_->handleMessage(message) != 0)
                return 1;
        }
        return MEditUnitController::handleMessage(message);
    }
    if (message.isId(FMessageId::kContextMenuRequest)) {
        const int32_t answer = MEditUnitController::handleMessage(message);
        auto* menu = fCast<UMenu>(message.getObject("ContextMenu"));
        auto* controller = fCast<PTimeEditController>(getController());
        if (menu && answer != -1 && controller && controller->getInfoVisibleValue()) {
            if (menu->countItems() > 0)
                (void)menu->addItem("~-~");
            const bool shown = controller->getInfoVisibleValue()->getValue() != 0;
            (void)menu->addItem(shown ? kHideInfo.getText() : kShowInfo.getText(), shown ? kHideInfoTag : kShowInfoTag, this);
        }
        return answer;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        const int32_t tag = message.getInt("Tag");
        auto* controller = fCast<PTimeEditController>(getController());
        if ((tag == kHideInfoTag || tag == kShowInfoTag) && controller
            && controller->getInfoVisibleValue()) {
            controller->getInfoVisibleValue()->setUserValue(tag == kShowInfoTag ? 1 : 0);
            return 1;
        }
        return MEditUnitController::handleMessage(message);
    }
    if (message.isName("TD Mouse Down")) {
        if (message.getInt("Tag") == 3)
            runSetupDialog(false);
        return 1;
    }
    if (message.isName("ModelCompare"))
        return document_ && message.getObject("Model") == static_cast<CmObject*>(document_) ? 1 : 0;
    if (message.isName("Record Snap"))
        return trackViewList_ ? trackViewList_->handleMessage(message) : 0;
    if (message.isName("ToolConfigure")) {
        CmObject* tool = message.getObject("Tool");
        if (fCast<GSelectTool>(tool) && trackViewList_) {
            trackViewList_->setSizingMode(message.getInt("OptionTag"));
            return 1;
        }
        if (fCast<PRangeSelectTool>(tool)) {
            // The event area's own range tool holds the stored range, not the button's prototype.
            auto* current = trackViewList_ ? fCast<PRangeSelectTool>(trackViewList_->getTool()) : nullptr;
            const bool toggled = current && (current->getFlags() & PRangeSelectTool::kToggled) != 0;
            if (current && (message.getInt("OptionTag") != 0) != toggled)
                (void)current->toggleStoredSelection();
            return 1;
        }
        return 0;
    }
    if (message.isName("Selection Changed")) {
        if (trackList_ && message.getObject("Model") == static_cast<CmObject*>(trackList_->getRoot())
            && message.getObject("Initiator") == static_cast<CmObject*>(trackList_.get()))
            updateInspector();
        return MEditUnitController::handleMessage(message);
    }
    if (message.isName("Document Activation")) {
        updateInspector();
        return 1;
    }
    if (message.isName("Document Deactivation")) {
        if (inspector_)
            (void)inspector_->setObject(nullptr);
        return 1;
    }
    // The project browser's selection, shown in the event area.
    if (message.isName("Select Objects"))
        return trackViewList_ ? trackViewList_->handleMessage(message) : 0;
    return MEditUnitController::handleMessage(message);
}

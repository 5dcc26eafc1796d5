// PArrangeController's companion windows (pool, markers, master track, notepad), the inspector panel
// beside the track column and the record-status line below it.
#include <cmath>
#include <cstdio>
#include <memory>

#include "collect/cmcontainer.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrackevent.h"
#include "engine/mtransfermatrix.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/utexteditorbuffer.h"
#include "frame/gui/skinned/utexteditorwindow.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "marker/pmarkerdevice.h"
#include "media/ppool.h"
#include "project/parrange.h"
#include "project/parrsetup.h"
#include "project/parrwind.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "transport/tempoeditor/pmastereditor.h"

namespace {

UTranslatableString kNotepadTitle("Notepad");
UTranslatableString kRecordFormat("Rec: %.0lf Hz - %d Bit - Max: %dh %02dmin");

// The root's attribute that holds the notepad text.
constexpr uint32_t kNotepadId = ('N' << 24) | ('P' << 16) | ('a' << 8) | 'd';
constexpr int32_t kInspectorWidth = 160;
constexpr int32_t kInspectorTop = 20;

int32_t noArmedChannels() { return 0; }
PArrangeController::ArmedChannelCounter armedChannels = noArmedChannels;

MRoot* rootOf(const PTrackList* list) { return list ? list->getRoot() : nullptr; }

} // namespace

void PArrangeController::setArmedChannelCounter(ArmedChannelCounter counter)
{
    armedChannels = counter ? counter : noArmedChannels;
}

// ---- Companion windows ----

void PArrangeController::adoptCompanion(CmObject* result, bool show)
{
    auto* window = fCast<UWindow>(result);
    auto* own = fCast<UWindow>(getWindow());
    if (!window || !own)
        return;
    if (show)
        (void)window->show();
    (void)own->addChildWindow(window);
}

CmObject* PArrangeController::openWindow(int32_t kind, bool show)
{
    MRoot* root = rootOf(trackList_.get());
    if (!root)
        return nullptr;
    auto* controller = fCast<PTimeEditController>(getController());
    PTimeScale* scale = controller ? controller->getTimeScale() : nullptr;
    CmObject* result = nullptr;
    switch (kind) {
    case kPoolWindow:
        result = root->getPool() ? root->getPool()->createEditor(0) : nullptr;
        break;
    case kMarkerWindow:
        if (PMarkerDevice* markers = PMarkerDevice::of(root))
            result = markers->openWindow(scale);
        break;
    case kMasterTrackWindow:
        return openMasterTrack(show);
    case kNotepadWindow:
        result = openNotepad();
        break;
    default:
        return nullptr;
    }
    adoptCompanion(result, show);
    return result;
}

UWindow* PArrangeController::openMasterTrack(bool show)
{
    MRoot* root = rootOf(trackList_.get());
    UDesktop* desktop = UDesktop::get();
    if (desktop && root->getTempoTrack())
        if (UWindow* open = desktop->findWindow<UWindow>(root->getTempoTrack())) {
            (void)open->bringToFront();
            return open;
        }
    auto* controller = fCast<PTimeEditController>(getController());
    UWindow* window = openTempoTrackEditor(root, controller ? controller->getTimeScale() : nullptr);
    adoptCompanion(window, show);
    return window;
}

UWindow* PArrangeController::openNotepad()
{
    MRoot* root = rootOf(trackList_.get());
    FIntIDAttributeTable& attributes = root->getAttributes();
    const FIntIDAttribute* entry = attributes.find(kNotepadId);
    auto* buffer = entry ? fCast<UTextEditorBuffer>(entry->getObject()) : nullptr;
    if (buffer) {
        if (UDesktop* desktop = UDesktop::get())
            if (UWindow* open = desktop->findWindow<UTextEditorWindow>(buffer)) {
                (void)open->bringToFront();
                return open;
            }
    } else {
        // The text stays with the project after its window closed.
        buffer = new UTextEditorBuffer;
        (void)attributes.setObject(kNotepadId, buffer, FIntIDAttributeTable::kOwned);
    }
    return new UTextEditorWindow(URect(100, 100, 300, 300), kNotepadTitle.getText(), buffer);
}

// ---- Imported media ----

int32_t PArrangeController::insertImportedObjects(const CmContainer& objects, UView* eventArea, bool selectedTrack)
{
    if (!eventArea)
        return 0;
    auto matrix = FRef<MTransferMatrix>::adopt(new MTransferMatrix);
    std::unique_ptr<CmIterator> it(objects.createIterator());
    while (it && !it->isDone())
        if (CmObject* object = it->next(); object && object->isKindOf<FShared>())
            matrix->addEntry(std::make_unique<MTransferEntry>(object, 0.0));
    auto action = FRef<GAction>::adopt(new GAction("Edit", "Insert"));
    (void)action->setObject("Transfer", matrix.get(), false);
    if (selectedTrack)
        (void)action->setInt("SelectedTrack", 1);
    FMessage message(FMessageId::kActionExecute);
    message.setObject("Action", action.get(), false);
    return eventArea->handleMessage(message);
}

// ---- Change notifications and the tool bar's toggles ----

void PArrangeController::update(CmObject* sender, int32_t code)
{
    MRoot* root = rootOf(trackList_.get());
    if (sender && sender == document_) {
        if (auto* controller = fCast<MTimeEditController>(getController())) {
            controller->updateUnits(true);
            controller->fillVisibleArea();
            if (UView* strip = controller->getOverview())
                if (UView* overview = strip->getFirstView())
                    overview->update(sender, code);
        }
        updateWindowTitle();
        updateRecordInfo();
        return;
    }
    if (sender && sender == root) {
        recordInfoDue_ = true;
        MEditUnitController::update(sender, code);
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value) {
        MEditUnitController::update(sender, code);
        return;
    }
    const bool on = value->getValue() != 0;
    switch (value->getTag()) {
    case kPoolTag:
        if (on)
            (void)openWindow(kPoolWindow, true);
        break;
    case kMarkerTag:
        if (on)
            (void)openWindow(kMarkerWindow, true);
        break;
    case kMixerTag:
        if (on)
            (void)GCommand("Devices", "Mixer", "").execute(0);
        break;
    case kInspectorTag:
        showInspector(on);
        break;
    default:
        MEditUnitController::update(sender, code);
        break;
    }
}

// ---- The inspector ----

void PArrangeController::showInspector(bool on)
{
    UView* frame = getFrame();
    if (on && !inspector_ && frame) {
        const int32_t height = frame->getSize().getHeight();
        inspector_ = FRef<PInspectorInfoView>::adopt(
            new PInspectorInfoView(URect(0, kInspectorTop, kInspectorWidth, height), inspectorState_.get()));
        UColor back;
        UIWizard* wizard = UIWizard::getExisting();
        if (wizard && wizard->getDescription() && wizard->getDescription()->getColor("trackControlBack", back)) {
            const UBrush brush(back);
            inspector_->setBackground(&brush);
        }
        inspector_->setAttachment(0xA00);
        inspector_->retain(); // the frame takes the first reference, the controller keeps one
        if (!frame->insertViewShifting(inspector_.get(), 2, UView::kStackForward)) {
            inspector_->release();
            inspector_.reset();
            return;
        }
        updateInspector();
    } else if (!on && inspector_) {
        if (frame && frame->removeViewShifting(inspector_.get(), 2, UView::kStackForward))
            inspector_->release(); // the frame's reference, handed back
        inspector_.reset();
    }
}

void PArrangeController::updateInspector()
{
    if (!inspector_)
        return;
    PTrackListEntry* first = trackList_ ? trackList_->firstSelected() : nullptr;
    MTrackEvent* candidate = first ? first->getTrack() : nullptr;
    if (auto* lane = fCast<MAutomationTrackEvent>(candidate)) {
        MDataNode* node = lane->getParentNode();
        candidate = node ? fCast<MTrackEvent>(node->getFirstUser()) : nullptr;
    }
    MProject* project = MProject::getInstance();
    if (candidate && (!project || candidate->getRoot() != project->getActiveRoot()))
        candidate = nullptr;
    if (inspector_->getObject() == candidate)
        return;
    (void)inspector_->setObject(candidate);
}

// ---- Record status ----

void PArrangeController::computeRecordTime(uint64_t freeBytes, float rate, int32_t bits, int32_t channels,
    int32_t& hours, int32_t& minutes)
{
    hours = 0;
    minutes = 0;
    const uint64_t frameBytes = uint64_t(bits > 0 ? bits / 8 : 0) * uint64_t(channels > 0 ? channels : 1);
    if (frameBytes == 0 || !(rate > 0.0f) || !std::isfinite(rate))
        return;
    const uint64_t frames = freeBytes / frameBytes;
    const double total = std::trunc(double(float(frames)) / double(rate) / 60.0);
    const int32_t all = total > 2.0e9 ? 2000000000 : int32_t(total);
    hours = all / 60;
    minutes = all % 60;
}

void PArrangeController::updateRecordInfo()
{
    recordInfoDue_ = false;
    MRoot* root = rootOf(trackList_.get());
    FNPath* folder = root ? root->getProjectFolder() : nullptr;
    if (!recordInfoText_ || !folder)
        return;
    PArrangeSetup* setup = document_ ? document_->getSetup() : nullptr;
    const float rate = setup ? setup->sampleRate : PArrangeSetup::kDefaultSampleRate;
    const int32_t bits = setup ? setup->sampleSize : 16;
    int64_t freeBytes = 0;
    int64_t total = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    if (gNativeFileSystem && gNativeFileSystem->getFreeSpace(folder, &freeBytes, &total) && freeBytes > 0)
        computeRecordTime(uint64_t(freeBytes), rate, bits, armedChannels(), hours, minutes);
    char text[128];
    std::snprintf(text, sizeof text, kRecordFormat.getText(), double(rate), bits, hours, minutes);
    recordInfoText_->setString(text);
}

const char* PArrangeController::getRecordInfo() const
{
    return recordInfoText_ ? recordInfoText_->getString().getText() : "";
}

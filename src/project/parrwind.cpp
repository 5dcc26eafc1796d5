// PArrangeController: building the project window's content, its title,
// settings and layout attributes, and the save question on closing.

#include "project/parrwind.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mprojectactioninterpreter.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fhostenvironment.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/app/gapplication.h"
#include "frame/graphed/edit/useparatorview.h"
#include "frame/gui/controls/ualert.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/controls/upathchooser.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uframetitle.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/gui/skinned/uslider.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/ustringvalue.h"
#include "midi/ui/mmidifunctions.h"
#include "project/parrange.h"
#include "project/parrangeoverview.h"
#include "project/pprojectfile.h"
#include "project/psnapper.h"
#include "project/ptrackcontrollist.h"
#include "project/ptrackcontrolmemory.h"
#include "timeedit/editors/pcolormenucontroller.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimeeditframeview.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"

OX_REGISTER_CLASS(PArrangeController, 0)

namespace {

UTranslatableString kTitleFormat("%s Project - %s");
UTranslatableString kSaveNamed("Do you want to save the project \"%s\"?");
UTranslatableString kSaveUnnamed("Do you want to save this project?");
UTranslatableString kSave("Save");
UTranslatableString kDontSave("Don't Save");
UTranslatableString kCancel("Cancel");
UTranslatableString kSaveAs("Save As");
// The project window whose title the frame shows.
const PArrangeController* gTitledFrame = nullptr;

constexpr const char* kShowInspector = "Show Inspector";
constexpr int32_t kSliderAbove = 60;
constexpr int32_t kZoomStripHeight = 25;
constexpr int32_t kHeightSliderHeight = 80;

PArrangeController::SaveAnswer askWithAlert(const char* message)
{
    const int32_t button = UAlert::show(message, kSave.getText(), kDontSave.getText(), kCancel.getText());
    if (button == 1)
        return PArrangeController::SaveAnswer::kSave;
    if (button == 2)
        return PArrangeController::SaveAnswer::kDontSave;
    return PArrangeController::SaveAnswer::kCancel;
}

PArrangeController::SaveQuestion saveQuestion = askWithAlert;

FNPath* chooseWithSelector(GApplication* application, FNPath* startFolder)
{
    std::vector<const FFileType*> types;
    if (application)
        (void)application->getDocumentFileTypes(false, types);
    return UPathChooser::chooseFile(true, kSaveAs.getText(), types.empty() ? nullptr : types.front(), startFolder);
}

PArrangeController::SaveAsChooser saveAsChooser = chooseWithSelector;

int32_t scrollBarWidth()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    const int32_t size = scheme ? scheme->getMetric(6) : 0;
    return size > 0 ? size : 18;
}

} // namespace

void PArrangeController::setSaveQuestion(SaveQuestion question)
{
    saveQuestion = question ? question : askWithAlert;
}

void PArrangeController::setSaveAsChooser(SaveAsChooser chooser)
{
    saveAsChooser = chooser ? chooser : chooseWithSelector;
}

PArrangeController::PArrangeController() { inspectorShown_.setTarget(this, kInspectorTag); }

PArrangeController::PArrangeController(MContext* context) : MEditUnitController(context)
{
    // The unit lays out the whole window itself: column, ruler, event area and bottom bar.
    setUnitFlags(kAllowsMusicalLinear);
    MRoot* root = context ? context->getRoot() : nullptr;
    if (root) {
        document_ = fCast<PArrangement>(root->getDocument());
        trackList_ = FRef<PTrackList>::retain(PTrackList::of(root));
    }
    if (document_) {
        documentRef_ = FRef<CmObject>::retain(document_);
        document_->addDependent(this);
    }
    inspectorShown_.setTarget(this, kInspectorTag);
    inspectorState_ = FRef<FAttributes>::adopt(new FAttributes);
}

PArrangeController::PArrangeController(const PArrangeController& other) :
    MEditUnitController(other), document_(other.document_), documentRef_(other.documentRef_),
    trackList_(other.trackList_)
{
    if (document_)
        document_->addDependent(this);
    inspectorShown_.setTarget(this, kInspectorTag);
    inspectorState_ = FRef<FAttributes>::adopt(new FAttributes);
}

PArrangeController::~PArrangeController()
{
    if (gTitledFrame == this) {
        UFrameTitle::showDocument(nullptr);
        gTitledFrame = nullptr;
    }
    inspector_.reset();
    if (!document_)
        return;
    document_->removeDependent(this);
    // The window goes with its controller: the document no longer tells it of its activation.
    document_->setWindow(nullptr);
}

UView* PArrangeController::createView(const URect& rect)
{
    const int32_t width = rect.getWidth();
    const int32_t height = rect.getHeight();
    const int32_t bar = scrollBarWidth();
    auto* frame = new PTimeEditFrame(rect, this);
    setFrame(frame);
    if (trackList_) {
        if (MRoot* root = trackList_->getRoot()) {
            if (MDataNode* node = root->getNode()) {
                node->setFlags(node->getFlags() | 8);
                trackList_->update(root, 1);
                node->changed(1);
            }
        }
    }
    buildTrackColumn(frame, height, bar);
    buildEventArea(frame, width, height, bar);

    separator_ = new USeparatorView(trackColumn_, eventArea_, 32);
    separator_->setFirstLimit(0);
    separator_->setSecondLimit(2 * bar);
    frame->addView(separator_);
    updateRecordInfo();
    return frame;
}

void PArrangeController::buildTrackColumn(UView* frame, int32_t height, int32_t bar)
{
    trackColumn_ = new UView(URect(0, 0, kColumnWidth, height), "Track Column");
    trackColumn_->setAttachment(0xA00);
    if (trackList_) {
        trackControlList_ = new PTrackControlList(URect(0, 0, kControlListWidth, height), trackList_.get());
        trackControlList_->setAttachment(0x500);
        // The skin's track control colour fills the column below the last row.
        UColor back;
        UScheme* scheme = UScheme::getDefaultScheme();
        const bool skinned = scheme && scheme->findColor("trackControlBack", back);
        auto* scroller = new UScrollView(URect(0, kRulerHeight, kColumnWidth, height - bar),
            skinned ? UScrollView::kBorder : UScrollView::kBorder | UScrollView::kNoBackground, trackControlList_, 16);
        if (skinned)
            scroller->setBackgroundBrush(UBrush(back));
        scroller->setAttachment(0xF00);
        scroller->setVerticalScrollValue(trackList_->getScrollValue());
        trackColumn_->addView(scroller);
    }
    recordInfoText_ = FRef<UStringValue>::adopt(new UStringValue);
    auto* display
        = new UTextDisplay(URect(0, height - bar, kColumnWidth, height), 1, recordInfoText_.get(), nullptr, -1);
    display->setAttachment(0x800);
    if (UScheme* scheme = UScheme::getDefaultScheme()) {
        UFont font = scheme->getFont(UScheme::findFontIndex("smalldata"));
        font.setColor(scheme->getColor(UScheme::findColorIndex("datafieldfore")));
        display->setFont(font);
        display->setBrush(scheme->getBrush(UScheme::findColorIndex("datafieldledback")));
    }
    display->setAlignment(UTextDisplay::kLeft);
    trackColumn_->addView(display);
    frame->addView(trackColumn_);
}

void PArrangeController::buildEventArea(UView* frame, int32_t width, int32_t height, int32_t bar)
{
    eventArea_ = new UView(URect(kColumnWidth, 0, width, height), "Event Area");
    eventArea_->setAttachment(0xF00);
    const int32_t areaWidth = eventArea_->getSize().getWidth();
    auto* controller = fCast<PTimeEditController>(getController());
    if (controller)
        if (UView* ruler = controller->createRulerRow(URect(0, 0, areaWidth, kRulerHeight)))
            eventArea_->addView(ruler);

    if (trackList_) {
        trackViewList_ = new PTrackViewList(trackList_.get(), getContextAt(0));
        trackViewList_->update(trackList_.get(), 1);
        // The MIDI menu's functions act on the selected MIDI parts; what they leave goes to the
        // subsystems' action interpreters (Merge Midi in Loop).
        PTrackViewList* list = trackViewList_;
        trackViewList_->setCommandHandler([list](GAction& action, bool query) {
            const char* category = action.getCategory().getText();
            if (!category || std::strcmp(category, "MIDI") != 0)
                return 0;
            const int32_t handled = mmidifunctions::handleMidiFunction(*list, action, query);
            return handled != 0 ? handled : MProjectActionInterpreter::interpret(list, &action, query);
        });
        const URect before = trackViewList_->getSize();
        (void)buildEditArea(
            eventArea_, trackViewList_, URect(0, kRulerHeight, areaWidth, height - bar), kAreaVerticalBar);
        URect restored = trackViewList_->getSize();
        restored.bottom = restored.top + before.getHeight();
        trackViewList_->setSize(restored, false);
        if (auto* scroller = fCast<UScrollView>(trackViewList_->getScrollView())) {
            scroller->setVerticalScrollValue(trackList_->getScrollValue());
            scroller->setVerticalBarInsets(kSliderAbove, kZoomStripHeight + kHeightSliderHeight);
            URect b;
            scroller->getVerticalBarRect(b);
            auto* heightSlider = new USlider(
                URect(b.left, b.bottom + kZoomStripHeight, b.right, b.bottom + kZoomStripHeight + kHeightSliderHeight),
                0x101, trackList_->getRowHeightValue());
            heightSlider->setAttachment(0xC00);
            scroller->addView(heightSlider);
            auto* zoomStrip = new PTrackControlMemory(
                URect(b.left, b.bottom, b.right, b.bottom + kZoomStripHeight), trackList_.get());
            zoomStrip->setAttachment(0xC00);
            scroller->addView(zoomStrip);
            if (UScale* zoom = trackViewList_->getZoomScale()) {
                auto* zoomSlider
                    = new USlider(URect(b.left, b.top - kSliderAbove, b.right, b.top), 1, zoom->getZoomValue());
                zoomSlider->setAttachment(0x600);
                scroller->addView(zoomSlider);
            }
        }
        addView(trackViewList_);
    }
    if (controller)
        (void)controller->buildBottomBar(URect(0, 0, areaWidth, height - bar), eventArea_);
    frame->addView(eventArea_);
}

UView* PArrangeController::createOverview(const URect& rect, bool& forced)
{
    forced = false;
    auto* controller = fCast<PTimeEditController>(getController());
    if (!trackList_ || !controller)
        return nullptr;
    auto* strip = new UFrame(rect, 0, nullptr);
    auto* overview = new PArrangeOverview(URect(0, 0, rect.getWidth(), rect.getHeight()), trackList_.get(), controller);
    overview->setAttachment(0xF00);
    strip->addView(overview);
    return strip;
}

bool PArrangeController::getTitle(CmCString& out)
{
    const char* program = FHostEnvironment::get().getApplicationName();
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    const char* name = root && root->getName() ? root->getName() : "";
    char text[512];
    std::snprintf(text, sizeof text, kTitleFormat.getText(), program ? program : "", name);
    out = text;
    if (document_ && document_->needsSaving())
        out.append(" *");
    return true;
}

void PArrangeController::updateWindowTitle()
{
    titleShowsChanges_ = document_ && document_->needsSaving();
    CmCString title;
    if (UView* frame = getFrame())
        if (auto* window = fCast<UWindow>(frame->getWindow())) {
            getTitle(title);
            window->setName(title.getText());
            // The front project names itself in the frame's title too, where the desktop shows it.
            UDesktop* desktop = UDesktop::get();
            if (desktop && desktop->getActiveWindow() == window) {
                UFrameTitle::showDocument(title.getText());
                gTitledFrame = this;
            }
        }
}

bool PArrangeController::getHelpTopic(CmCString& out)
{
    out = "projectwindow";
    return true;
}

bool PArrangeController::getSettingsKey(CmCString& name, int32_t& number)
{
    name = kSettingsKey;
    number = 0;
    return true;
}

void PArrangeController::setController(GEditController* controller)
{
    MEditUnitController::setController(controller);
    auto* timeController = fCast<PTimeEditController>(controller);
    MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
    if (timeController && root)
        if (GActionProcessor* history = root->getActionProcessor()) {
            // The controller adopts what it is given: the project's history gets a
            // reference of its own.
            history->retain();
            timeController->setActionProcessor(history);
        }
    // The window's own snap modes; its event area holds one time view per track row.
    if (timeController)
        timeController->setSnapper(fAdopt(new PSnapper(this, true)).get());
}

void PArrangeController::restoreLayout()
{
    GEditController* controller = getController();
    FDefaults* settings = controller ? controller->getSettings() : nullptr;
    int32_t shown = 0;
    if (settings && settings->findInt(kShowInspector, &shown) && shown > 0)
        inspectorShown_.setUserValue(1);
}

void PArrangeController::storeLayout()
{
    GEditController* controller = getController();
    if (FDefaults* settings = controller ? controller->getSettings() : nullptr)
        (void)settings->setInt(kShowInspector, inspectorShown_.getValue());
}

bool PArrangeController::store(FAttributes& attributes)
{
    if (UWindowManager::getInstance().isApplyingLayout())
        storeWindowAttributes(attributes);
    return MEditUnitController::store(attributes);
}

bool PArrangeController::restore(FAttributes& attributes)
{
    if (UWindowManager::getInstance().isApplyingLayout())
        restoreWindowAttributes(attributes);
    return MEditUnitController::restore(attributes);
}

void PArrangeController::storeWindowAttributes(FAttributes& attributes)
{
    {
        if (trackList_ && trackList_->getScrollValue())
            (void)attributes.setInt64("VerticalScroll", trackList_->getScrollValue()->getValue());
        if (trackViewList_ && trackViewList_->getZoomScale())
            (void)attributes.setFloat("DataZoom", trackViewList_->getVerticalZoom());
        if (inspectorState_)
            (void)attributes.setAttributes(
                "InspectorState", FRef<FAttributes>::retain(inspectorState_.get()).release());
        if (trackColumn_)
            (void)attributes.setInt64("TrackControlsWidth", trackColumn_->getSize().getWidth());
        (void)attributes.setInt64(kShowInspector, inspectorShown_.getValue() != 0 ? 1 : 0);
    }
}

void PArrangeController::restoreWindowAttributes(FAttributes& attributes)
{
    {
        double zoom = 0.0;
        if (trackViewList_ && trackViewList_->getZoomScale() && attributes.getDouble("DataZoom", &zoom))
            trackViewList_->getZoomScale()->setZoom(zoom);
        int64_t value = 0;
        if (trackList_ && trackList_->getScrollValue() && attributes.getInt64("VerticalScroll", &value)) {
            trackList_->layout(true);
            trackList_->getScrollValue()->setValue(int32_t(value));
        }
        if (trackColumn_ && separator_ && attributes.getInt64("TrackControlsWidth", &value)) {
            const int32_t delta = int32_t(value) - trackColumn_->getSize().getWidth();
            if (delta != 0)
                separator_->moveBy(delta, true, true);
        }
        if (FAttributes* state = attributes.getAttributes("InspectorState"))
            inspectorState_ = FRef<FAttributes>::retain(state);
        if (attributes.getInt64(kShowInspector, &value))
            inspectorShown_.setUserValue(value != 0 ? 1 : 0);
    }
}

bool PArrangeController::saveBeforeClosing(bool& saved)
{
    saved = false;
    FNPath* path = document_->getPath();
    std::string message;
    if (path) {
        const std::string file = path->nativePath().getText();
        const std::string name = std::filesystem::path(file).filename().string();
        char text[1024];
        std::snprintf(text, sizeof text, kSaveNamed.getText(), name.c_str());
        message = text;
    } else {
        message = kSaveUnnamed.getText();
    }
    if (UWindow* window = fCast<UWindow>(getWindow()))
        (void)window->bringToFront();
    switch (saveQuestion(message.c_str())) {
    case SaveAnswer::kSave: {
        GApplication* application = GApplication::get();
        if (!document_->getPath()) {
            // A project never saved asks where to go, starting in its project folder.
            MRoot* root = trackList_ ? trackList_->getRoot() : nullptr;
            FRef<FNPath> chosen = FRef<FNPath>::adopt(saveAsChooser(application, root ? root->getProjectFolder() : nullptr));
            if (!chosen)
                return false;
            document_->setPath(chosen.get());
        }
        saved = application && application->saveDocument(document_, nullptr);
        return saved;
    }
    case SaveAnswer::kDontSave:
        return true;
    case SaveAnswer::kCancel:
        break;
    }
    return false;
}

bool PArrangeController::isBackupNewer() const
{
    FNPath* path = document_ ? document_->getPath() : nullptr;
    if (!path || !gNativeFileSystem)
        return false;
    int64_t created = 0, projectTime = 0, backupTime = 0;
    if (!gNativeFileSystem->getFileTimes(path, &created, &projectTime))
        return false;
    FNPath backup(projectfile::backupPathOf(path->nativePath().getText()).c_str(), FPath::kFile);
    if (!gNativeFileSystem->getFileTimes(&backup, &created, &backupTime))
        return false;
    return projectTime < backupTime;
}

bool PArrangeController::canClose()
{
    if (!document_)
        return true;
    // Nothing plays on while the project goes.
    if (TGTransport* transport = TGTransport::get()) {
        (void)transport->stop();
        (void)transport->waitForCommands();
    }
    bool backupNewer = isBackupNewer();
    if (document_->needsSaving() || backupNewer) {
        bool saved = false;
        if (!saveBeforeClosing(saved))
            return false;
        if (saved)
            backupNewer = false;
    }
    // The auto save's working copy beside the project goes with the window; a newer backup the
    // user chose not to keep goes too.
    if (FNPath* path = document_->getPath()) {
        std::filesystem::path file(path->nativePath().getText());
        std::error_code ignored;
        std::filesystem::remove(file.parent_path() / ("#" + file.filename().string()), ignored);
        if (backupNewer)
            std::filesystem::remove(projectfile::backupPathOf(file.string()), ignored);
    }
    return true;
}

void PArrangeController::onActivate(bool active)
{
    MEditUnitController::onActivate(active);
    if (!active)
        return;
    updateWindowTitle();
    applyProjectLayout();
    updateRecordInfo();
}

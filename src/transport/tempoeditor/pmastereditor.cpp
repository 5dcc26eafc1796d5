// The tempo track editor's unit: its window's contents, tool bar values and master switch, the undo
// filter of its window, and opening the window.
#include "transport/tempoeditor/pmastereditor.h"

#include <algorithm>
#include <cstring>

#include "collect/cmlinkedlist.h"
#include "engine/commands/mcommand.h"
#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtempotracknode.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/actions/gfilteredactionprocessor.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/gui/controls/utextdisplay.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skinned/utoolbar.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/urationalvalue.h"
#include "frame/values/uscrollvalue.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/mtimeeditcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimeeditframeview.h"
#include "timeedit/editors/ptimescale.h"
#include "tools/perasetool.h"
#include "tools/pzoomtool.h"
#include "transport/tempoeditor/psigview.h"
#include "transport/tempoeditor/ptemposcale.h"
#include "transport/tempoeditor/ptempoviewer.h"

OX_REGISTER_CLASS(PMasterTrackEditController, 0)

// Labels the tool bar's template may show, translated with the program's other texts.
UTranslatableString gMasterEditToolBarLabels[] = {
    UTranslatableString("Tempo"),       UTranslatableString("Curve"),
    UTranslatableString("Insert Curve"), UTranslatableString("Signature"),
    UTranslatableString("Locators to Selection"), UTranslatableString("Locate Selection"),
    UTranslatableString("Loop Selection"), UTranslatableString("Master"),
};

namespace {

UTranslatableString kTempoTrack("Tempo Track");
UTranslatableString kJump("Jump");
UTranslatableString kRamp("Ramp");
constexpr const char* kToolBarTemplate = "MasterEditToolBar";
constexpr const char* kEditorKey = "tempotrackeditor";
constexpr int32_t kMinimumHeight = 295;
constexpr int32_t kMinimumWidth = 355;
// The window's zoom-out limit for the tempo lane's height.
constexpr double kMaximumLaneZoom = 100.0;
// The window's option that marks the tempo track editor.
constexpr uint32_t kTempoEditorOption = 0x400;

UStringListValue* newKindList()
{
    const char* texts[] = {kJump.getText(), kRamp.getText(), nullptr};
    return new UStringListValue(texts);
}

template <class Value>
void releaseValue(Value*& value)
{
    if (value)
        value->release();
    value = nullptr;
}

bool named(const char* text, const char* name) { return text && std::strcmp(text, name) == 0; }

} // namespace

// ---- The undo filter ----

bool PMasterTrackActionFilter::accept(GAction* action)
{
    if (!action || !root_)
        return false;
    MDataNode* signatures = root_->getSignatureTrack() ? root_->getSignatureTrack()->getNode() : nullptr;
    MDataNode* tempi = root_->getTempoTrack() ? root_->getTempoTrack()->getNode() : nullptr;
    CmLinkedList actions;
    actions.add(action);
    action->collectSubActions(actions);
    for (int32_t i = 0; i < actions.getCount(); ++i) {
        auto* each = fCast<GAction>(actions.at(i));
        auto* command = each ? fCast<MCommand>(each->getObject("Command")) : nullptr;
        if (!command)
            continue;
        CmLinkedList nodes;
        command->collectObjects(&nodes, nullptr);
        if ((signatures && nodes.contains(signatures)) || (tempi && nodes.contains(tempi)))
            return true;
    }
    return false;
}

// ---- The unit ----

PMasterTrackEditController::PMasterTrackEditController(MContext* context) : MEditUnitController(context)
{
    setUnitFlags(kAllowsMusicalLinear | kStandardLayout);
    // Rehearsal changes are announced by the track's node, other changes by the track itself.
    if ((watched_ = getTempoTrack())) {
        watched_->addDependent(this);
        watched_->getNode()->addDependent(this);
    }
}

PMasterTrackEditController::PMasterTrackEditController(const PMasterTrackEditController& other)
    : MEditUnitController(other), masterOnOff_(other.masterOnOff_), mouseBpm_(other.mouseBpm_),
      tempoKind_(other.tempoKind_), newTempoKind_(other.newTempoKind_), selectedBar_(other.selectedBar_),
      tempo_(other.tempo_), ownsValues_(false)
{
}

PMasterTrackEditController::~PMasterTrackEditController()
{
    if (watched_) {
        watched_->getNode()->removeDependent(this);
        watched_->removeDependent(this);
    }
    if (!ownsValues_)
        return;
    releaseValue(tempoKind_);
    releaseValue(newTempoKind_);
    releaseValue(tempo_);
    releaseValue(mouseBpm_);
    releaseValue(selectedBar_);
    if (masterOnOff_)
        masterOnOff_->setTarget(nullptr, 0);
    releaseValue(masterOnOff_);
}

MRoot* PMasterTrackEditController::getRoot() const { return fCast<MRoot>(getEditedEvent()); }

MTempoTrackEvent* PMasterTrackEditController::getTempoTrack() const
{
    MRoot* root = getRoot();
    return root ? root->getTempoTrack() : nullptr;
}

UValue* PMasterTrackEditController::getValue(const char* name)
{
    if (!name)
        return nullptr;
    auto* controller = fCast<MTimeEditController>(getController());
    if (named(name, "autoScrollButton"))
        return controller ? controller->getSwitchValue() : nullptr;
    if (named(name, "snapOnOff"))
        return controller ? controller->getSnapState() : nullptr;
    if (named(name, "tempoKind")) {
        if (!tempoKind_)
            tempoKind_ = newKindList();
        return tempoKind_;
    }
    if (named(name, "newTempoKind")) {
        if (!newTempoKind_)
            newTempoKind_ = newKindList();
        return newTempoKind_;
    }
    if (named(name, "tempo")) {
        if (!tempo_) {
            tempo_ = new UFloatValue(1.0f, 300.0f);
            tempo_->setPrecision(4);
        }
        return tempo_;
    }
    if (named(name, "mouseBPM")) {
        if (!mouseBpm_)
            mouseBpm_ = new UIntValue(1, 300);
        return mouseBpm_;
    }
    if (named(name, "selectedBar")) {
        if (!selectedBar_) {
            selectedBar_ = new URationalValue;
            selectedBar_->setOptions(URationalValue::kPositiveOnly);
            selectedBar_->setEnabled(false);
        }
        return selectedBar_;
    }
    if (named(name, "masterOnOff")) {
        if (!masterOnOff_) {
            masterOnOff_ = new UValue;
            MTempoTrackEvent* track = getTempoTrack();
            masterOnOff_->setValue(track && track->isRehearsalMode() ? 0 : 1);
            masterOnOff_->setTarget(this, kMasterTag);
        }
        return masterOnOff_;
    }
    return nullptr;
}

UView* PMasterTrackEditController::createView(UIViewTemplate* description, void* context)
{
    if (!description || !named(description->getName(), "toolGroup"))
        return MEditUnitController::createView(description, context);
    auto* group = new GToolGroup;
    GEditController* controller = getController();
    (void)controller;
    group->addTool(new GSelectTool);
    group->addTool(new PEraseTool);
    group->addTool(new PZoomTool);
    group->addTool(new GDrawTool);
    group->setSize(description->getRect(), false);
    return group;
}

void PMasterTrackEditController::update(CmObject* sender, int32_t code)
{
    MTempoTrackEvent* track = getTempoTrack();
    if (sender && masterOnOff_ && sender == masterOnOff_) {
        if (track)
            track->setRehearsalMode(masterOnOff_->getValue() == 0);
        return;
    }
    if (sender && track && (sender == track || sender == track->getNode())) {
        invalidateViews();
        MDataNode* node = track->getNode();
        if (masterOnOff_ && node && (node->getFlags() & MDataNode::kRehearsalChanged))
            masterOnOff_->setValue(track->isRehearsalMode() ? 0 : 1);
    }
    MEditUnitController::update(sender, code);
}

int32_t PMasterTrackEditController::handleMessage(FMessage& message)
{
    if (message.isName("ModelCompare")) {
        MRoot* root = getRoot();
        CmObject* model = message.getObject("Model");
        if (!root || !model)
            return 0;
        return model == root->getTempoTrack() || model == root->getSignatureTrack() ? 1 : 0;
    }
    return MEditUnitController::handleMessage(message);
}

bool PMasterTrackEditController::getRangeStart(TTime& out)
{
    (void)out.assign(TTime(TTimeDomain::seconds(), 0.0));
    return true;
}

bool PMasterTrackEditController::getRangeEnd(TTime& out)
{
    MRoot* root = getRoot();
    if (!root)
        return false;
    double end = root->getLength();
    const double tail = 10.0;
    if (MTempoTrackEvent* tempo = root->getTempoTrack())
        if (MDataNode* node = tempo->getNode(); node && node->countEvents() > 0)
            end = std::max(end, tempo->getInterface().musicalToSeconds(node->getEventAt(node->countEvents() - 1)->getStart()) + tail);
    if (MSignatureTrackEvent* signatures = root->getSignatureTrack())
        if (MDataNode* node = signatures->getNode(); node && node->countEvents() > 0 && root->getTempoInterface())
            end = std::max(end, root->getTempoInterface()->musicalToSeconds(node->getEventAt(node->countEvents() - 1)->getStart()) + tail);
    (void)out.assign(TTime(TTimeDomain::seconds(), end));
    return true;
}

bool PMasterTrackEditController::getPreferredSize(int32_t& minHeight, int32_t& minWidth)
{
    minHeight = kMinimumHeight;
    minWidth = kMinimumWidth;
    return true;
}

bool PMasterTrackEditController::getTitle(CmCString& out)
{
    out = kTempoTrack.getText();
    return true;
}

bool PMasterTrackEditController::getSettingsKey(CmCString& name, int32_t& number)
{
    name = kEditorKey;
    number = 0;
    return true;
}

UView* PMasterTrackEditController::createToolBar()
{
    UIWizard* wizard = UIWizard::getInstance();
    UIViewTemplate* description = wizard && wizard->getDescription() ? wizard->getDescription()->findTemplate(kToolBarTemplate) : nullptr;
    UView* content = description ? wizard->createView(kToolBarTemplate, this, nullptr) : nullptr;
    if (!content)
        return nullptr;
    const URect size = content->getSize();
    auto* toolBar = new UToolBar(URect(0, 0, size.getWidth(), size.getHeight()), "Tools");
    toolBar->addView(content);
    return toolBar;
}

UView* PMasterTrackEditController::createTopView(const URect& rect)
{
    auto* display = new UTextDisplay(rect, 1, getValue("mouseBPM"), nullptr, -1);
    if (UScheme* scheme = UScheme::getDefaultScheme()) {
        UFont font = scheme->getFont(5);
        font.setColor(scheme->getColor(10));
        display->setFont(font);
    }
    return display;
}

UView* PMasterTrackEditController::createEventViewer(const URect& rect, int32_t left, int32_t right)
{
    MRoot* root = getRoot();
    MTempoTrackEvent* tempoTrack = getTempoTrack();
    auto* controller = fCast<PTimeEditController>(getController());
    auto* frame = new PTimeEditFrame(rect, this);
    if (!root || !tempoTrack || !controller)
        return frame;
    const int32_t height = rect.getHeight();

    FRef<MEditContext> context = FRef<MEditContext>::adopt(new MEditContext(getContextAt(0), tempoTrack));
    auto* tempoLane = new PTempoViewer(context.get());
    FRef<UScale> zoom = FRef<UScale>::adopt(new UScale(1.0, 1.0, kMaximumLaneZoom));
    tempoLane->setScale(zoom.get());
    buildEditArea(frame, tempoLane, URect(left, kSignatureHeight, right, height),
                  kAreaVerticalBar | kAreaZoomSlider);
    tempoLane->setAttachment(UView::kAttachTop | UView::kAttachBottom);
    if (MEvent* first = tempoTrack->getNode()->getEventAt(0))
        tempoLane->selectEvent(first, true);

    auto* signatureLane = new PSignatureView(root);
    buildEditArea(frame, signatureLane, URect(left, 0, right, kSignatureHeight), kAreaHorizontalOnly);
    if (MSignatureTrackEvent* signatures = root->getSignatureTrack())
        if (MEvent* first = signatures->getNode()->getEventAt(0))
            if (GSelection* selection = signatureLane->getSelection())
                selection->add(first);

    auto* column = new PTempoScaleView(URect(left - kHeaderWidth, 0, left, height), kSignatureHeight, 0);
    column->setAttachment(UView::kAttachTop | UView::kAttachBottom);
    tempoLane->setTempoScale(column->getTempoScale());
    frame->addView(column);

    // One vertical position for lane and ruler: they scroll together.
    FRef<UScrollValue> vertical = FRef<UScrollValue>::adopt(new UScrollValue(0, 10));
    if (auto* area = fCast<UScrollView>(tempoLane->getScrollView()))
        area->setVerticalScrollValue(vertical.get());
    if (UScrollView* rulerArea = column->getScrollView())
        rulerArea->setVerticalScrollValue(vertical.get());
    tempoLane->fitHeightToZoom();
    return frame;
}

// ---- The window ----

UWindow* openTempoTrackEditor(MRoot* root, PTimeScale* timeScale)
{
    if (!root || !root->getTempoTrack())
        return nullptr;
    FRef<MEditContext> context = FRef<MEditContext>::adopt(new MEditContext(root));

    URect rect = UDesktop::getScreenBounds();
    if (rect.bottom > 400)
        rect.bottom -= 300;
    if (rect.right > 300)
        rect.right -= 200;
    rect.moveTo(UPoint(80, 80));

    auto* controller = new MTimeEditController;
    controller->setOptions(controller->getOptions() | kTempoEditorOption);
    if (timeScale && controller->getTimeScale())
        controller->getTimeScale()->adoptZoom(timeScale);
    if (GActionProcessor* history = root->getActionProcessor())
        controller->setActionProcessor(new GFilteredActionProcessor(history, new PMasterTrackActionFilter(root)));
    controller->addUnit(new PMasterTrackEditController(context.get()));
    context = nullptr;

    UWindow* window = controller->createWindow(rect, UWindow::kResizable);
    if (PTimeScale* scale = controller->getTimeScale())
        scale->setTempoInterfaces(root->getTempoInterface(), root->getSignatureInterface());
    controller->release();
    return window;
}

bool isTempoTrackEditorWindow(UWindow* window)
{
    USkinDelegate* delegate = window ? window->getController() : nullptr;
    auto* controller = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr;
    return controller && fCast<PMasterTrackEditController>(controller->getActiveUnit());
}

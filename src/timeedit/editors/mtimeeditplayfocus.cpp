// MTimeEditController's play focus: making the project of the editor in use the active one, the
// "Project Activate" / "Project Deactivate" messages, ruler binding and following the song position.
#include "timeedit/editors/mtimeeditcontroller.h"

#include <vector>

#include "collect/cmarray.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/uskindelegate.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimescaleview.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/tgtransport.h"

namespace {

// The ruler shows and binds the transport's locators in an editor of the active project.
constexpr uint32_t kActiveRulerFlags = 7;
constexpr uint32_t kInactiveRulerFlags = 4;
// The root's flag that keeps editors from scrolling while the song position is located.
constexpr uint32_t kRootLocatesQuietly = 0x4000;

MRoot* timeEditPlayFocusRootOf(const MTimeEditController& editor) { return fCast<MRoot>(editor.getEvent()); }

void setRulerFlags(const MTimeEditController& editor, uint32_t flags)
{
    if (auto* ruler = fCast<PTimeView>(editor.getRulerView())) {
        ruler->setDisplayFlags(flags);
        if (auto* scaleView = fCast<PTimeScaleView>(ruler))
            scaleView->setOptions(flags);
        ruler->invalidate();
    }
}

void sendNamed(MTimeEditController& editor, const char* name)
{
    FRef<FMessage> message = FRef<FMessage>::adopt(new FMessage(name));
    (void)editor.handleMessage(*message);
}

// The editor windows of the desktop, in its order.
std::vector<FRef<MTimeEditController>> collectEditors()
{
    std::vector<FRef<MTimeEditController>> editors;
    UDesktop* desktop = UDesktop::get();
    if (!desktop)
        return editors;
    CmArray windows;
    desktop->collectWindows("UWindow", windows);
    for (int32_t i = 0; i < windows.getCount(); ++i) {
        auto* window = fCast<UWindow>(windows.at(i));
        USkinDelegate* delegate = window ? window->getController() : nullptr;
        if (auto* editor = delegate ? fCast<MTimeEditController>(delegate->getOwner()) : nullptr)
            editors.push_back(FRef<MTimeEditController>::retain(editor));
    }
    return editors;
}

// Restores the messenger's suspension however the activation ends.
class MessengerSuspension {
public:
    MessengerSuspension() : previous_(FMessenger::setSuspended(true)) {}
    ~MessengerSuspension() { (void)FMessenger::setSuspended(previous_); }
    MessengerSuspension(const MessengerSuspension&) = delete;
    MessengerSuspension& operator=(const MessengerSuspension&) = delete;

private:
    bool previous_;
};

} // namespace

UValue* MTimeEditController::getPlayFocusValue()
{
    if (!playFocus_) {
        MProject* project = MProject::getInstance();
        MRoot* root = timeEditPlayFocusRootOf(*this);
        const bool playing = project && root && project->getPlayRoot() == root;
        playFocus_ = FRef<UValue>::adopt(new UIntValue(0, 1));
        playFocus_->setValue(playing ? 1 : 0);
        playFocus_->setTarget(this, kPlayFocusTag);
    }
    return playFocus_.get();
}

void MTimeEditController::setPlayFocus(bool take)
{
    MProject* project = MProject::getInstance();
    if (!project)
        return;
    if (!take) {
        (void)project->setPlayContext(nullptr, nullptr);
        return;
    }
    FRef<MRoot> root = FRef<MRoot>::retain(timeEditPlayFocusRootOf(*this));
    if (!root || (project->getActiveRoot() == root.get() && project->getPlayRoot() == root.get()))
        return;
    FRef<MTimeEditController> keep = FRef<MTimeEditController>::retain(this);
    MessengerSuspension suspended;

    MRoot* previous = project->getActiveRoot();
    if (previous == root.get() && project->getPlayRoot() && project->getPlayRoot() != root.get())
        previous = project->getPlayRoot();
    const bool projectChanges = previous != root.get();

    FRef<MContext> playContext;
    std::vector<MTimeEditController*> activated;
    const std::vector<FRef<MTimeEditController>> editors = collectEditors();
    for (const auto& each : editors) {
        MTimeEditController& editor = *each;
        MContext* first = editor.getContextAt(0);
        PTimeScale* scale = editor.getTimeScale();
        if (projectChanges) {
            if (first && first->getRoot() == previous && !editor.isDetached() && editor.getRulerView()) {
                if (scale)
                    scale->setController(nullptr);
                setRulerFlags(editor, kInactiveRulerFlags);
                sendNamed(editor, "Project Deactivate");
                if (editor.playFocus_)
                    editor.playFocus_->setValue(0);
                continue;
            }
            if (timeEditPlayFocusRootOf(editor) != root.get())
                continue;
            if (first && first->getEvent() == root.get())
                playContext = FRef<MContext>::retain(first);
            activated.push_back(&editor);
            if (scale) {
                scale->setController(&editor);
                scale->setFlag(PTimeScale::kIgnoreFormatOnce, true);
            }
            setRulerFlags(editor, kActiveRulerFlags);
            sendNamed(editor, "Project Activate");
        } else if (timeEditPlayFocusRootOf(editor) == root.get()) {
            if (scale && !scale->getController())
                scale->setController(&editor);
            if (first && first->getEvent() == root.get())
                playContext = FRef<MContext>::retain(first);
        } else if (editor.playFocus_) {
            editor.playFocus_->setValue(0);
        }
    }

    // A running transport is stopped around the change and started again after it.
    TGTransport* transport = TGTransport::get();
    const bool restart = transport && transport->getState() == TGTransport::kRunning;
    if (restart)
        (void)transport->stop();

    if (projectChanges) {
        UController* ui = UController::get();
        if (ui)
            ui->setWaitCursor(true);
        (void)project->setActiveRoot(root.get());
        for (MTimeEditController* editor : activated) {
            PTimeScale* scale = editor->getTimeScale();
            if (scale && transport && scale->getDisplayDomain() == transport->getDisplayDomain())
                scale->setFlag(PTimeScale::kIgnoreFormatOnce, false);
        }
        if (ui)
            ui->setWaitCursor(false);
    }

    (void)project->setPlayContext(playContext.get(), root.get());
    if (transport) {
        (void)transport->locate(transport->getPositionTime());
        transport->waitForCommands();
        if (restart)
            (void)transport->start();
    }
    FRef<FMessage> changed = FRef<FMessage>::adopt(new FMessage("PlayContextChanged"));
    (void)root->handleMessage(*changed);

    if (playFocus_)
        playFocus_->setValue(1);
}

int32_t MTimeEditController::onActivate(bool active)
{
    if (!PTimeEditController::onActivate(active))
        return 0;
    MRoot* root = timeEditPlayFocusRootOf(*this);
    if (!root)
        return 0;
    // A soloed editor marks its objects while it is the active window; leaving it ends the marking
    // (when none is on there is nothing to clear).
    const bool mark = active ? solo_ && solo_->getValue() != 0 : root->isEditorMarking();
    if (mark) {
        CmArray contexts;
        for (const auto& context : contexts_)
            contexts.add(context.get());
        (void)root->setEditorMarking(active, contexts);
    }
    MProject* project = MProject::getInstance();
    if (project && (!project->getPlayRoot() || (project->getActiveRoot() == root && project->getPlayRoot() != root)))
        setPlayFocus(true);
    return 1;
}

void MTimeEditController::setPosition(const TTime& time)
{
    MProject* project = MProject::getInstance();
    if (!isDetached() && (!project || timeEditPlayFocusRootOf(*this) != project->getActiveRoot()))
        return;
    PTimeEditController::setPosition(time);
}

bool MTimeEditController::handlePlayFocusMessage(FMessage& message, int32_t& answer)
{
    if (message.isName("Locate")) {
        MRoot* root = timeEditPlayFocusRootOf(*this);
        if (root && (root->getFlags() & kRootLocatesQuietly)) {
            setStateFlag(kManipulating, true);
            (void)PTimeEditController::handleMessage(message);
            setStateFlag(kManipulating, false);
            answer = 0;
        } else {
            answer = PTimeEditController::handleMessage(message);
        }
        return true;
    }
    if (message.isName("LoosePlayFocus") || message.isName("TakePlayFocus")) {
        if (playFocus_)
            playFocus_->setValue(message.isName("TakePlayFocus") ? 1 : 0);
        answer = 0;
        return true;
    }
    if (message.isName("Before Open")) {
        answer = PTimeEditController::handleMessage(message);
        PTimeScale* scale = getTimeScale();
        if (scale && !scale->getController()) {
            MProject* project = MProject::getInstance();
            if (project && timeEditPlayFocusRootOf(*this) && timeEditPlayFocusRootOf(*this) == project->getActiveRoot())
                scale->setController(this);
            else if (!isDetached() && getRulerView())
                setRulerFlags(*this, kInactiveRulerFlags);
        }
        return true;
    }
    return false;
}

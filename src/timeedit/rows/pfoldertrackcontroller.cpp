// The folder track controller: the folder's values, passing their changes on to the folder's
// tracks through their own controllers, opening and closing the folder, and its inspector.
#include "timeedit/rows/pfoldertrackcontroller.h"

#include <cstring>

#include "devices/psolomutestate.h"
#include "devices/pstudio.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mrenamecommand.h"
#include "engine/mdatanode.h"
#include "engine/mfoldertrack.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fdependencies.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/gdocument.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fattributes.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "transport/ttimedomain.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PFolderTrackController, 0)

namespace {

constexpr const char* kFolderClass = "MFolderTrack";
constexpr int32_t kCtrlKey = 4;

UTranslatableString gSetTrackName("Set Track Name");

bool registerFolderTrackController() { return PFolderTrackController::registerComponents(); }
FInitializer gFolderTrackControllerStartup(&registerFolderTrackController, "PFolderTrackController");

bool folderTrackControllerIs(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

FRef<UValue> makeValue(CmObject* target, int32_t tag, int32_t initial)
{
    auto value = FRef<UValue>::adopt(new UValue());
    value->setValue(initial);
    value->setTarget(target, tag);
    return value;
}

} // namespace

PFolderTrackController::PFolderTrackController(MFolderTrack* folder) : MEventController(folder, 0)
{
    if (!folder)
        return;
    folder->addDependent(this);
    if (MDataNode* node = folder->getNode()) {
        followedNode_ = FRef<CmObject>::retain(node);
        node->addDependent(this);
    }
}

PFolderTrackController::~PFolderTrackController()
{
    // Not through folder(): while the folder ends it is no longer known as one.
    if (MEvent* owner = getOwnerEvent())
        owner->removeDependent(this);
    if (followedNode_)
        followedNode_->removeDependent(this);
    for (UValue* value : {static_cast<UValue*>(name_.get()), solo_.get(), mute_.get(), locked_.get(),
                          recordEnable_.get(), open_.get(), timeType_.get(), monitor_.get()})
        if (value)
            value->setTarget(nullptr, 0);
}

bool PFolderTrackController::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    bool done = registry->addComponent("EventController", kFolderClass, 1, [](void* object) -> CmObject* {
        auto* folder = fCast<MFolderTrack>(static_cast<CmObject*>(object));
        return folder ? new PFolderTrackController(folder) : nullptr;
    });
    done &= registry->addViewComponent(kFolderClass, "Inspector View", "Folder Track Inspector View", createInspector);
    return done;
}

CmObject* PFolderTrackController::createInspector(CmObject* model, void*)
{
    auto* folder = fCast<MFolderTrack>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!folder || !wizard)
        return nullptr;
    return wizard->createView("FolderInspectorView", MEventController::findFor(folder), nullptr);
}

MFolderTrack* PFolderTrackController::folder() const { return fCast<MFolderTrack>(getOwnerEvent()); }

bool PFolderTrackController::isDeviceFolder() const
{
    MFolderTrack* owner = folder();
    FIntIDAttribute* entry = owner ? owner->getAttributes().find(kDeviceFolderId) : nullptr;
    return entry && entry->getInt64() > 0;
}

void PFolderTrackController::takeName()
{
    MFolderTrack* owner = folder();
    if (!name_ || !owner)
        return;
    const char* name = owner->getName();
    if (isDeviceFolder())
        name = UTranslator::get().translate(name);
    name_->setText(name);
}

UValue* PFolderTrackController::getValue(const char* name)
{
    MFolderTrack* owner = folder();
    if (!name || !owner)
        return nullptr;
    PSoloMuteState* state = owner->getSoloMuteState();
    if (folderTrackControllerIs(name, "name")) {
        if (!name_) {
            name_ = FRef<UStringValue>::adopt(new UStringValue());
            takeName();
            name_->setTarget(this, kNameTag);
        }
        return name_.get();
    }
    if (folderTrackControllerIs(name, "recordEnable") || folderTrackControllerIs(name, "monitor") || folderTrackControllerIs(name, "locked")) {
        FRef<UValue>& slot = folderTrackControllerIs(name, "recordEnable") ? recordEnable_ : folderTrackControllerIs(name, "monitor") ? monitor_ : locked_;
        if (!slot)
            slot = makeValue(this, folderTrackControllerIs(name, "recordEnable") ? kRecordTag : 0, 0);
        return slot.get();
    }
    if (folderTrackControllerIs(name, "folderOpen")) {
        if (!open_)
            open_ = makeValue(this, 0, owner->isExpanded() ? 1 : 0);
        return open_.get();
    }
    if (folderTrackControllerIs(name, "solo")) {
        if (!solo_)
            solo_ = makeValue(this, kSoloTag, state && state->isSolo() ? 1 : 0);
        return solo_.get();
    }
    if (folderTrackControllerIs(name, "mute")) {
        if (!mute_)
            mute_ = makeValue(this, kMuteTag, state && state->isMute() ? 1 : 0);
        return mute_.get();
    }
    if (folderTrackControllerIs(name, "timeType")) {
        if (!timeType_)
            timeType_ = makeValue(this, kTimeTypeTag, owner->getDomain().isMusical() ? 1 : 0);
        return timeType_.get();
    }
    if (folderTrackControllerIs(name, "recordState")) {
        TTransportDevice* transport = TTransportDevice::get();
        return transport ? fCast<UValue>(transport->getParameter(TTransportDevice::kRecord)) : nullptr;
    }
    return nullptr;
}

bool PFolderTrackController::hasFlag(const char* name)
{
    return name && folderTrackControllerIs(name, "deviceFolder") && isDeviceFolder();
}

UView* PFolderTrackController::createView(UIViewTemplate* description, void* context)
{
    const char* name = description ? description->getName() : nullptr;
    if (name && folderTrackControllerIs(name, "subInspector")) {
        auto state = FRef<FAttributes>::adopt(new FAttributes());
        auto* inspector = new PInspectorInfoView(description->getRect(), state.get());
        subInspector_ = inspector;
        return inspector;
    }
    return MEventController::createView(description, context);
}

std::vector<MTrackEvent*> PFolderTrackController::children() const
{
    std::vector<MTrackEvent*> tracks;
    MFolderTrack* owner = folder();
    MDataNode* node = owner ? owner->getNode() : nullptr;
    for (int32_t i = 0; node && i < node->countEvents(); ++i)
        if (auto* track = fCast<MTrackEvent>(node->getEventAt(i)))
            tracks.push_back(track);
    return tracks;
}

template <typename Visit> void PFolderTrackController::forEachChildValue(const char* name, Visit visit)
{
    // Gathered first: a child's controller may change the folder's node while it is asked.
    for (MTrackEvent* child : children()) {
        MEventController* controller = MEventController::findFor(child);
        if (!controller)
            continue;
        controller->retainDelegate();
        if (UValue* value = controller->getValue(name))
            visit(child, value);
        controller->releaseDelegate();
    }
}

void PFolderTrackController::update(CmObject* sender, int32_t code)
{
    MFolderTrack* owner = folder();
    if (!owner || !sender) {
        MEventController::update(sender, code);
        return;
    }
    if (sender == followedNode_.get()) {
        if (name_ && followedNode_.get() == owner->getNode() && owner->getNode()->hasChanges())
            takeName();
        if (locked_)
            locked_->setValue(owner->hasEditLock() ? 1 : 0);
        if (open_)
            open_->setValue(owner->isExpanded() ? 1 : 0);
    } else if (sender == owner) {
        PSoloMuteState* state = owner->getSoloMuteState();
        if (solo_)
            solo_->setValue(state->isSolo() ? 1 : 0);
        if (mute_)
            mute_->setValue(state->isMute() ? 1 : 0);
    } else if (name_ && sender == name_.get()) {
        rename();
    } else if (recordEnable_ && sender == recordEnable_.get()) {
        const int32_t on = recordEnable_->getValue();
        forEachChildValue("recordEnable", [on](MTrackEvent*, UValue* value) {
            if (value->getValue() != on)
                value->setUserValue(on);
        });
    } else if (solo_ && sender == solo_.get()) {
        const int32_t on = solo_->getValue();
        PStudio::getInstance().setSolo(owner->getSoloMuteState(), on != 0);
        forEachChildValue("solo", [on](MTrackEvent*, UValue* value) { value->setUserValue(on); });
    } else if (mute_ && sender == mute_.get()) {
        passMute();
    } else if (locked_ && sender == locked_.get()) {
        passLock();
    } else if (monitor_ && sender == monitor_.get()) {
        const int32_t on = monitor_->getValue();
        forEachChildValue("monitor", [on](MTrackEvent*, UValue* value) { value->setUserValue(on); });
    } else if (open_ && sender == open_.get()) {
        passOpen();
    } else if (treeView_ && sender == treeView_) {
        showSelectedTrack();
    } else {
        MEventController::update(sender, code);
    }
}

void PFolderTrackController::rename()
{
    MFolderTrack* owner = folder();
    CmCString text;
    name_->getText(text);
    UController* controller = UController::get();
    if (controller && controller->getModifiers() != 0) {
        auto* macro = new MMacroCommand();
        macro->addCommand(new MRenameCommand(owner, text.getText()));
        for (MTrackEvent* child : children())
            macro->addCommand(new MRenameCommand(child, text.getText()));
        macro->executeIfNotEmpty(gSetTrackName.getText(), owner->getRoot());
        macro->release();
        return;
    }
    auto* command = new MRenameCommand(owner, text.getText());
    command->execute(gSetTrackName.getText(), owner->getRoot());
    command->release();
}

void PFolderTrackController::passMute()
{
    MFolderTrack* owner = folder();
    const bool mute = mute_->getValue() != 0;
    UController* controller = UController::get();
    const bool ctrl = controller && (controller->getModifiers() & kCtrlKey);
    PStudio& studio = PStudio::getInstance();
    studio.setMute(owner->getSoloMuteState(), mute);
    forEachChildValue("mute", [&](MTrackEvent* child, UValue* value) {
        PSoloMuteState* state = child->getSoloMuteState();
        if (studio.isSoloActive() || !state) {
            if ((value->getValue() > 0) != mute)
                value->setUserValue(mute ? 1 : 0);
        } else if (mute) {
            state->saveMuteSnapshot();
            if ((value->getValue() > 0) != mute)
                value->setUserValue(1);
        } else {
            const bool target = ctrl ? false : state->getMuteSnapshot();
            if (state->isMute() != target)
                value->setUserValue(target ? 1 : 0);
        }
    });
}

void PFolderTrackController::passLock()
{
    MFolderTrack* owner = folder();
    if (owner->getTrackFlags() & kLockFixed)
        return;
    const int32_t on = locked_->getValue();
    owner->setFlag(MEvent::kPositionLocked | MEvent::kSizeLocked | MEvent::kOthersLocked, on != 0);
    if (MDataNode* node = owner->getNode()) {
        node->extendRange(0.0, 1.0, true);
        node->changed(1);
    }
    forEachChildValue("locked", [on](MTrackEvent*, UValue* value) { value->setUserValue(on); });
}

void PFolderTrackController::passOpen()
{
    MFolderTrack* owner = folder();
    owner->setExpanded(open_->getValue() > 0);
    MRoot* root = owner->getRoot();
    if (!owner->isExpanded()) {
        bool deselected = false;
        for (MTrackEvent* child : children())
            if (child->isSelected()) {
                child->setSelected(false);
                deselected = true;
            }
        if (deselected) {
            PTrackList* list = root ? PTrackList::of(root) : nullptr;
            if (PTrackListEntry* entry = list ? list->findEntry(owner) : nullptr)
                entry->setSelected(true);
            else
                owner->setSelected(true);
        }
    }
    MDataNode* node = root ? root->getNode() : nullptr;
    if (!node)
        return;
    node->setFlags(8);
    node->changed(1);
    UDesktop* desktop = UDesktop::get();
    UWindow* window = desktop && root->getDocument() ? desktop->findWindow(nullptr, root->getDocument()) : nullptr;
    if (window) {
        window->setDeferDrawing(true);
        FDependencies::flushDeferred();
        window->setDeferDrawing(false);
        window->paint(true);
    }
}

void PFolderTrackController::showSelectedTrack()
{
    // The tree of the folder's tracks needs the project browser, which lives above this layer; the
    // inspector keeps what it shows until a tree tells it otherwise.
}

int32_t PFolderTrackController::handleMessage(FMessage& message)
{
    if (message.getId() == kActionExecute) {
        auto* action = fCast<GAction>(message.getObject("Action"));
        if (!action)
            return MEventController::handleMessage(message);
        const CmCString& name = action->getName();
        UValue* value = nullptr;
        if (std::strcmp(name.getText(), "Solo") == 0)
            value = solo_.get();
        else if (std::strcmp(name.getText(), "Mute") == 0)
            value = mute_.get();
        else if (std::strcmp(name.getText(), "Record Enable") == 0)
            value = recordEnable_.get();
        if (value)
            value->setUserValue(value->getValue() ? 0 : 1);
        return 1;
    }
    return MEventController::handleMessage(message);
}

void PFolderTrackController::resetState(CmObject* parentView)
{
    auto* parent = fCast<UView>(parentView);
    if (subInspector_ && (!parent || parent == subInspector_ || subInspector_->isDescendantOf(parent))) {
        if (auto* shown = fCast<MEvent>(subInspector_->getObject()); shown && shown->hasController())
            shown->getController()->resetState(subInspector_);
        subInspector_ = nullptr;
    }
    treeView_ = nullptr;
}

// The engine root: construction, destruction, activation as the active project, the messages
// of actions, change delivery through the updater, length and name.
#include "engine/meditcontext.h"
#include "engine/mroot.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "audio/mcrossfadeupdatechecker.h"
#include "devices/pstudio.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mproject.h"
#include "engine/mrootmarkerdevice.h"
#include "engine/mrootpart.h"
#include "engine/mrootpool.h"
#include "engine/mrootupdater.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/flog.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/gdocument.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fnpath.h"
#include "transport/tgtransport.h"
#include "transport/ttempotrack.h"

OX_REGISTER_CLASS(MRoot, 5)
// Roots are written under this name by name-keyed object files, and created by either name.
static FClass gRootAlias(const_cast<FClass&>(MRoot::classObject()), "Root of Engine");

namespace {

UTranslatableString gUntitled("Untitled");
UTranslatableString gMarker("Marker");


} // namespace

MRoot::MRoot() : MGroupEvent((const char*)nullptr)
{
    setFlag(kOthersLocked, true);
    MEvent::setRoot(this);
    actionProcessor_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    updater_ = FRef<MRootUpdater>::adopt(new MRootUpdater);
    updater_->addDependent(this);
}

MRoot::MRoot(GDocument* document, const char* name) : MGroupEvent(name), document_(document)
{
    setFlag(kOthersLocked, true);
    MEvent::setRoot(this);
    actionProcessor_ = FRef<GActionProcessor>::adopt(new GActionProcessor);
    pool_ = FRef<MRootPool>::adopt(MRootPool::make(this));
    tempoTrack_ = FRef<MTempoTrackEvent>::adopt(new MTempoTrackEvent(120.0f));
    signatureTrack_ = FRef<MSignatureTrackEvent>::adopt(new MSignatureTrackEvent(4, 4));
    setInterfaces(&tempoTrack_->getInterface(), &signatureTrack_->getInterface());
    markerDevice_ = FRef<MRootMarkerDevice>::adopt(MRootMarkerDevice::make(gMarker.getText(), this));
    updater_ = FRef<MRootUpdater>::adopt(new MRootUpdater);
    updater_->addDependent(this);
    if (markerDevice_ && markerDevice_->getMarkerTrack())
        markerDevice_->getMarkerTrack()->setRoot(this);
    tempoTrack_->setRoot(this);
    signatureTrack_->setRoot(this);
    trackListModel_ = FRef<MRootPart>::adopt(MRootPart::make(kTrackListPart, this));
}

// Copying a root is not used: the copy is an empty root for reading.
MRoot::MRoot(const MRoot& other) : MRoot() { (void)other; }

MRoot::~MRoot()
{
    setFlag(kOthersLocked, true);
    // A root dying in the project list must not stay reachable from it.
    if (MProject* project = MProject::getInstance())
        project->removeRoot(this);
    if (FMainLoop* controller = FMainLoop::get())
        controller->removeIdleListener(this);
    MCrossFadeUpdateChecker::removeRoot(this);
    if (updater_) {
        updater_->removeDependent(this);
        updater_.reset();
    }
    MEvent::setRoot(nullptr);
    releaseMembers();
    if (actionProcessor_) {
        // Its actions point at this root: they go with it.
        actionProcessor_->clear();
        actionProcessor_.reset();
    }
    for (MRootListener* listener : listeners_)
        delete listener;
    listeners_.clear();
    clearEventIds();
}

// The members that reading replaces, released as destruction does.
void MRoot::releaseMembers()
{
    setPool(nullptr);
    setProjectFolder(nullptr);
    setMarkerDevice(nullptr);
    // Their nodes' domains hold the tracks' own interfaces: detaching breaks that circle.
    setTempoTrack(nullptr);
    setSignatureTrack(nullptr);
    setInterfaces(nullptr, nullptr);
    delete devices_;
    devices_ = nullptr;
    setTrackListModel(nullptr);
    setAutoFadeSettings(nullptr);
}

void MRoot::setPool(MRootPool* pool) { pool_ = FRef<MRootPool>::retain(pool); }

void MRoot::setProjectFolder(FNPath* path) { workingDirectory_ = FRef<FNPath>::retain(path); }

// The setters below detach what they replace from this root before letting go of it.
void MRoot::setMarkerDevice(MRootMarkerDevice* device)
{
    FRef<MRootMarkerDevice> kept = FRef<MRootMarkerDevice>::retain(device);
    if (markerDevice_)
        if (MTrackEvent* track = markerDevice_->getMarkerTrack()) {
            track->setParentNode(nullptr);
            track->setRoot(nullptr);
        }
    markerDevice_ = std::move(kept);
}

void MRoot::setTempoTrack(MTempoTrackEvent* track)
{
    FRef<MTempoTrackEvent> kept = FRef<MTempoTrackEvent>::retain(track);
    if (tempoTrack_)
        tempoTrack_->setRoot(nullptr);
    tempoTrack_ = std::move(kept);
}

void MRoot::setSignatureTrack(MSignatureTrackEvent* track)
{
    FRef<MSignatureTrackEvent> kept = FRef<MSignatureTrackEvent>::retain(track);
    if (signatureTrack_)
        signatureTrack_->setRoot(nullptr);
    signatureTrack_ = std::move(kept);
}

void MRoot::setTrackListModel(MRootPart* model)
{
    FRef<MRootPart> kept = FRef<MRootPart>::retain(model);
    if (model)
        model->attachRoot(this);
    if (trackListModel_)
        trackListModel_->attachRoot(nullptr);
    trackListModel_ = std::move(kept);
}

void MRoot::setAutoFadeSettings(CmObject* settings) { autoFadeSettings_ = FRef<CmObject>::retain(settings); }

void MRoot::setInterfaces(TTempoTrack* tempo, TSignatureTrack* signature)
{
    tempo_ = FRef<TTempoTrack>::retain(tempo);
    signature_ = FRef<TSignatureTrack>::retain(signature);
}

bool MRoot::setNode(MDataNode* node)
{
    if (node == getNode())
        return true;
    if (MDataNode* old = getNode())
        old->setRoot(nullptr);
    MGroupEvent::setNode(node);
    if (node)
        node->setRoot(this);
    return true;
}

// ---- State ----

bool MRoot::isModified() const
{
    if (modified_)
        return true;
    if (actionProcessor_ && static_cast<const CmObject*>(actionProcessor_->getUndoAction()) != savedUndoAction_)
        return true;
    return pool_ && pool_->isModified();
}

bool MRoot::isActiveRoot() const
{
    MProject* project = MProject::getInstance();
    return project && project->getActiveRoot() == this;
}

void MRoot::markClosing() { setFlag(kOthersLocked | kPositionLocked, true); }

void MRoot::extendToContent()
{
    MContext context(this);
    const double end = MRootUpdater::getContentEnd(&context);
    if (getLength() < end)
        setLength(end + 10.0);
}

void MRoot::addTrack(MTrack* track)
{
    if (track && !connectedTracks_.containsObject(track))
        connectedTracks_.add(track);
}

void MRoot::removeTrack(MTrack* track) { connectedTracks_.removeObject(track); }

void MRoot::addListener(MRootListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

bool MRoot::removeListener(MRootListener* listener)
{
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

// A fresh or closing root drops its nodes' changes: nobody shows them yet, or any more.
bool MRoot::deferNodeChange(MDataNode* node, int32_t code)
{
    if (!updater_ || (getFlags() & kOthersLocked))
        return false;
    updater_->addNode(node, code);
    return true;
}

bool MRoot::hasPendingChanges() const { return updater_ && updater_->countPending() > 0; }

void MRoot::forgetNode(MDataNode* node)
{
    if (updater_)
        updater_->removeNode(node);
}

// ---- Changes and messages ----

void MRoot::didChange()
{
    MGroupEvent::didChange();
    // The replacements performed for this delivery are no longer needed to follow events.
    MReplaceCommand::clearRecentReplacements();
}

void MRoot::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (sender == updater_.get()) {
        updater_->flush(this, code);
        return;
    }
    const bool tempo = tempoTrack_ && sender == tempoTrack_->getNode();
    const bool signature = signatureTrack_ && sender == signatureTrack_->getNode();
    if (!tempo && !signature)
        return;
    if (TGTransport* transport = TGTransport::get())
        transport->tempoChanged();
    if (tempo) {
        std::vector<MTrackEvent*> tracks;
        collectTracks(tracks, true);
        for (MTrackEvent* track : tracks)
            if (track->isFolderTrack())
                track->update(tempoTrack_.get(), 1);
        MEditContext::updateContextsOf(this, tempoTrack_.get());
    }
    setModified();
    changed(1);
    MCrossFadeUpdateChecker::addRoot(this);
}

int32_t MRoot::handleMessage(FMessage& message)
{
    if (message.isId(FMessageId::kIdle)) {
        TGTransport* transport = TGTransport::get();
        if (transport && transport->isRecording()) {
            const double position = transport->getPosition() + 30.0;
            if (getLength() < position)
                setLength(position + 300.0);
        }
        return 1;
    }
    if (message.isName("PlayContextChanged")) {
        for (int32_t i = 0; i < connectedTracks_.getCount(); ++i)
            static_cast<MTrack*>(connectedTracks_.at(i))->handleMessage(message);
        return 1;
    }
    CmObject* action = message.getObject("Action");
    if (!action || !action->isKindOf<GAction>())
        return 1;
    CmObject* command = static_cast<GAction*>(action)->getObject("Command");
    if (!command)
        return 0;
    // While the command runs its node changes wait in the queue: one delivery per edit.
    if (updater_)
        updater_->removeDependent(this);
    const int32_t answer = command->handleMessage(message);
    if (updater_ && (message.isId(kActionDo) || message.isName("SetPerformed"))) {
        FMessage test("TestConstraints");
        test.setObject("Action", action, false);
        test.setObject("Root", this, false);
        updater_->testConstraints(this, test);
    }
    if (updater_) {
        // One pair only, also after a command that ran inside another.
        updater_->removeDependent(this);
        updater_->addDependent(this);
        if (updater_->countPending() > 0)
            updater_->deferChanged(1);
    }
    return answer;
}

// ---- Length and name ----

void MRoot::setLength(double length)
{
    if (length == getLength())
        return;
    MGroupEvent::setLength(length);
    if (document_)
        document_->update(this, 1);
    if (isActiveRoot())
        if (TransportDevice* device = TransportDevice::get())
            device->setMaximumTime(TTime(TTimeDomain::seconds(), length));
}

const char* MRoot::getName() const
{
    if (document_) {
        if (FNPath* path = document_->getPath(); path && !path->getName().isEmpty())
            return path->getName().getText();
        if (!document_->getName().isEmpty())
            return document_->getName().getText();
    }
    return gUntitled.getText();
}

// The new name names a file beside the project file, never one elsewhere, and never replaces one.
int32_t MRoot::setName(const char* name)
{
    if (!document_)
        return 0;
    FNPath* path = document_->getPath();
    if (!path) {
        document_->setName(name);
        return 1;
    }
    if (!name || !*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    std::string newName = name;
    const char* dot = std::strrchr(name, '.');
    CmCString extension;
    if (dot && dot != name && path->getExtension(extension) && std::strcmp(dot + 1, extension.getText()) != 0)
        newName = std::string(name, size_t(dot - name + 1)) + extension.getText();
    if (!gNativeFileSystem || !gNativeFileSystem->rename(path, newName.c_str()))
        return 0;
    document_->changed(1);
    return 1;
}

// ---- Activation ----

bool MRoot::activateNode()
{
    const bool modified = modified_;
    // The devices take this project's states before anything of it plays.
    PStudio& studio = PStudio::getInstance();
    if (devices_) {
        devices_->rewind();
        FObjectArchive archive(devices_, false);
        if (!studio.readProjectDevices(archive))
            fLog(FLog::kStorage, "the project's device states are damaged: not every device has its state");
        devices_->rewind();
    }
    studio.refreshProjectDevices();
    TGTransport* transport = TGTransport::get();
    if (transport) {
        transport->setTempoTrack(tempo_.get());
        transport->setSignatureTrack(signature_.get());
    }
    MTrackEvent* markerTrack = markerDevice_ ? markerDevice_->getMarkerTrack() : nullptr;
    if (markerTrack && !markerTrack->getParentNode())
        markerTrack->activateNode();
    TransportDevice* device = TransportDevice::get();
    if (device) {
        device->setMaximumTime(TTime(TTimeDomain::seconds(), getLength()));
        device->setMarkerDevice(markerDevice_.get());
    }
    MGroupEvent::activateNode();
    for (int32_t i = 0; i < connectedTracks_.getCount(); ++i)
        static_cast<MTrack*>(connectedTracks_.at(i))->projectActivated();
    for (MRootListener* listener : std::vector<MRootListener*>(listeners_))
        listener->rootActivated(this);
    studio.finishProjectLoad();
    if (getFlags() & kOthersLocked) {
        MDataNode* node = getNode();
        if (node && node->getActivationCount() == 0) {
            activate(nullptr);
            MDataNode* markerNode = markerTrack ? markerTrack->getNode() : nullptr;
            if (markerNode && markerNode->getActivationCount() == 0)
                markerTrack->activate(nullptr);
        }
        FDependencies::flushDeferred(nullptr);
    }
    setFlag(kOthersLocked, false);
    if (device)
        device->locateTo(device->getPositionTime());
    if (FMainLoop* controller = FMainLoop::get())
        controller->addIdleListener(this);
    if (document_)
        document_->activate();
    modified_ = modified;
    return true;
}

bool MRoot::deactivateNode()
{
    const bool modified = modified_;
    for (MRootListener* listener : std::vector<MRootListener*>(listeners_))
        listener->rootDeactivated(this);
    if (document_)
        document_->deactivate();
    MTrackEvent* markerTrack = markerDevice_ ? markerDevice_->getMarkerTrack() : nullptr;
    if (markerTrack && !markerTrack->getParentNode())
        markerTrack->deactivateNode();
    if (TransportDevice* device = TransportDevice::get())
        device->setMarkerDevice(nullptr);
    if (TGTransport* transport = TGTransport::get()) {
        transport->setTempoTrack(nullptr);
        transport->setSignatureTrack(nullptr);
    }
    MGroupEvent::deactivateNode();
    if (FMainLoop* controller = FMainLoop::get())
        controller->removeIdleListener(this);
    modified_ = modified;
    if (isClosing())
        FDependencies::flushDeferred(nullptr);
    return true;
}

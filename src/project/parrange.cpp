// PArrangement: building a new project, the document's modified state, and its stored forms.
#include "project/parrange.h"

#include "devices/pdevice.h"
#include "devices/pdrummappool.h"
#include "devices/pstudio.h"
#include "engine/mevent.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/flog.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/ualert.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "media/ppool.h"
#include "midi/mmiditrackevent.h"
#include "midi/ui/mmidifunctions.h"
#include "project/pprojectlayout.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "zrtmixer/zrtmixerdevice.h"

OX_REGISTER_CLASS(PArrangement, PArrangement::kClassVersion)

namespace {

UTranslatableString untitledText("Untitled");
UTranslatableString folderNotCreated("Could not create project directory!");
// The root attribute that holds the project's drum map pool.
constexpr uint32_t kDrumMapsId = mFourCC("DMAP");
PArrangement::EditorFactory editorFactory = nullptr;
PArrangement::AutomationCreator automationCreator = nullptr;

void setDrumMaps(MRoot& root, bool withDefaultMap)
{
    (void)root.getAttributes().setObject(kDrumMapsId, new PDrumMapPool(withDefaultMap), FIntIDAttributeTable::kOwned);
}

// A MIDI track that uses a drum map plays through the project's first map.
PDrumMap* drumMapOfTrack(MMidiTrackEvent& track)
{
    MRoot* root = track.getRoot();
    const FIntIDAttribute* maps = root ? root->getAttributes().find(kDrumMapsId) : nullptr;
    auto* pool = fCast<PDrumMapPool>(maps ? maps->getObject() : nullptr);
    return pool && pool->countMaps() > 0 ? pool->getMap(0) : nullptr;
}

bool installDrumMapLookup()
{
    mmidifunctions::setDrumMapLookup(drumMapOfTrack);
    return true;
}
FInitializer drumMapLookupStartup(installDrumMapLookup, "PArrangementDrumMaps");
// One program-wide flag: the periodic backup writes projects without marking them saved.
bool backupInProgress = false;

} // namespace

void PArrangement::setBackupInProgress(bool inProgress) { backupInProgress = inProgress; }
bool PArrangement::isBackupInProgress() { return backupInProgress; }

PArrangement::PArrangement() = default;

PArrangement::PArrangement(const PArrangement&) : GDocument() {}

PArrangement::PArrangement(FNPath* projectFolder)
{
    setup_ = FRef<PArrangeSetup>::adopt(new PArrangeSetup(projectFolder != nullptr));
    if (TGTransport* transport = TGTransport::get())
        setup_->timeFormat = transport->getDisplayDomain().getKind();
    if (projectFolder && !gNativeFileSystem->exists(projectFolder) && !gNativeFileSystem->createFolder(projectFolder)) {
        fLog(FLog::kStorage, "could not create the project folder %s", projectFolder->nativePath().getText());
        UAlert::show(folderNotCreated.getText());
    }
    root_ = FRef<MRoot>::adopt(new MRoot(this, untitledText.getText()));
    root_->setStart(0.0);
    root_->setLength(setup_->length.getSeconds());
    root_->setProjectFolder(projectFolder);
    root_->setSampleRate(setup_->sampleRate);
    setDrumMaps(*root_, true);
    if (MProject* project = MProject::getInstance())
        project->addRoot(root_.get());
    setModified();
}

PArrangement::~PArrangement()
{
    if (root_) {
        if (MProject* project = MProject::getInstance())
            (void)project->removeRoot(root_.get());
        if (root_->getDocument() == this)
            root_->setDocument(nullptr);
    }
}

bool PArrangement::needsSaving() const
{
    if (GDocument::isModified())
        return true;
    if (root_ && root_->isActiveRoot() && PStudio::getInstance().isModified())
        return true;
    return root_ && root_->isModified();
}

void PArrangement::clearModified()
{
    // The studio's changes belong to the active project only: another project that is read or
    // saved leaves them to it.
    if (root_ && root_->isActiveRoot())
        PStudio::getInstance().clearModified();
    GDocument::clearModified();
}

void PArrangement::setPath(FNPath* path)
{
    GDocument::setPath(path);
    if (PPool* pool = PPool::of(root_.get()))
        pool->setDocumentPath(path);
}

void PArrangement::getFolder(FNPath& path)
{
    if (FNPath* folder = root_ ? root_->getProjectFolder() : nullptr)
        path.assign(*folder);
    else
        GDocument::getFolder(path);
}

FMemoryStream* PArrangement::getDevices() { return root_ ? root_->getDevices() : nullptr; }

void PArrangement::setDevices(FMemoryStream* stream)
{
    if (root_)
        root_->setDevices(stream);
}

bool PArrangement::refreshSetup()
{
    if (!setup_)
        return true;
    if (TGTransport* transport = TGTransport::get()) {
        setup_->frameType = transport->getFrameRateKind();
        setup_->timeFormat = transport->getDisplayDomain().getKind();
    }
    if (root_)
        setup_->length = TTime(TTimeDomain::seconds(), root_->getLength());
    return true;
}

bool PArrangement::applySetup(bool full)
{
    if (!setup_ || !root_)
        return false;
    TGTransport* transport = TGTransport::get();
    TransportDevice* device = TransportDevice::get();
    const bool wasRunning = transport && transport->getRequestedState() == TGTransport::kRunning;
    if (wasRunning)
        (void)transport->stop();
    const TTime position = device ? device->getPositionTime() : TTime();
    if (full) {
        root_->setStart(0.0);
        root_->setLength(setup_->length.getSeconds());
    }
    if (ZRTMixerDevice* mixer = ZRTMixerDevice::getInstance()) {
        mixer->setAlternativeCentre(setup_->panLaw == 0 || setup_->panLaw == 3);
        switch (setup_->panLaw) {
        case 4: mixer->setPanLaw(2); break;
        case 3:
        case 2: mixer->setPanLaw(1); break;
        case 1: mixer->setPanLaw(0); break;
        default: break;
        }
    }
    if (transport) {
        transport->setStartTime(setup_->start);
        transport->setDisplayOffset(setup_->displayOffset);
        transport->setFrameRateKind(setup_->frameType);
        transport->setDisplayFormat(setup_->timeFormat);
    }
    const bool deviceRateChanged = applyAudioSetup();
    root_->setSampleSize(float(setup_->sampleSize));
    const bool rateChanged = root_->getSampleRate() != setup_->sampleRate;
    root_->setSampleRate(setup_->sampleRate);
    if (deviceRateChanged && full)
        if (PPool* pool = PPool::of(root_.get()))
            (void)pool->offerRateConversion(setup_->sampleRate);
    if (rateChanged) {
        FMessage message("Rate Changed");
        (void)message.setObject("Root", root_.get(), false);
        (void)root_->sendEditMessage(message);
    }
    if (full && device)
        device->locateTo(position);
    if (wasRunning)
        (void)transport->start();
    if (full)
        deferChanged(1);
    return true;
}

bool PArrangement::activate()
{
    (void)applySetup(false);
    PStudio& studio = PStudio::getInstance();
    studio.clearModified();
    studio.resumeDevices(false);
    if (window_)
        FMessenger::postMessage(window_, new FMessage("Document Activation"));
    return true;
}

bool PArrangement::deactivate()
{
    PStudio& studio = PStudio::getInstance();
    if (studio.isModified())
        setModified();
    (void)getDevices();
    studio.suspendDevices(false);
    if (window_) {
        FMessage message("Document Deactivation");
        (void)window_->handleMessage(message);
    }
    return true;
}

void PArrangement::setEditorFactory(EditorFactory factory) { editorFactory = factory; }

CmObject* PArrangement::createEditor(int32_t kind)
{
    if ((kind != 0 && kind != 1) || !editorFactory)
        return nullptr;
    return editorFactory(*this, kind);
}

void PArrangement::setAutomationCreator(AutomationCreator creator) { automationCreator = creator; }

int32_t PArrangement::handleMessage(FMessage& message)
{
    if (!message.isName("CreateAutomation"))
        return 0;
    CmObject* node = message.getObject("DeviceNode");
    if (!node)
        return -1;
    if (automationCreator)
        return automationCreator(*this, node);
    auto* deviceNode = fCast<PDeviceNode>(node);
    return deviceNode ? createAutomationTrack(deviceNode) : -1;
}

void PArrangement::update(CmObject* sender, int32_t code)
{
    if (sender && sender == root_.get() && setup_) {
        setup_->length = TTime(TTimeDomain::seconds(), root_->getLength());
        deferChanged(1);
        return;
    }
    GDocument::update(sender, code);
}

void PArrangement::adoptRoot(MRoot* root)
{
    root_ = FRef<MRoot>::adopt(root);
    root_->setDocument(this);
    root_->setSampleRate(setup_->sampleRate);
    root_->setSampleSize(float(setup_->sampleSize));
    if (MProject* project = MProject::getInstance())
        project->addRoot(root_.get());
    clearModified();
}

bool PArrangement::readFrom(FArchive& archive)
{
    MRoot* root = fCast<MRoot>(archive.readObject("MRoot", true));
    if (!root)
        return false;
    PArrangeSetup* setup = fCast<PArrangeSetup>(archive.readObject("PArrangeSetup", true));
    if (!setup) {
        root->release();
        return false;
    }
    setup_ = FRef<PArrangeSetup>::adopt(setup);
    FIntIDAttribute* maps = root->getAttributes().find(kDrumMapsId);
    if (!maps || !maps->getObject())
        setDrumMaps(*root, false);
    adoptRoot(root);
    const int32_t version = archive.getClassVersion("PArrangement");
    if (version > 0 && (!archive.readString(author) || !archive.readString(company) ||
                        !archive.readString(defaultTitle)))
        return false;
    // The second version kept the window layouts inside the document; later ones write them as
    // a section of the file.
    if (version == 2) {
        PProjectLayout* layout = PProjectLayout::readStoredList(archive);
        if (!layout)
            fLog(FLog::kStorage, "an older project names no readable window layout");
        (void)root_->getAttributes().setObject(PProjectLayout::kAttributeId, layout, FIntIDAttributeTable::kOwned, true);
    }
    return archive.error == 0;
}

bool PArrangement::writeTo(FArchive& archive)
{
    if (!root_ || !setup_)
        return false;
    if (root_->isActiveRoot())
        refreshSetup();
    // Writing the root marks it saved; a backup must leave it as it was.
    const bool rootModified = root_->isModified();
    const bool ok = archive.writeObject(root_.get(), true) && archive.writeObject(setup_.get(), true) &&
                    archive.writeString(author) && archive.writeString(company) &&
                    archive.writeString(defaultTitle) && archive.error == 0;
    if (backupInProgress) {
        if (rootModified)
            root_->setModified();
    } else if (ok) {
        clearModified();
    }
    return ok;
}

bool PArrangement::store(FAttributes& attributes)
{
    if (!root_ || !setup_)
        return false;
    if (root_->isActiveRoot())
        refreshSetup();
    const bool rootModified = root_->isModified();
    attributes.setObject("Data Root", root_.get());
    attributes.setObjectState("Setup", *setup_);
    attributes.setString("Author", author);
    attributes.setString("Company", company);
    attributes.setString("Def-Title", defaultTitle);
    if (backupInProgress) {
        if (rootModified)
            root_->setModified();
    } else {
        clearModified();
    }
    return true;
}

bool PArrangement::restore(FAttributes& attributes)
{
    MRoot* root = fCast<MRoot>(attributes.getObject("Data Root", "MRoot"));
    if (!root)
        return false;
    root->retain();
    setup_ = FRef<PArrangeSetup>::adopt(new PArrangeSetup(false));
    (void)attributes.getObjectState("Setup", *setup_);
    adoptRoot(root);
    (void)attributes.getString("Author", author);
    (void)attributes.getString("Company", company);
    (void)attributes.getString("Def-Title", defaultTitle);
    return true;
}

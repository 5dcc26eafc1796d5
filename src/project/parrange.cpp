// PArrangement: building a new project, the document's modified state, and its stored forms.
#include "project/parrange.h"

#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/flog.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(PArrangement, PArrangement::kClassVersion)

namespace {

UTranslatableString untitledText("Untitled");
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
    if (projectFolder && !gNativeFileSystem->exists(projectFolder) && !gNativeFileSystem->createFolder(projectFolder))
        fLog(FLog::kStorage, "could not create the project folder %s", projectFolder->nativePath().getText());
    root_ = FRef<MRoot>::adopt(new MRoot(this, untitledText.getText()));
    root_->setStart(0.0);
    root_->setLength(setup_->length.getSeconds());
    root_->setProjectFolder(projectFolder);
    root_->setSampleRate(setup_->sampleRate);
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
    return GDocument::isModified() || (root_ && root_->isModified());
}

void PArrangement::clearModified()
{
    GDocument::clearModified();
}

FMemoryStream* PArrangement::getDevices() { return root_ ? root_->getDevices() : nullptr; }

void PArrangement::setDevices(FMemoryStream* stream)
{
    if (root_)
        root_->setDevices(stream);
}

bool PArrangement::refreshSetup()
{
    if (setup_ && root_)
        setup_->length = TTime(TTimeDomain::seconds(), root_->getLength());
    return true;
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
    adoptRoot(root);
    const int32_t version = archive.getClassVersion("PArrangement");
    if (version > 0 && (!archive.readString(author) || !archive.readString(company) ||
                        !archive.readString(defaultTitle)))
        return false;
    // The second version kept the window layouts inside the document; they are not read here.
    if (version == 2) {
        fLog(FLog::kStorage, "window layouts of an older project are not read");
        return false;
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

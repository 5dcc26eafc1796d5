// The media pool: ids given out in increasing order.
#include "media/ppool.h"

#include <algorithm>
#include <atomic>

#include "collect/cmcontainer.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "engine/mroot.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "media/pmediadescriptor.h"

OX_REGISTER_CLASS(PPool, 0)

namespace {
MRootPool* makePool(MRoot* root) { return new PPool(root); }
// The root makes its pool through the engine's maker.
const bool gMakerRegistered = (MRootPool::registerMaker(&makePool), true);
} // namespace

PPool* PPool::of(const MRoot* root) { return root ? fCast<PPool>(root->getPool()) : nullptr; }

int32_t PPool::getId()
{
    static std::atomic<int32_t> lastId{0};
    if (id_ == 0)
        id_ = ++lastId;
    return id_;
}

PPool::~PPool()
{
    // A descriptor may outlive the pool and its root (on the clipboard, in an undo step): it keeps
    // no pointer to either.
    for (auto* list : {&media_, &trash_})
        for (const auto& descriptor : *list) {
            descriptor->setPool(nullptr);
            if (root_ && descriptor->getRoot() == root_)
                descriptor->setRoot(nullptr);
        }
}

bool PPool::containsClip(const CmObject* clip) const
{
    return std::any_of(media_.begin(), media_.end(), [clip](const auto& held) { return held.get() == clip; });
}

int32_t PPool::offerRateConversion(float) { return 0; }

const FFileType& PPool::getFileType()
{
    static const FFileType type("Oxbeam Pool File", "NPOL", "npl", "npl", "application/x-vnd.Quillmark-Oxbeam-Pool");
    return type;
}

void PPool::setDocumentPath(FNPath* path)
{
    if (path == documentPath_.get())
        return;
    documentPath_ = FRef<FNPath>::retain(path);
    changed(1);
}

namespace {
using Held = std::vector<FRef<PMediaDescriptor>>;

bool takeOut(Held& list, const PMediaDescriptor* descriptor)
{
    auto it = std::find_if(list.begin(), list.end(), [descriptor](const auto& held) { return held.get() == descriptor; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

bool holds(const Held& list, const PMediaDescriptor* descriptor)
{
    return std::any_of(list.begin(), list.end(), [descriptor](const auto& held) { return held.get() == descriptor; });
}
} // namespace

void PPool::addMediaDescriptor(PMediaDescriptor* descriptor)
{
    if (!descriptor || holds(media_, descriptor) || holds(trash_, descriptor))
        return;
    media_.push_back(FRef<PMediaDescriptor>::retain(descriptor));
    descriptor->setPool(this);
    if (root_ && !descriptor->getRoot())
        descriptor->setRoot(root_);
    setModified();
    changed(1);
}

PMediaDescriptor* PPool::getMediaAt(int32_t index) const
{
    return index >= 0 && index < countMedia() ? media_[size_t(index)].get() : nullptr;
}

bool PPool::removeMediaDescriptor(PMediaDescriptor* descriptor)
{
    FRef<PMediaDescriptor> held = FRef<PMediaDescriptor>::retain(descriptor);
    if (!descriptor || (!takeOut(media_, descriptor) && !takeOut(trash_, descriptor)))
        return false;
    descriptor->setPool(nullptr);
    descriptor->setRoot(nullptr);
    setModified();
    changed(1);
    return true;
}

void PPool::moveToTrash(PMediaDescriptor* descriptor)
{
    FRef<PMediaDescriptor> held = FRef<PMediaDescriptor>::retain(descriptor);
    if (descriptor && takeOut(media_, descriptor)) {
        trash_.push_back(held);
        setModified();
    }
}

void PPool::moveOutOfTrash(PMediaDescriptor* descriptor)
{
    FRef<PMediaDescriptor> held = FRef<PMediaDescriptor>::retain(descriptor);
    if (descriptor && takeOut(trash_, descriptor)) {
        media_.push_back(held);
        setModified();
    }
}

bool PPool::isInTrash(const PMediaDescriptor* descriptor) const { return holds(trash_, descriptor); }

PMediaDescriptor* PPool::getTrash(int32_t index) const
{
    return index >= 0 && index < countTrash() ? trash_[size_t(index)].get() : nullptr;
}

void PPool::emptyTrash()
{
    if (trash_.empty())
        return;
    for (const auto& descriptor : trash_)
        descriptor->setPool(nullptr);
    trash_.clear();
    setModified();
}

FNPath* PPool::getWorkingDirectory() const { return root_ ? root_->getProjectFolder() : nullptr; }

FNPath* PPool::getAudioFolderPath() const
{
    FNPath* working = getWorkingDirectory();
    return working ? makeFolderIn(*working, "Audio") : nullptr;
}

FNPath* PPool::makeFolderIn(FNPath& parent, const char* name)
{
    auto folder = FRef<FNPath>::adopt(new FNPath(name, parent, FPath::kFolder));
    if (!gNativeFileSystem->folderExists(folder.get()) && !gNativeFileSystem->createFolder(folder.get()))
        return nullptr;
    return folder.release();
}

namespace {
bool sameFile(const PMediaDescriptor* a, const PMediaDescriptor* b)
{
    FNPath* first = a->getFile(0);
    FNPath* second = b->getFile(0);
    return first && second && first->equalsPath(*second);
}
} // namespace

bool PPool::isFileUsedOnce(const PMediaDescriptor* descriptor) const
{
    if (!descriptor || !descriptor->getFile(0))
        return true;
    for (const auto* list : {&media_, &trash_})
        for (const auto& other : *list)
            if (other.get() != descriptor && sameFile(other.get(), descriptor))
                return false;
    return true;
}

void PPool::assignHistoryNumber(PMediaDescriptor* descriptor)
{
    if (!descriptor)
        return;
    int32_t highest = -1;
    for (const auto* list : {&media_, &trash_})
        for (const auto& other : *list)
            if (other.get() != descriptor && sameFile(other.get(), descriptor))
                highest = std::max(highest, other->getHistoryNumber());
    if (highest >= 0)
        descriptor->setHistoryNumber(highest + 1);
}

bool PPool::renameMedia(PMediaDescriptor* descriptor, const char* name)
{
    if (!descriptor || (descriptor->getDescriptorFlags() & PMediaDescriptor::kAccessed) || !holds(media_, descriptor))
        return false;
    if (!descriptor->renameFile(name))
        return false;
    setModified();
    changed(1);
    return true;
}

namespace {
PPool::EditorOpener gEditorOpener = nullptr;
} // namespace

void PPool::setEditorOpener(EditorOpener opener) { gEditorOpener = opener; }

CmObject* PPool::createEditor(int32_t kind) { return gEditorOpener ? gEditorOpener(this, kind) : nullptr; }

int32_t PPool::selectClips(const CmContainer& clips)
{
    selectedClips_.clear();
    for (int32_t i = 0; i < clips.getCount(); ++i)
        if (auto* clip = fCast<FShared>(clips.at(i)))
            selectedClips_.push_back(FRef<FShared>::retain(clip));
    changed(kClipSelectionChanged);
    return countSelectedClips();
}

FShared* PPool::getSelectedClip(int32_t index) const
{
    return index >= 0 && index < countSelectedClips() ? selectedClips_[size_t(index)].get() : nullptr;
}

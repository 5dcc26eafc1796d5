// The media pool: ids given out in increasing order.
#include "media/ppool.h"

#include <atomic>

#include "collect/cmcontainer.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/storage/ffiletype.h"
#include "media/pmediadescriptor.h"

OX_REGISTER_CLASS(PPool, 0)

int32_t PPool::getId()
{
    static std::atomic<int32_t> lastId{0};
    if (id_ == 0)
        id_ = ++lastId;
    return id_;
}

bool PPool::containsClip(const CmObject*) const { return false; }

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

void PPool::addMedia(PMediaDescriptor* descriptor)
{
    if (!descriptor)
        return;
    media_.push_back(FRef<PMediaDescriptor>::retain(descriptor));
    setModified();
}

PMediaDescriptor* PPool::getMedia(int32_t index) const
{
    return index >= 0 && index < countMedia() ? media_[size_t(index)].get() : nullptr;
}

bool PPool::removeMedia(PMediaDescriptor* descriptor)
{
    for (auto* list : {&media_, &trash_})
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->get() == descriptor) {
                list->erase(it);
                setModified();
                return true;
            }
    return false;
}

void PPool::moveToTrash(PMediaDescriptor* descriptor)
{
    FRef<PMediaDescriptor> held = FRef<PMediaDescriptor>::retain(descriptor);
    if (descriptor && removeMedia(descriptor))
        trash_.push_back(held);
}

PMediaDescriptor* PPool::getTrash(int32_t index) const
{
    return index >= 0 && index < countTrash() ? trash_[size_t(index)].get() : nullptr;
}

void PPool::emptyTrash()
{
    if (trash_.empty())
        return;
    trash_.clear();
    setModified();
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

// The media pool: ids given out in increasing order.
#include "media/ppool.h"

#include <atomic>

#include "frame/base/fclass.h"
#include "frame/storage/ffiletype.h"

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

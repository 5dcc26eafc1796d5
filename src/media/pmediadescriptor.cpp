// Media descriptors: their files and the status of the main file.
#include "media/pmediadescriptor.h"

#include "frame/base/fclass.h"
#include "frame/storage/fnfilesystem.h"

OX_REGISTER_CLASS(PMediaDescriptor, 0)

PMediaDescriptor::PMediaDescriptor(FNPath* mainFile)
{
    if (mainFile)
        files_.push_back(FRef<FNPath>::retain(mainFile));
    updateStatus();
}

PMediaDescriptor::PMediaDescriptor(const PMediaDescriptor& other)
    : FShared(other), files_(other.files_), status_(other.status_), useCount_(other.useCount_),
      shareNumber_(other.shareNumber_)
{
}

FNPath* PMediaDescriptor::getFile(int32_t index) const
{
    return index >= 0 && index < getFileCount() ? files_[size_t(index)].get() : nullptr;
}

void PMediaDescriptor::addFile(FNPath* file)
{
    if (file)
        files_.push_back(FRef<FNPath>::retain(file));
}

void PMediaDescriptor::setFile(const FNPath* path)
{
    if (!path)
        return;
    if (files_.empty())
        files_.push_back(FRef<FNPath>::adopt(new FNPath(*path)));
    else if (files_.front().get() != path)
        files_.front()->assign(*path);
    updateStatus();
}

void PMediaDescriptor::updateStatus()
{
    FNPath* main = getFile(0);
    status_ = main && gNativeFileSystem->exists(main) && !main->isFolder() ? kAvailable : kMissing;
}

// The virtual folder iterator: the inner iterator's entries mapped back to virtual paths.
#include "frame/storage/fvfileiterator.h"

#include "frame/base/fclass.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fvfilesystem.h"

OX_REGISTER_CLASS(FVFileIterator, 0)

FVFileIterator::FVFileIterator(FVFileSystem* fileSystem, FPath* folder)
    : FFileIterator(folder), fileSystem_(fileSystem)
{
    if (!fileSystem_ || !fileSystem_->getInner())
        return;
    mapped_ = fileSystem_->mapPath(folder);
    if (mapped_)
        inner_ = fileSystem_->getInner()->createIterator(mapped_);
}

FVFileIterator::FVFileIterator(const FVFileIterator& other) : FVFileIterator(other.fileSystem_, other.folder_) {}

FVFileIterator::~FVFileIterator()
{
    if (inner_)
        inner_->release();
    if (mapped_)
        mapped_->release();
    if (returned_)
        returned_->release();
}

FPath* FVFileIterator::answer(FPath* inner)
{
    if (!inner)
        return nullptr;
    if (returned_)
        returned_->release();
    returned_ = fileSystem_->unmapPath(inner);
    return returned_;
}

FPath* FVFileIterator::current()
{
    return inner_ ? answer(inner_->current()) : nullptr;
}

FPath* FVFileIterator::next()
{
    return inner_ ? answer(inner_->next()) : nullptr;
}

void FVFileIterator::rewind()
{
    if (inner_)
        inner_->rewind();
}

// The archive folder iterator over the children of a folder entry.
#include "frame/storage/ffilearchiveiterator.h"

#include "collect/cmcontainer.h"
#include "frame/base/fclass.h"
#include "frame/storage/ffilearchive.h"
#include "frame/storage/ffilearchivenode.h"

OX_REGISTER_CLASS(FFileArchiveIterator, 0)

FFileArchiveIterator::FFileArchiveIterator(FFileArchive* archive, FPath* folder)
    : FFileIterator(folder), archive_(archive), entry_(new FPath)
{
    FFileArchiveNode* node = archive_ ? archive_->findNode(folder) : nullptr;
    if (node && node->isFolder())
        children_ = node->createChildIterator();
}

FFileArchiveIterator::FFileArchiveIterator(const FFileArchiveIterator& other)
    : FFileArchiveIterator(other.archive_, other.folder_)
{
}

FFileArchiveIterator::~FFileArchiveIterator()
{
    delete children_;
    entry_->release();
}

FPath* FFileArchiveIterator::current()
{
    auto* node = children_ ? static_cast<FFileArchiveNode*>(children_->current()) : nullptr;
    if (!node)
        return nullptr;
    node->getPath(*entry_);
    return entry_;
}

FPath* FFileArchiveIterator::next()
{
    FPath* path = current();
    if (path)
        children_->next();
    return path;
}

void FFileArchiveIterator::rewind()
{
    if (children_)
        children_->first();
}

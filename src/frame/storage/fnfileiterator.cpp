// Folder iteration on POSIX: readdir for the names, lstat for what each entry is.
#include "frame/storage/fnfileiterator.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "frame/base/fclass.h"
#include "frame/storage/fnpath.h"

OX_REGISTER_CLASS(FNFileIterator, 0)

FNFileIterator::FNFileIterator(FPath* folder) : FFileIterator(folder), entry_(new FNPath(FPath::kFile)) {}

FNFileIterator::FNFileIterator(const FNFileIterator& other)
    : FFileIterator(other.folder_), entry_(new FNPath(FPath::kFile))
{
}

FNFileIterator::~FNFileIterator()
{
    closeSearch();
    entry_->release();
}

void FNFileIterator::closeSearch()
{
    if (search_)
        ::closedir(search_);
    search_ = nullptr;
    found_ = nullptr;
}

bool FNFileIterator::step()
{
    while (search_) {
        found_ = ::readdir(search_);
        if (!found_)
            break;
        const char* name = found_->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            return true;
    }
    closeSearch();
    atEnd_ = true;
    return false;
}

void FNFileIterator::rewind()
{
    closeSearch();
    started_ = true;
    atEnd_ = false;
    CmCString folder;
    if (folder_)
        folder_->getFullPath(folder);
    if (!folder.isEmpty() && folder.getLength() <= FNPath::kMaxPathLength)
        search_ = ::opendir(folder.getText());
    step();
}

FPath* FNFileIterator::current()
{
    if (!started_)
        rewind();
    if (atEnd_ || !found_)
        return nullptr;
    CmCString folder;
    folder_->getFullPath(folder);
    if (folder.getLength() > 0 && folder.getText()[folder.getLength() - 1] != FPath::kSeparator)
        folder.append(FPath::kSeparator, 1);
    entry_->setFolder(folder.getText());
    entry_->setName(found_->d_name);
    entry_->setFlags(0);

    struct stat info;
    const bool known = ::fstatat(::dirfd(search_), found_->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (known && S_ISLNK(info.st_mode))
        entry_->setKind(FPath::kShortcut);
    else if (known ? S_ISDIR(info.st_mode) : found_->d_type == DT_DIR)
        entry_->setKind(FPath::kFolder);
    else
        entry_->setKind(FPath::kFile);
    entry_->setCachedSize(known && S_ISREG(info.st_mode) ? info.st_size : -1);

    FFileType type;
    const char* dot = std::strrchr(found_->d_name, '.');
    if (dot)
        type.setExtension(dot + 1);
    entry_->setFileType(type);
    return entry_;
}

FPath* FNFileIterator::next()
{
    FPath* entry = current();
    if (entry)
        step();
    return entry;
}

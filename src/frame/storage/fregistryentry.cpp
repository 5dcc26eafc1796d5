// Applying and reverting one described string value.
#include "frame/storage/fregistryentry.h"

#include "frame/base/fclass.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fregistry.h"
#include "frame/storage/fregistrybackup.h"

OX_REGISTER_CLASS(FRegistryEntry, 0)

FRegistryEntry::FRegistryEntry() = default;

FRegistryEntry::FRegistryEntry(int32_t root, FPath* path, const char* text)
    : root_(root), path_(FRef<FPath>::adopt(path)), text_(text)
{
}

FRegistryEntry::FRegistryEntry(const FRegistryEntry& other)
    : CmObject(other), root_(other.root_), path_(other.path_), text_(other.text_)
{
}

FRegistryEntry::~FRegistryEntry() = default;

bool FRegistryEntry::isValid() const
{
    CmCString current;
    return FRegistry::getString(root_, path_.get(), current) && current.compare(text_) == 0;
}

bool FRegistryEntry::apply(FRegistryBackup* backup)
{
    if (backup)
        return backup->setString(root_, path_.get(), text_.getText());
    return FRegistry::setString(root_, path_.get(), text_.getText());
}

bool FRegistryEntry::revert(FRegistryBackup* backup) { return backup && backup->restore(root_, path_.get()); }

// Backed-up writes of string values and their restoring.
#include "frame/storage/fregistrybackup.h"

#include "frame/base/fclass.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fregistry.h"

OX_REGISTER_CLASS(FRegistryBackup, 0)

const char* FRegistryBackup::getApplicationName()
{
    // The application object owns this name once it exists; until then, the program's own name.
    return "Oxbeam ZQ";
}

FRegistryBackup::FRegistryBackup(const char* backupName)
{
    if (backupName && *backupName) {
        backupName_.assign(backupName);
    } else {
        backupName_.assign(getApplicationName());
        backupName_.append(".bak");
    }
}

CmCString FRegistryBackup::getBackupValueName(const char* valueName) const
{
    if (!valueName || !*valueName)
        return backupName_;
    return backupName_ + "." + valueName;
}

bool FRegistryBackup::setString(int32_t root, const char* keyPath, const char* valueName, const char* text)
{
    const CmCString backup = getBackupValueName(valueName);
    CmCString current;
    if (FRegistry::getString(root, keyPath, valueName, current)) {
        if (current.compare(text) == 0)
            return true;
        if (!FRegistry::setString(root, keyPath, backup.getText(), current.getText()))
            return false; // without its backup the old value would be lost for good
    } else if (!FRegistry::setString(root, keyPath, backup.getText(), kMissingMarker)) {
        return false;
    }
    return FRegistry::setString(root, keyPath, valueName, text);
}

bool FRegistryBackup::restore(int32_t root, const char* keyPath, const char* valueName)
{
    const CmCString backup = getBackupValueName(valueName);
    CmCString kept;
    if (!FRegistry::getString(root, keyPath, backup.getText(), kept))
        return false;
    if (kept.compare(kMissingMarker) != 0) {
        if (!FRegistry::setString(root, keyPath, valueName, kept.getText()))
            return false;
    } else {
        FRegistry::deleteValue(root, keyPath, valueName);
    }
    FRegistry::deleteValue(root, keyPath, backup.getText());
    return true;
}

FPath* FRegistryBackup::getBackupPath(const FPath* path) const
{
    if (!path)
        return nullptr;
    auto* backup = static_cast<FPath*>(path->clone());
    if (path->isFolder())
        backup->descend(backupName_.getText(), FPath::kFile);
    else
        backup->setName(getBackupValueName(path->getName().getText()).getText());
    return backup;
}

bool FRegistryBackup::setString(int32_t root, const FPath* path, const char* text)
{
    CmCString key;
    CmCString name;
    return FRegistry::splitPath(root, path, key, name) && setString(root, key.getText(), name.getText(), text);
}

bool FRegistryBackup::restore(int32_t root, const FPath* path)
{
    CmCString key;
    CmCString name;
    return FRegistry::splitPath(root, path, key, name) && restore(root, key.getText(), name.getText());
}

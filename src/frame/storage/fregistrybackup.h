// FRegistryBackup: changes string values so that the previous value can be put back later, keeping it
// in a sibling value named after the backup ("App.bak" for the default value, "App.bak.Name" else).
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FPath;

// Reference-counted; made by whoever changes values (or by class name), used on that thread.
class FRegistryBackup : public FShared {
    OX_CLASS(FRegistryBackup, FShared)
public:
    // The backup value's text when the value did not exist before the backed-up write.
    static constexpr const char* kMissingMarker = "~~~";

    // An empty or null name uses the application's name followed by ".bak".
    explicit FRegistryBackup(const char* backupName = nullptr);

    const CmCString& getBackupName() const { return backupName_; }
    // The name of the value that backs up the named value ("" = the key's default value).
    CmCString getBackupValueName(const char* valueName) const;

    // Writes the text, first keeping the value it replaces; nothing is written when they are equal.
    bool setString(int32_t root, const char* keyPath, const char* valueName, const char* text);
    // Puts the kept value back (or deletes the value when there was none) and deletes the backup.
    bool restore(int32_t root, const char* keyPath, const char* valueName);

    // The path of the value that backs up the path's value (a new path the caller releases; null
    // for a null path): the backup name inside a key for its default value, else "name.value".
    FPath* getBackupPath(const FPath* path) const;
    bool setString(int32_t root, const FPath* path, const char* text);
    bool restore(int32_t root, const FPath* path);
    using FShared::restore;

    // The application name that default backup names start with.
    static const char* getApplicationName();

private:
    CmCString backupName_;
};

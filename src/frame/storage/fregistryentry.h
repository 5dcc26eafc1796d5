// FRegistryEntry: one string value to set (root, path and text), applied or reverted, optionally
// through a registry backup.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FPath;
class FRegistryBackup;

// A plain object owned by whoever describes the change (or made by class name); main thread. It holds
// one reference to its path.
class FRegistryEntry : public CmObject {
    OX_CLASS(FRegistryEntry, CmObject)
public:
    FRegistryEntry();
    // Takes over the caller's reference to the path.
    FRegistryEntry(int32_t root, FPath* path, const char* text);
    FRegistryEntry(const FRegistryEntry& other);
    FRegistryEntry& operator=(const FRegistryEntry&) = delete;
    ~FRegistryEntry() override;

    // True when the value can be read and equals the text.
    bool isValid() const override;
    // Writes the text, through the backup when one is given.
    virtual bool apply(FRegistryBackup* backup);
    // Puts back what the backup kept; false without a backup.
    virtual bool revert(FRegistryBackup* backup);

    int32_t getRoot() const { return root_; }
    FPath* getPath() const { return path_.get(); }
    const CmCString& getText() const { return text_; }

private:
    int32_t root_ = 0;
    FRef<FPath> path_;
    CmCString text_;
};

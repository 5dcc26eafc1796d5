// FFileIconCache: small icons for what file browsers show: folders, files by their type, volumes by
// their kind and the desktop's special places, taken from the desktop's icon theme.
#pragma once

#include <cstdint>

#include "collect/cmdictionary.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class FFileType;
class FPath;
class UBitmap;

// Made by the application at its construction and released at its destruction; the first cache made
// is the global one. Main thread. Holds one reference to each icon; icons it answers are not retained
// for the caller unless the operation says "new". Where the theme has no icon, the answer is null and
// views draw their own shapes.
class FFileIconCache : public FShared {
    OX_CLASS(FFileIconCache, FShared)
public:
    // The special places of getSpecialFolderIcon.
    static constexpr int32_t kDesktop = 0;
    static constexpr int32_t kBitBucket = 10;
    static constexpr int32_t kDrives = 17;

    FFileIconCache();
    FFileIconCache(const FFileIconCache& other);
    FFileIconCache& operator=(const FFileIconCache&) = delete;
    ~FFileIconCache() override;

    static FFileIconCache* getGlobal();

    UBitmap* getIcon(FPath* path, bool open);
    UBitmap* getIconForType(const FFileType& type) const;
    UBitmap* getNamedIcon(const char* name) const;
    UBitmap* getVolumeIcon(int32_t kind) const;
    // Stores the icon under a copy of the type; with handedOver the caller's reference is taken.
    void addIcon(const FFileType& type, UBitmap* icon, bool handedOver);
    void addNamedIcon(const char* name, UBitmap* icon, bool handedOver);
    // The places and one icon per volume kind.
    void addShellIcons();

    // New bitmaps (the caller releases them), or null.
    virtual UBitmap* getShellIcon(FPath* path, bool open);
    virtual UBitmap* getSpecialFolderIcon(int32_t place);

    UBitmap* getFolderIcon() const { return folderIcon_.get(); }
    UBitmap* getOpenFolderIcon() const { return openFolderIcon_.get(); }

private:
    void store(CmObject* key, UBitmap* icon, bool handedOver);
    using FShared::store;

    FRef<UBitmap> folderIcon_;
    FRef<UBitmap> openFolderIcon_;
    CmDictionary icons_;
};

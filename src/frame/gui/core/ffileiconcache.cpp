// The icon cache: icons by file type, name and volume kind, asked from the icon theme once each.
#include "frame/gui/core/ffileiconcache.h"

#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ficontheme.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"

OX_UNREGISTERED_CLASS(FFileIconCache)

namespace {

FFileIconCache* gGlobalCache = nullptr;

// The theme's icon names of the volume kinds and the names they are kept under.
struct VolumeIcon {
    int32_t kind;
    const char* name;
    const char* themeIcon;
};
constexpr VolumeIcon kVolumeIcons[] = {
    {FNFileSystem::kVolumeFixed, "Harddisk", "drive-harddisk"},
    {FNFileSystem::kVolumeRemovable, "Floppy", "media-floppy"},
    {FNFileSystem::kVolumeCD, "CD-ROM", "media-optical"},
    {FNFileSystem::kVolumeNetwork, "Network Drive", "network-server"},
};

} // namespace

FFileIconCache::FFileIconCache()
{
    icons_.ownership = CmOwnership::kOwns;
    if (!gGlobalCache)
        gGlobalCache = this;
    folderIcon_ = FRef<UBitmap>::adopt(ficontheme::load("folder"));
    openFolderIcon_ = FRef<UBitmap>::adopt(ficontheme::load("folder-open"));
}

FFileIconCache::FFileIconCache(const FFileIconCache& other)
    : FShared(other), folderIcon_(other.folderIcon_), openFolderIcon_(other.openFolderIcon_)
{
    // A copy shares the folder icons and starts with no stored icons.
    icons_.ownership = CmOwnership::kOwns;
}

FFileIconCache::~FFileIconCache()
{
    if (gGlobalCache == this)
        gGlobalCache = nullptr;
    icons_.removeAll();
}

FFileIconCache* FFileIconCache::getGlobal()
{
    return gGlobalCache;
}

void FFileIconCache::store(CmObject* key, UBitmap* icon, bool handedOver)
{
    if (!handedOver)
        icon->retain();
    if (!icons_.add(key, icon)) {
        // The first icon stored under a key stays.
        key->release();
        icon->release();
    }
}

void FFileIconCache::addIcon(const FFileType& type, UBitmap* icon, bool handedOver)
{
    if (icon)
        store(new FFileType(type), icon, handedOver);
}

void FFileIconCache::addNamedIcon(const char* name, UBitmap* icon, bool handedOver)
{
    if (name && icon)
        store(new CmString(name), icon, handedOver);
    else if (icon && handedOver)
        icon->release();
}

UBitmap* FFileIconCache::getIconForType(const FFileType& type) const
{
    return static_cast<UBitmap*>(icons_.get(&type));
}

UBitmap* FFileIconCache::getNamedIcon(const char* name) const
{
    if (!name)
        return nullptr;
    CmString key(name);
    return static_cast<UBitmap*>(icons_.get(&key));
}

UBitmap* FFileIconCache::getVolumeIcon(int32_t kind) const
{
    for (const VolumeIcon& icon : kVolumeIcons)
        if (icon.kind == kind && kind != FNFileSystem::kVolumeFixed)
            return getNamedIcon(icon.name);
    return getNamedIcon("Harddisk");
}

UBitmap* FFileIconCache::getIcon(FPath* path, bool open)
{
    if (!path)
        return nullptr;
    if (path->isFolder())
        return open ? openFolderIcon_.get() : folderIcon_.get();
    const FFileType type = path->getFileType();
    if (UBitmap* icon = getIconForType(type))
        return icon;
    if (!path->isClass<FNPath>())
        return nullptr;
    const CmCString& extension = type.getExtension();
    // Programs and links carry icons of their own, which the cache must not share by type.
    if (extension.isEmpty() || extension.compare("lnk") == 0 || extension.compare("exe") == 0)
        return nullptr;
    UBitmap* icon = getShellIcon(path, open);
    if (!icon)
        return nullptr;
    addIcon(type, icon, true);
    return icon;
}

UBitmap* FFileIconCache::getShellIcon(FPath* path, bool open)
{
    if (!path || !path->isKindOf<FNPath>())
        return nullptr;
    FNPath probe(*static_cast<FNPath*>(path));
    if (gNativeFileSystem->folderExists(&probe))
        return ficontheme::load(open ? "folder-open" : "folder");
    // The theme names file icons after MIME types ("audio/x-wav" as "audio-x-wav"), with a generic
    // icon per major type.
    CmCString mime = path->getFileType().getMimeType();
    if (mime.isEmpty())
        return nullptr;
    mime.replaceChar('/', '-');
    if (UBitmap* icon = ficontheme::load(mime.getText()))
        return icon;
    const int32_t dash = mime.find('-');
    if (dash <= 0)
        return nullptr;
    return ficontheme::load((mime.substring(0, dash) + "-x-generic").getText());
}

UBitmap* FFileIconCache::getSpecialFolderIcon(int32_t place)
{
    switch (place) {
    case kDesktop:
        return ficontheme::load("user-desktop");
    case kDrives:
        return ficontheme::load("computer");
    case kBitBucket:
        return ficontheme::load("user-trash");
    default:
        return nullptr;
    }
}

void FFileIconCache::addShellIcons()
{
    addNamedIcon("Desktop", getSpecialFolderIcon(kDesktop), true);
    addNamedIcon("My Computer", getSpecialFolderIcon(kDrives), true);
    addNamedIcon("Recycle Bin", getSpecialFolderIcon(kBitBucket), true);
    // One icon per kind of mounted volume, the first volume of a kind deciding; RAM disks get none.
    for (const VolumeIcon& volume : kVolumeIcons) {
        CmLinkedList mounts;
        mounts.ownership = CmOwnership::kOwns;
        gNativeFileSystem->getVolumes(&mounts, volume.kind);
        if (mounts.getCount() > 0)
            addNamedIcon(volume.name, ficontheme::load(volume.themeIcon), true);
    }
}

// FSkinPack and FSkinManager: the skin packs the user can choose (skin files below the "Skins"
// folder of the program, with what their header says of them) and the current one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"
#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class FMessage;
class UBitmap;
class UIDescription;
class UMenu;
class UStringListValue;

// One skin file and its header's "Skin-Name", "Author", "Contact" and "Preview-Bitmap". Owned by
// the skin manager. Main thread.
class FSkinPack : public CmObject {
    OX_CLASS(FSkinPack, CmObject)
public:
    FSkinPack() = default;
    explicit FSkinPack(const char* path);
    FSkinPack(const FSkinPack& other);
    ~FSkinPack() override;

    const FNPath& getPath() const { return path_; }
    const CmCString& getSkinName() const { return skinName_; }
    const CmCString& getAuthor() const { return author_; }
    const CmCString& getContact() const { return contact_; }
    // The preview picture, or null.
    UBitmap* getPreview() const { return preview_.get(); }

    // Takes the header's texts (a missing one leaves the text as it was) and preview picture.
    void readInfo(UIDescription& description);
    // The skin name, " - " and the file's name.
    void getDisplayName(CmCString& out) const;
    // Packs are equal when their paths are.
    bool isEqual(const CmObject* other) const override;

private:
    FNPath path_;
    CmCString skinName_;
    CmCString author_;
    CmCString contact_;
    FRef<UBitmap> preview_;
};

// The list of packs and the current one. Optional: the application uses the global manager when a
// program installed one and deletes it at exit. Main thread.
class FSkinManager : public CmObject {
    OX_CLASS(FSkinManager, CmObject)
public:
    // Loads a skin file as the application's skin; true on success.
    using Loader = std::function<bool(const char* path)>;

    // Skins belong to the application of that name (their header's "Application"). An empty folder
    // is the "Skins" folder of the program folder.
    explicit FSkinManager(const char* applicationName = "", const char* folder = "");
    FSkinManager(const FSkinManager& other);
    ~FSkinManager() override;

    // The global manager, or null; setGlobal does not take a reference.
    static FSkinManager* get();
    static void setGlobal(FSkinManager* manager);

    void setLoader(Loader loader) { loader_ = std::move(loader); }
    const std::string& getFolder() const { return folder_; }

    // Offers every candidate file below the folder to addSkin; the number of packs.
    int32_t scan();
    // XML skin files and "qrf" archives.
    static bool isSkinFile(const char* path);
    // True when the path is listed now (also when it already was); false for a file that is no skin
    // of this application.
    bool addSkin(const char* path);
    bool hasSkin(const char* path) const;
    bool isValidSkin(const char* path) const;
    // Whether the pack's file is a skin of this application; fills the pack's texts either way.
    bool readPack(FSkinPack& pack) const;
    // The pack of the path, listed when new, becomes the current one with the description's texts.
    void setCurrentSkin(const char* path, UIDescription& description);
    FSkinPack* getCurrent() const { return current_; }

    int32_t countPacks() const { return static_cast<int32_t>(packs_.size()); }
    // Null outside the list.
    FSkinPack* getPack(int32_t index) const;
    // A new list (one reference for the caller) of the packs' display names, its value the current
    // pack's index when there is one.
    UStringListValue* createSkinList() const;
    // A new menu (one reference for the caller) titled "Skins", one item per pack; choosing one loads it.
    UMenu* createSkinMenu();
    // 1002 (a menu item, "Tag" the pack index) posts "loadSkin" with the pack's path to the manager;
    // "loadSkin" loads it through the loader.
    int32_t handleMessage(FMessage& message) override;

private:
    int32_t indexOf(const FSkinPack& pack) const;

    std::string applicationName_;
    std::string folder_;
    std::vector<std::unique_ptr<FSkinPack>> packs_; // plain objects, owned here
    FSkinPack* current_ = nullptr; // one of packs_
    Loader loader_;
};

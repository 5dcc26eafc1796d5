// FFilePresetList: a preset list kept as files: one XML object file per preset in a folder, and a
// sub-list per sub-folder.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/storage/fpresetlist.h"

class FPath;
class FPresetPool;

// Counted by its users: the pool hands one out with a reference for the caller, who gives it back
// with releaseList. Main thread. The folder is read once, on first use; a preset's data object is
// its file's path, and the settings are read from the file each time they are asked for.
class FFilePresetList : public FPresetList {
    OX_CLASS(FFilePresetList, FPresetList)
public:
    // Has no folder and counts as read, so it never reads one.
    FFilePresetList();
    // Takes over the caller's reference to the folder. Without a prefix, the list's name with every
    // blank made "_" gives the top element of its files (the prefix followed by "Preset").
    FFilePresetList(FPath* folder, const char* rootPrefix);
    FFilePresetList(const FFilePresetList& other);
    FFilePresetList& operator=(const FFilePresetList&) = delete;
    ~FFilePresetList() override;

    FPath* getFolder() const { return folder_.get(); }
    // The pool that lists this list, told when its last user gives it back; null for none.
    void setPool(FPresetPool* pool) { pool_ = pool; }
    const CmCString& getRootPrefix() const { return rootPrefix_; }
    // Reads the folder, once per list object.
    void scan();

    int32_t getPresetCount() override;
    const char* getPresetName(int32_t index) override;
    CmObject* getPresetObject(int32_t index) override;
    bool renamePreset(int32_t index, const char* name) override;
    bool isPresetModifiable(int32_t index) override;
    bool isPresetUserNamed(int32_t index) override;
    void clearPresetUserNamed(int32_t index) override;
    int32_t addPreset(CmObject* object, const char* name, bool modifiable, int32_t index) override;
    bool removePreset(int32_t index) override;
    bool collectPresetObjects(CmContainer& container) override;
    void retainList() override;
    void releaseList() override;
    int32_t getSubListCount() override;
    FPresetList* getSubList(int32_t index) override;
    FPresetList* findSubList(const char* name) override;
    FPresetList* newSubList(const char* name) override;
    bool isFileList() const override;
    bool overwritePreset(int32_t index, CmObject* object) override;

private:
    // The file name for a preset name: null for names that cannot name a file here.
    static bool makeFileName(const char* name, CmCString& fileName);
    // Writes the preset file anew; the old file, if any, is replaced only once the new one is whole.
    bool writePresetFile(FPath* path, CmObject* object, bool modifiable);

    FRef<FPath> folder_; // one reference
    FPresetPool* pool_ = nullptr;
    bool scanned_ = true;
    CmCString rootPrefix_;
};

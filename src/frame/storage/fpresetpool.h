// FPresetPool: the one place where every part of the program gets its preset lists by name; it
// keeps the memory lists in the user's file "RAMPresets" between runs and hands out file lists.
#pragma once

#include <cstdint>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class FPath;
class FPresetList;

// The program's pool (get) is made on first use and lives to the end of the process; the settings
// store's hooks load it at start-up and save it at exit. Tests make pools of their own. Main thread,
// no lock. The pool owns its memory lists; file lists are owned by their users' references.
class FPresetPool : public CmObject {
    OX_CLASS(FPresetPool, CmObject)
public:
    using Hook = void (*)();

    FPresetPool();
    // The memory lists cloned in depth; the file lists stay with this pool.
    FPresetPool(const FPresetPool& other);
    FPresetPool& operator=(const FPresetPool&) = delete;
    ~FPresetPool() override;

    static FPresetPool& get();

    // A memory list (lent) or, with the file flag, a file list with one reference for the caller,
    // who gives it back with releaseList. File lists lie in "Presets/<name>" of the parent folder,
    // or of the user's folder without one.
    FPresetList* lookupList(const char* name, bool fileList, FPath* parentFolder);
    // The memory list of that name, made on first use; never null.
    FPresetList* getList(const char* name);
    // Forgets a file list whose last user gave it back.
    void removeFileList(FPresetList* list);
    // Hooks run once, after the next load.
    void addInitHook(Hook hook);

    // Start-up: seeds the user's "Presets" folder from the program's, reads "RAMPresets" (or, once,
    // the older "Presets2.bin"), then runs the init hooks.
    void load();
    // Exit: writes the memory lists to the user's RAMPresets.xml; false when nothing was written.
    bool save();
    bool isLoaded() const { return loaded_; }

    bool readFrom(FArchive& archive) override;
    bool store(FAttributes& attributes) override;
    bool restore(FAttributes& attributes) override;

    int32_t getListCount() const { return memoryLists_.getCount(); }

private:
    bool readRamPresets(FPath* path, bool usersOwn);
    void readLegacyFile();

    CmLinkedList memoryLists_; // owns its FPresetList objects, in order of creation
    CmLinkedList fileLists_;   // no references: the users hold them
    std::vector<Hook> initHooks_;
    bool loaded_ = false;
    // Set when the user's file could not be read and could not be put aside either: writing the
    // pool over it would lose what it holds.
    bool keepUserFile_ = false;
};

// The settings store's load and save hooks for the program's pool.
void loadPresetPool();
void savePresetPool();

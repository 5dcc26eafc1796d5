// FDefaultPool: the settings store as a whole: its sections, the auto-saved objects, the hooks run
// when the store has been restored and before it is saved, and where in the store it all lies.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class FDefaults;

// The program has one pool (get), made on first use and kept to the end of the process; the
// application opens, restores, saves and empties it. Tests may make pools of their own and point
// get at one (setGlobal). Main thread only, no lock. The pool owns its sections and registrations.
//
// Store layout below the user root: "Software\Quillmark\<application>" holds "DefVersion"; its
// subkey "<store>(<version>)" holds the store version as its default value, one subkey per section
// (default value: the section version) and the subkey "AutoSavers".
class FDefaultPool : public FShared {
    OX_CLASS(FDefaultPool, FShared)
public:
    using Hook = void (*)();

    static constexpr const char* kPrefix = "Software\\Quillmark\\";
    static constexpr const char* kStoreName = "Defaults";
    static constexpr int16_t kStoreVersion = 1;

    FDefaultPool();
    FDefaultPool(const FDefaultPool& other);
    FDefaultPool& operator=(const FDefaultPool&) = delete;
    ~FDefaultPool() override;

    // The pool every caller uses.
    static FDefaultPool* get();
    // Points get at another pool (null: back to the program's own). The caller keeps the pool alive.
    static void setGlobal(FDefaultPool* pool);

    // Finds the stored settings; false when they were of another store version and are dropped.
    bool open(const char* storeName, const char* applicationName, int16_t storeVersion);
    // Restores the auto-saved objects (unless the store was reset), runs the load hooks and marks
    // the store loaded.
    bool restoreAll();
    // Runs the save hooks and writes the store; false (nothing written) before restoreAll or open.
    bool saveAll();
    // Drops every section and registration; the pool then hands out no sections any more.
    void removeAll();

    // Null once closed and for a null or empty name. A cached section of another version is dropped.
    FDefaults* getSection(const char* name, int32_t version, bool create);
    // Removes that very section when it is listed under that name.
    void removeSection(const char* name, FDefaults* section);

    bool setObject(const char* section, const char* key, CmObject* object, int32_t version);
    CmObject* getObject(const char* section, const char* key, const char* className, int32_t version);
    // Shortcuts on the section of version 0.
    bool setInt(const char* section, const char* key, int32_t value);
    bool findInt(const char* section, const char* key, int32_t* value);
    bool setDouble(const char* section, const char* key, double value);
    bool findDouble(const char* section, const char* key, double* value);
    bool setString(const char* section, const char* key, const char* text);
    const char* getString(const char* section, const char* key);

    // Registers an object to be saved with the store and restored at start-up (see FAutoSaver).
    bool addAutoSaver(CmObject* object, int32_t number, bool inFile, const char* name);

    // Hooks run in registration order by every pool; static initialisers add them.
    static void addLoadHook(Hook hook);
    static void addSaveHook(Hook hook);

    bool isLoaded() const { return loaded_; }
    bool isClosed() const { return closed_; }
    bool wasReset() const { return resetFlag_; }
    const CmCString& getBasePath() const { return basePath_; }
    // The versioned store key that saveAll writes ("...\Defaults(1)"); empty before open.
    CmCString getStoreKey() const;
    const CmLinkedList& getSections() const { return sections_; }
    const CmLinkedList& getAutoSavers() const { return autoSavers_; }

private:
    // Where values not cached yet are read from: the stored settings open found, else the key that
    // saveAll will write (ending with '\'; empty before open).
    CmCString readPath() const;

    CmLinkedList sections_;   // owns its FDefaults
    CmLinkedList autoSavers_; // owns its FAutoSaver registrations
    CmCString storeName_;
    CmCString applicationName_;
    int16_t storeVersion_ = 0;
    CmCString basePath_;
    bool resetFlag_ = false;
    bool loaded_ = false;
    bool closed_ = false;
};

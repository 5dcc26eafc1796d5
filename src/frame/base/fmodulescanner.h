// FModuleScanner: finds plug-in module files below a folder of the program, keeps one module object
// per file, and registers each from its cached class list or, when that is missing or stale, by
// loading it.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"

class FDefaults;
class FFileType;
class FModuleBase;
class FPath;
class UMenu;
class UStringListValue;

// The base of the component registry; owned by whoever makes it (the registry is a static object).
// Main thread only. Scans happen at start-up and when a caller asks for one (scanAll, scanFolder,
// scanFile); nothing else scans.
//
// Module files and their folders must be writable by their owner only and owned by this user or
// root; other files are refused with a message (getLastRefusal, and on stderr).
class FModuleScanner {
public:
    static constexpr int32_t kCacheVersion = 1;

    explicit FModuleScanner(const char* folderName);
    FModuleScanner(const FModuleScanner&) = delete;
    FModuleScanner& operator=(const FModuleScanner&) = delete;
    virtual ~FModuleScanner();

    // The module file type ("Module", "shlb", extension "so").
    virtual const FFileType& getFileType() const;
    virtual bool isModuleFile(FPath* path) const;
    // A new module object for the path; the base makes none.
    virtual FModuleBase* createModule(const FPath* path);
    virtual bool registerFromCache(FDefaults* section, FModuleBase* module);
    virtual bool registerAndCache(FDefaults* section, FModuleBase* module);

    // Scans the folder named by the folder name inside the program folder (made when missing).
    int32_t scanAll();
    // Number of modules added.
    int32_t scanFolder(const FPath* folder);
    // False when already listed, refused or it cannot be registered.
    bool scanFile(const FPath* path);

    // The module's section in the settings store: the folder name, the module's folder relative to
    // the scanned folder and its name, joined with backslashes ("Components\Effects\Reverb").
    CmCString getSectionName(const FPath* modulePath) const;
    bool useCache(FModuleBase* module);
    bool refreshCache(FModuleBase* module);

    int32_t countModules() const { return modules_.getCount(); }
    FModuleBase* getModule(int32_t index) const;
    int32_t indexOfModule(const char* name) const;
    FModuleBase* findModule(const char* name) const;
    // A new list value: the first entry and "-" when given, then each module's name.
    UStringListValue* createModuleListValue(const char* firstEntry) const;
    // A new menu titled "No Title" with one item per module, command numbers 0, 1, 2 ...
    UMenu* createModuleMenu(CmObject* receiver) const;
    // Takes the module out of the list; the caller gets it with one reference.
    FModuleBase* detachModule(int32_t index);

    const CmCString& getFolderName() const { return folderName_; }
    // The full path of the scanned folder, ending with '/' (made when missing).
    CmCString getModuleFolder() const;
    const CmCString& getLastRefusal() const { return lastRefusal_; }

protected:
    // The module file's last-write time as local seconds since 1901; 0 when unreadable.
    static uint32_t getFileTime(const FModuleBase* module);

private:
    bool addModuleFile(const char* fullPath);
    FDefaults* getSection(const FModuleBase* module) const;

    CmLinkedList modules_; // owns its module objects
    CmCString folderName_;
    CmCString lastRefusal_;
};

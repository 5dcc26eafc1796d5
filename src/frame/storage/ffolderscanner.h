// FFolderScanner: walks whole folder trees below a set of start folders (or volumes), handing out
// every entry once, depth-first, one step at a time so that a long scan can be spread out.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "collect/cmlinkedlist.h"

class CmContainer;
class FNFileIterator;
class FNPath;
class FPath;

// A plain object owned by its user, used on one thread. Links are returned but never followed; a
// folder whose flags have bit 0 set, a system file system's mount point (proc, sysfs ...) and a
// folder that is itself a start folder (it is scanned on its own) are returned but not entered. A
// returned folder is put on the stack at the following call, so its taker may still set bit 0 to
// keep the scan out of it.
// Folders that cannot be read yield no entries; start folders that do not exist are skipped.
class FFolderScanner {
public:
    // Starts at the folder (the scanner keeps its own reference); with null, at every volume.
    explicit FFolderScanner(FNPath* folder);
    // Starts at the mount points of every volume of the kinds in the mask.
    explicit FFolderScanner(int32_t volumeKinds);
    // Starts at each folder path of the container in its order; empty or null: every volume.
    explicit FFolderScanner(const CmContainer* folders);
    FFolderScanner(const FFolderScanner&) = delete;
    FFolderScanner& operator=(const FFolderScanner&) = delete;
    ~FFolderScanner();

    // Start folders added here count from the next restart.
    void addVolumes(int32_t volumeKinds);
    void addStartFolder(FNPath* folder);
    // Back to the first start folder.
    void restart();
    // The next entry (owned by the scanner, valid until the next call), or null when the scan is done.
    FPath* next();
    // The entry that next returned last, or null.
    FPath* current();

private:
    void dropFolder();
    bool entersFolder(const FNPath& folder) const;

    FNFileIterator* iterator_ = nullptr;
    CmLinkedList toVisit_;      // owns its paths; a stack with the top at the head
    CmLinkedList startFolders_; // owns its paths
    FNPath* currentFolder_ = nullptr;
    FNPath* lastEntry_ = nullptr; // the iterator's entry, returned by next and not yet looked into
    std::unordered_set<std::string> systemFolders_; // mount points of system file systems
    std::unordered_set<std::string> startTexts_;
};

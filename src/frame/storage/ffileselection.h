// FFileSelection: how the file system reaches the file selector of the user interface (which lives
// in a layer above it), and the request it hands over.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class CmLinkedList;
class CmObject;

// One dialog run. Modes: 0 open one file, 1 open several, 2 save, 3 choose an existing folder,
// 4 choose or create a folder. Nothing in it is owned by the request.
struct FFileSelectionRequest {
    int32_t mode = 0;
    const char* title = nullptr;
    CmLinkedList* types = nullptr; // FFileType entries or null
    int16_t typeIndex = 0;
    FNPath* start = nullptr;
    CmObject* accessory = nullptr; // a view shown inside the dialog
    CmObject* accessoryValue = nullptr;
    CmObject* owner = nullptr; // the owning window
};

// Runs the dialog and fills `chosen` in the user's order; the number chosen (0: cancelled). The user
// interface installs it at start-up; without one nothing can be chosen. Main thread.
using FFileSelectorRunner = std::function<int32_t(const FFileSelectionRequest&, std::vector<FRef<FNPath>>& chosen)>;

void setFileSelectorRunner(FFileSelectorRunner runner);
const FFileSelectorRunner& getFileSelectorRunner();

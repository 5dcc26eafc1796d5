// The two questions asked before a project or its tracks are written into a folder of their own:
// which folder, and with which save-to-folder options.
#pragma once

#include "frame/base/fref.h"

class FPath;
class PArrangement;
class PSaveToFolderOptions;

// The folder chosen by the user, starting beside the document. It should be empty: for a folder
// that is not, the user selects a new one or cancels, or, with `nonEmptyAllowed`, keeps it ("I
// Know"). Null when cancelled. Main thread.
FRef<FPath> chooseTargetFolder(PArrangement& document, bool nonEmptyAllowed);

// The options dialog run once, its name preset from the document's file name. Null when cancelled.
FRef<PSaveToFolderOptions> askSaveToFolderOptions(PArrangement& document);

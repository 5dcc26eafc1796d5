// The special folders of this program (settings, temporary files, shipped data, user data, documents),
// found in one place so that OXBEAM_HOME can redirect all of them.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"

// Numbers as the native path uses them: 1 work (settings) folder, 2 temporary folder, 3 program folder,
// 4 system folder, 6 user data folder.
//
// With OXBEAM_HOME set (a relative value counts from the working folder), everything lies below it:
// config/, program/, data/, documents/ and a private temporary folder. Otherwise: the work folder is
// $XDG_CONFIG_HOME/Quillmark/Oxbeam ZQ/ (what the program writes into its working folder goes there),
// the program folder is the folder of the executable (read-only shipped data), the user folder is
// $XDG_DATA_HOME/Quillmark/Oxbeam ZQ/, and the temporary folder is made with mkdtemp (mode 0700) in
// $TMPDIR or /tmp, once per process.
// There is no system folder here.
//
// Answers the folder's absolute path ending with '/', or the empty text when this system has no such
// folder (or it cannot be made, for the temporary folder). Folders other than the temporary one are
// not created here. Safe from any thread.
CmCString getSpecialFolder(int32_t number);

// Where user documents go by default: the home folder (documents/ below OXBEAM_HOME when set).
CmCString getDocumentsFolder();

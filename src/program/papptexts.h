// The program application's own texts: project file types, start-up, and the messages of creating,
// opening, saving and backing up projects.
#pragma once

#include "frame/base/utranslator.h"

namespace apptext {
// Project file types.
extern UTranslatableString projectFile, projectBackupFile, cacheFile, siblingProjectFile;
// Start-up.
extern UTranslatableString initializingTitle, initializingStatus;
// New project.
extern UTranslatableString templateNotOpened;
// Opening projects.
extern UTranslatableString openProject, readingProject, newerBackupExists, open, backupNotRenamed, deleteBackup,
    backupWillBeRenamed, cannotOpenProject, invalidProject, projectTooNew;
// Saving projects.
extern UTranslatableString readOnlyProject, overwrite, newFile, couldNotSave, noNewProject, previousKept,
    couldNotReplace;
// Application commands.
extern UTranslatableString untitled, saveAsTemplate, replaceQuestion, replace, closeBeforeCleanup;
} // namespace apptext

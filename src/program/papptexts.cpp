// The program application's own texts, one record each, translated on first use.
#include "program/papptexts.h"

namespace apptext {
UTranslatableString projectFile("Oxbeam Project File");
UTranslatableString projectBackupFile("Oxbeam Project Backup File");
UTranslatableString cacheFile("Oxbeam Cache File");
UTranslatableString siblingProjectFile("Pelora Project File");

UTranslatableString initializingTitle("Initializing Oxbeam ZQ...");
UTranslatableString initializingStatus("Initializing: ");

UTranslatableString templateNotOpened("The template file could not be opened.");

UTranslatableString openProject("Open Project");
UTranslatableString readingProject("Reading Project File...");
UTranslatableString newerBackupExists("A backup project newer than this project exists!\nDo you want to open this backup project?");
UTranslatableString open("Open");
UTranslatableString backupNotRenamed("This backup project can not be renamed!\nThere might be a problem of write permission.");
UTranslatableString deleteBackup("Do you want to delete the backup project?");
UTranslatableString backupWillBeRenamed("This backup project \"%s\" will be renamed \"%s\"");
UTranslatableString cannotOpenProject("Can not open project file \"%s\" !");
UTranslatableString invalidProject("Invalid project file \"%s\" !");
UTranslatableString projectTooNew("Project \"%s\" is %s.\n%s of %s cannot load it.");

UTranslatableString readOnlyProject("The project file is read only!\nDo you want to overwrite it or create a new file?");
UTranslatableString overwrite("Overwrite");
UTranslatableString newFile("New");
UTranslatableString couldNotSave("The project could not be saved, because:\n");
UTranslatableString noNewProject("\nNo new project could be created.");
UTranslatableString previousKept("\nThe previous version of the project has been left unchanged.");
UTranslatableString couldNotReplace("The project could not be replaced!\nIt has been stored as new file \"%s\" instead!");

UTranslatableString untitled("Untitled");
UTranslatableString saveAsTemplate("Save as Template");
UTranslatableString replaceQuestion("Do you want to replace ");
UTranslatableString replace("Replace");
UTranslatableString closeBeforeCleanup("All projects must be closed before 'cleanup'!");
} // namespace apptext

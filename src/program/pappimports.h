// The program application's other files: what the project-filter plug-ins and the readers of other
// programs' files make of a path.
#pragma once

#include <cstdint>

class FNPath;
class MImportFilter;

namespace pappimports {
// The reader for a path's type (MIDI files, older songs, arrangements and parts), one reference
// for the caller; null when none reads it.
MImportFilter* findReaderFor(const FNPath& path);
// The reader behind an import command ("Import MIDI File", ...) and the key of its last folder.
MImportFilter* readerForCommand(const char* command, const char** defaultPathKey);
// Runs a project-filter plug-in's import; false when there is none of that name or it failed.
bool runProjectFilterImport(const char* name, const char* path);
// True when a project-filter plug-in imports the path's type.
bool hasProjectFilterImportFor(const FNPath& path);
} // namespace pappimports

// Key command files chosen by the user: exporting the bindings or the macros as an XML document,
// importing them back, and importing the older line-based text form of the bindings.
#pragma once

#include <cstdint>

class FFileType;
class FStream;
class GCommandManager;

// "Key Commands File" (.key) and "Macro Commands File" (.mac), both of type code "TEXT".
const FFileType& keyCommandsFileType();
const FFileType& macroCommandsFileType();

enum class GKeyCommandsImport : int8_t {
    kImported,           // the manager took the file's bindings or macros
    kFailed,             // the file could not be opened, or its XML was refused
    kNotKeyCommandsFile, // neither an XML key commands document nor the text header
    kUnsupportedVersion, // the text form of a version outside (0, 1.1]
};

// Writes the bindings ("KeyCommands") or, with macros, the macros ("MacroCommands") to the path;
// the file is written beside the old one and replaces it only once it is complete. True when written.
[[nodiscard]] bool exportKeyCommands(const char* path, GCommandManager& manager, bool macros);
// A macros file must hold "MacroCommands"; any other file is tried as "KeyCommands" and then as
// the older text form.
[[nodiscard]] GKeyCommandsImport importKeyCommands(const char* path, GCommandManager& manager, bool macros);
// The older text form from the stream's current position: line 1 ignored, line 2 the header,
// line 3 the version, then one binding per line. The bindings of every command replace the old
// ones once the first line that names a known command is read.
[[nodiscard]] GKeyCommandsImport importKeyCommandsText(FStream& stream, GCommandManager& manager);

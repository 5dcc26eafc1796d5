// Binary settings files: the bare body of one object (no class part, no size), little-endian, in a
// ".bin" file of the user settings folder.
#pragma once

class CmObject;
class FFileType;

// The file type of binary settings files ("Quillmark BIN File", "DATA", "bin").
const FFileType& getBinarySettingsFileType();

// Writes the object's writeTo output to the named file of the settings folder (made when missing).
// The old file is replaced only when the whole new one was written: a failed save keeps it.
// Main thread; the answer is writeTo's, false when the file could not be written.
bool saveBinarySettings(const char* fileName, CmObject& object);
// Reads the named file of the settings folder into the existing object with its readFrom; false
// when the file cannot be opened or the object refuses it.
bool loadBinarySettings(const char* fileName, CmObject& object);

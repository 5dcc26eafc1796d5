// The settings XML files in the user settings folder ("Key Commands", "Window Layouts", "Edit
// Modifiers", "Score Custom Palettes"): an object saved as a plain XML object file and loaded back.
#pragma once

class CmObject;

// One settings file: its name without extension and its document element.
struct FXmlSettingsFile {
    const char* fileName;
    const char* documentName;
};

inline constexpr FXmlSettingsFile kKeyCommandsSettings{"Key Commands", "KeyCommands"};
inline constexpr FXmlSettingsFile kWindowLayoutsSettings{"Window Layouts", "Layouts"};
inline constexpr FXmlSettingsFile kEditModifiersSettings{"Edit Modifiers", "EditModifiers"};
inline constexpr FXmlSettingsFile kScorePalettesSettings{"Score Custom Palettes", "ScorePalettes"};

// Both run on the main thread; no other XML object file may be read at the same time.
//
// The object stores itself and the file "<fileName>.xml" in the settings folder is replaced by the
// result. The new text goes to a temporary file beside it first; only when the store, every write,
// the sync and the close succeeded does it take the old file's place. False otherwise, and the
// old file is as it was.
bool saveXmlSettings(const char* fileName, const char* documentName, CmObject& object);
// The object restores itself from the file while the file's placeholders can still be resolved.
// False, and the object untouched, when the file is missing or not a complete document of that
// name; otherwise the result of restore.
bool loadXmlSettings(const char* fileName, const char* documentName, CmObject& object);

// UPathChooser: where the controls of this folder ask the user for a file or a folder (through the
// file selector); tests put their own answers in.
#pragma once

#include <functional>

class FFileType;
class FNPath;

// Static entry points; main thread.
class UPathChooser {
public:
    UPathChooser() = delete;

    // The chosen path with one reference for the caller, or null when the user chose nothing.
    using FolderChooser = std::function<FNPath*(const char* title, FNPath* start)>;
    using FileChooser = std::function<FNPath*(bool save, const char* title, const FFileType* type, FNPath* start)>;

    // A folder, through the native file system's folder selection.
    static FNPath* chooseFolder(const char* title, FNPath* start);
    // A file to open or to save, through the file selector.
    static FNPath* chooseFile(bool save, const char* title, const FFileType* type, FNPath* start);
    // Empty functions put the dialogs back.
    static void setFolderChooser(FolderChooser chooser);
    static void setFileChooser(FileChooser chooser);
};

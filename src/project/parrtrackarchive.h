// Track archives: selected tracks of a project with the audio files they play, written into a
// folder as the XML file "tracklist" beside the copied media, and read back into another project.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/storage/fnpath.h"

class FAttributes;
class PArrangement;
class UProgressReporter;

// Stateless operations on one document; main thread.
//
// The archive folder holds "<name>.xml" and the media folders: "Media" for files inside the
// exporting project's folder (at their place below it), "Media_Local" for files above it (below
// the home folder "Media_Local/<the project folder's last D names>", D the most levels any file
// lies above the project's folder). All mounted volumes share one tree here, so an export writes no
// "Media_External"; an import takes a medium without a common base from "Media_External/<names>". Every "medium" is the relative path from the project's folder to the file.
class PTrackArchive {
public:
    static constexpr const char* kDocument = "tracklist";
    static constexpr const char* kMedia = "Media";
    static constexpr const char* kMediaLocal = "Media_Local";
    static constexpr const char* kMediaExternal = "Media_External";
    // Bounds of what an import takes from a file.
    static constexpr int64_t kMaxFileSize = 64 << 20;
    static constexpr int32_t kMaxTracks = 4096;
    static constexpr int32_t kMaxMedia = 65536;

    struct ExportResult {
        bool written = false;   // the archive file is complete on disk
        int32_t tracks = 0;
        int32_t copied = 0;     // media files copied
        int32_t failed = 0;     // media files that could not be copied
        bool cancelled = false;
        std::string file;       // the archive file
    };
    // Writes the selected tracks of the document's root and the media (each once) into the folder
    // as "<name>.xml"; with `minimize` also "<name>.qrf", the folder packed.
    static ExportResult exportTo(PArrangement& document, const std::string& folder, const std::string& name,
                                 bool minimize, const std::vector<FRef<FNPath>>& media, UProgressReporter* progress,
                                 bool* cancel);

    struct ImportResult {
        bool read = false;      // a "tracklist" document was read
        int32_t tracks = 0;     // tracks handed to the project
        int32_t copied = 0;     // media copied into the project's folder
        int32_t refused = 0;    // media whose paths left the archive or target folder, or were links
        std::vector<std::string> written; // where the copied media now lie
    };
    // Reads the archive file: its media are copied into the target folder (below it, never over an
    // existing file) and its tracks appended to the project as one undo step "Add Track".
    static ImportResult importFrom(PArrangement& document, const std::string& archiveFile,
                                   const std::string& targetFolder);
    // The same on the archive's bytes (the file's folder given); for the fuzz target, no files are
    // copied when `copy` is false.
    static ImportResult importBytes(PArrangement& document, const char* bytes, int64_t size,
                                    const std::string& archiveFolder, const std::string& targetFolder, bool copy);
};

// The two operations the menus call: choose a folder (or archive file) and run; true when done.
bool exportTrackArchive(PArrangement& document);
bool importTrackArchive(PArrangement& document);

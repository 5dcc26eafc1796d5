// USkinFiles: the files of one skin, in a folder on disk or in a resource archive, reached by the
// skin's own relative paths ("images\knob.png"), whose names compare without case.
#pragma once

#include <memory>
#include <string>

class FResourceArchive;

// Shared by a description and the descriptions of its includes. Main thread.
class USkinFiles {
public:
    virtual ~USkinFiles() = default;

    // The whole file; false when the path is refused, the file is missing or larger than limit.
    [[nodiscard]] virtual bool read(const char* skinPath, std::string& out) = 0;
    // Where the skin comes from, for messages.
    virtual std::string describe(const char* skinPath) const = 0;

    // A skin path made plain: '\' turned to '/', "." parts dropped; false for an empty or absolute
    // path or one that climbs out with "..".
    [[nodiscard]] static bool normalize(const char* skinPath, std::string& out);

    // The files of a folder, or of the "qrf" archive a path names; null when neither opens.
    static std::shared_ptr<USkinFiles> openFolder(const char* folder);
    static std::shared_ptr<USkinFiles> openArchive(const char* archivePath);
    // The files of a skin file: a "qrf" archive (its skinPath is "skin.xml") or a skin.xml in a
    // folder (the folder's files, skinPath its name); null when it is neither.
    static std::shared_ptr<USkinFiles> openSkin(const char* path, std::string& skinPath);

    static constexpr size_t kMaxFileSize = size_t(256) << 20;
};

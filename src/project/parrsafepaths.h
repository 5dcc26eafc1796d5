// Path checks for names and folders that come from files other programs or users wrote: plain
// components, containment by whole components, and no symbolic links on the way.
#pragma once

#include <string>
#include <string_view>

namespace safepaths {

// Not empty, not "." or "..", and free of '/' and NUL.
[[nodiscard]] bool isPlainComponent(std::string_view name);
// True when the path is the folder or lies below it, compared component by component after "."
// and ".." were resolved lexically (a folder "Audio2" is not inside "Audio").
[[nodiscard]] bool isInsideFolder(const std::string& path, const std::string& folder);
// The folder lexically normal and without a closing '/' (except the root itself).
[[nodiscard]] std::string normalFolder(const std::string& folder);
// True when no existing component of the path below the folder is a symbolic link.
[[nodiscard]] bool hasNoLinksBelow(const std::string& path, const std::string& folder);

} // namespace safepaths

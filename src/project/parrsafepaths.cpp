// Path checks for outside names: plain components, containment and links.
#include "project/parrsafepaths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace safepaths {

bool isPlainComponent(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool isInsideFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty() || path.find('\0') != std::string::npos)
        return false;
    const fs::path inner = fs::path(path).lexically_normal();
    const fs::path outer = fs::path(folder).lexically_normal();
    if (inner.is_absolute() != outer.is_absolute())
        return false;
    auto at = inner.begin();
    for (auto part = outer.begin(); part != outer.end(); ++part) {
        if (part->empty())
            continue; // the empty last part of a folder written with a closing '/'
        if (at == inner.end() || *at != *part)
            return false;
        ++at;
    }
    for (; at != inner.end(); ++at)
        if (*at == "..")
            return false;
    return true;
}

std::string normalFolder(const std::string& folder)
{
    fs::path path = fs::path(folder).lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path.string();
}

bool hasNoLinksBelow(const std::string& path, const std::string& folder)
{
    if (!isInsideFolder(path, folder))
        return false;
    const fs::path inner = fs::path(path).lexically_normal();
    const fs::path outer = fs::path(folder).lexically_normal();
    fs::path walked = outer;
    const fs::path rest = inner.lexically_relative(outer);
    for (const fs::path& part : rest) {
        if (part.empty() || part == ".")
            continue;
        walked /= part;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(walked, error);
        if (error)
            return true; // nothing there (yet): no link on the way
        if (fs::is_symlink(status))
            return false;
    }
    return true;
}

} // namespace safepaths

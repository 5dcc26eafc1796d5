// Private working folders below the temporary folder.
#include "frame/storage/fprivatefolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "frame/storage/fnpath.h"
#include "frame/storage/fspecialfolders.h"

namespace fprivatefolder {

FNPath* create(const char* group, const char* name)
{
    const CmCString temporary = getSpecialFolder(FNPath::kTempFolder);
    if (temporary.isEmpty() || !group || !*group)
        return nullptr;
    const std::string groupFolder = std::string(temporary.getText()) + group;
    if (::mkdir(groupFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return nullptr;
    struct stat info;
    if (::lstat(groupFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    std::string pattern = groupFolder + "/" + (name && *name ? name : "folder") + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return nullptr;
    return new FNPath(pattern.c_str(), FPath::kFolder);
}

} // namespace fprivatefolder

// Resource files: the installed resources folder beside the program, then the build's source tree.
#include "frame/gui/core/uresourcefiles.h"

#include "frame/storage/fnativefiles.h"
#include "frame/storage/fspecialfolders.h"

#ifndef OXBEAM_SOURCE_RESOURCES
#define OXBEAM_SOURCE_RESOURCES ""
#endif

std::string findResourceFile(const std::string& relative)
{
    // Names come from skins and callers: nothing may climb out of the folder.
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
        return std::string();
    const CmCString programFolder = getSpecialFolder(3);
    const std::string folders[] = {
        std::string(programFolder.getText() ? programFolder.getText() : "") + "resources/",
        std::string(OXBEAM_SOURCE_RESOURCES) + (std::string(OXBEAM_SOURCE_RESOURCES).empty() ? "" : "/"),
    };
    for (const std::string& folder : folders) {
        if (folder.size() <= 1 || folder == "resources/")
            continue;
        const std::string path = folder + relative;
        if (fnativefiles::exists(path.c_str()))
            return path;
    }
    return std::string();
}

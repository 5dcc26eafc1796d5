// Resource files: the installed resources folder beside the program, then the one the build made.
#include "frame/gui/core/uresourcefiles.h"

#include "frame/storage/fnativefiles.h"
#include "frame/storage/fspecialfolders.h"

#ifndef OXBEAM_RESOURCE_FOLDER
#define OXBEAM_RESOURCE_FOLDER ""
#endif

std::string findResourceFile(const std::string& relative)
{
    // Names come from skins and callers: nothing may climb out of the folder.
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
        return std::string();
    const std::string programFolder = getSpecialFolder(3).getText();
    const std::string buildFolder = OXBEAM_RESOURCE_FOLDER;
    const std::string candidates[] = {
        programFolder.empty() ? std::string() : programFolder + "resources/" + relative,
        buildFolder.empty() ? std::string() : buildFolder + "/" + relative,
    };
    for (const std::string& path : candidates)
        if (!path.empty() && fnativefiles::exists(path.c_str()))
            return path;
    return std::string();
}

std::string findResourceFolder()
{
    const std::string programFolder = getSpecialFolder(3).getText();
    if (!programFolder.empty() && fnativefiles::folderExists((programFolder + "resources").c_str()))
        return programFolder + "resources/";
    const std::string buildFolder = OXBEAM_RESOURCE_FOLDER;
    if (!buildFolder.empty() && fnativefiles::folderExists(buildFolder.c_str()))
        return buildFolder + "/";
    return std::string();
}

// Special folders: the OXBEAM_HOME redirection, the XDG folders, the executable's folder and the
// private temporary folder.
#include "frame/storage/fspecialfolders.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <pwd.h>
#include <unistd.h>

#include "frame/storage/fnativefiles.h"
#include "frame/storage/fnpath.h"

namespace {

constexpr const char* kMakerAndProgram = "Quillmark/Oxbeam ZQ/";

// An environment value that names an absolute folder; relative values are ignored, as XDG asks.
std::string absoluteEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string withSeparator(std::string text)
{
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

// $HOME, else the account's home folder.
std::string homeFolder()
{
    std::string home = absoluteEnvironment("HOME");
    if (home.empty()) {
        passwd entry;
        passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    return withSeparator(home);
}

// OXBEAM_HOME as an absolute folder (a relative value counts from the working folder), or empty.
std::string redirectedHome()
{
    const char* value = std::getenv("OXBEAM_HOME");
    if (!value || !*value)
        return std::string();
    std::string folder = value;
    if (folder[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return std::string();
        folder = withSeparator(cwd) + folder;
    }
    return withSeparator(folder);
}

std::string executableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Made once per process; mkdtemp gives it mode 0700.
std::string temporaryFolder()
{
    static std::once_flag once;
    static std::string folder;
    std::call_once(once, [] {
        std::string parent = redirectedHome();
        if (parent.empty())
            parent = withSeparator(absoluteEnvironment("TMPDIR"));
        if (parent.empty())
            parent = "/tmp/";
        fnativefiles::createFolders(parent.c_str());
        std::string pattern = parent + "oxbeam-XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder = withSeparator(pattern);
    });
    return folder;
}

std::string xdgFolder(const char* variable, const char* fallbackBelowHome)
{
    std::string base = withSeparator(absoluteEnvironment(variable));
    if (base.empty()) {
        const std::string home = homeFolder();
        if (home.empty())
            return std::string();
        base = home + fallbackBelowHome;
    }
    return base + kMakerAndProgram;
}

std::string findFolder(int32_t number)
{
    const std::string home = redirectedHome();
    switch (number) {
    case FNPath::kWorkFolder:
        return home.empty() ? xdgFolder("XDG_CONFIG_HOME", ".config/") : home + "config/";
    case FNPath::kTempFolder:
        return temporaryFolder();
    case FNPath::kProgramFolder:
        return home.empty() ? executableFolder() : home + "program/";
    case FNPath::kUserFolder:
        return home.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share/") : home + "data/";
    default:
        return std::string(); // the system folder and unknown numbers: none here
    }
}

} // namespace

CmCString getSpecialFolder(int32_t number) { return CmCString(findFolder(number).c_str()); }

CmCString getDocumentsFolder()
{
    const std::string home = redirectedHome();
    return CmCString((home.empty() ? homeFolder() : home + "documents/").c_str());
}

// The mounted volumes of this machine as the native file system sees them: mount points, their kinds
// and the volume that holds a path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One mounted volume. Kinds are the file system's volume kinds (FNFileSystem::kVolume...): 0 for
// system file systems (proc, sysfs, cgroups ...) that hold no user files.
struct FMount {
    std::string mountPoint; // absolute, without a closing '/' except for "/"
    std::string type;       // file system type ("ext4", "tmpfs", "nfs4" ...)
    std::string source;     // device or server ("/dev/sda1", "server:/export")
    int32_t kind = 0;
};

// Free functions; safe from any thread (each call reads the table afresh).
namespace fmounttable {

// The mounts in mount order; a mount point mounted over again appears once, with the last mount.
std::vector<FMount> read();
// Parses the text of /proc/self/mountinfo (escaped names decoded).
std::vector<FMount> parse(const std::string& mountInfo);
// The kind of a file system type mounted from a source.
int32_t kindOf(const std::string& type, const std::string& source);
// The mount that holds an absolute path (the longest mount point it lies in, after links in the
// existing part of the path are resolved); false when there is none.
bool find(const std::vector<FMount>& mounts, const char* path, FMount& found);

} // namespace fmounttable

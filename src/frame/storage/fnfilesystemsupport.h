// Small helpers shared by the files that implement the native file system.
#pragma once

#include <memory>
#include <string>
#include <sys/stat.h>

#include "frame/base/fcast.h"
#include "frame/storage/fnpath.h"

namespace fnfs {

// The path as a native path, or null for a null path or one of another kind.
inline FNPath* native(FPath* path)
{
    return fCast<FNPath>(path);
}

// The path's text for the system; empty when it has none or it is too long.
inline std::string text(const FNPath* path)
{
    const CmCString full = path->nativePath();
    return std::string(full.getText());
}

// lstat of the path (a link is not followed); false when nothing is there.
inline bool linkInfo(const FNPath* path, struct stat& info)
{
    const std::string full = text(path);
    return !full.empty() && ::lstat(full.c_str(), &info) == 0;
}

// A new path (one reference for the caller) for an entry called `name` inside the folder that
// `folder` names, whatever kind that path has.
inline FNPath* childOf(const FNPath& folder, const char* name, int16_t kind)
{
    auto* child = new FNPath(folder);
    child->setKind(FPath::kFolder);
    child->descend(name, kind);
    return child;
}

// A held reference to a path that can live in a std::vector; released when it goes.
struct Releaser {
    void operator()(FNPath* path) const { path->release(); }
};
using PathRef = std::unique_ptr<FNPath, Releaser>;

} // namespace fnfs

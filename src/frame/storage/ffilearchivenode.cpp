// The archive entry tree: children, lookup by name without regard to case, paths and counts.
#include "frame/storage/ffilearchivenode.h"

#include <cstring>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/storage/fpath.h"

OX_REGISTER_CLASS(FFileArchiveNode, 0)

namespace {

// Switches the string case flag off for a comparison and puts it back.
struct IgnoreCase {
    IgnoreCase() : previous(isStringCaseSensitive()) { setStringCaseSensitive(false); }
    ~IgnoreCase() { setStringCaseSensitive(previous); }
    bool previous;
};

} // namespace

FFileArchiveNode::FFileArchiveNode()
{
    children_.ownership = CmOwnership::kOwns;
}

FFileArchiveNode::FFileArchiveNode(const FFileArchiveNode& other) : CmILink(other), flags_(other.flags_)
{
    children_.ownership = CmOwnership::kOwns;
}

FFileArchiveNode::~FFileArchiveNode() = default;

bool FFileArchiveNode::sameName(const char* a, const char* b)
{
    IgnoreCase scope;
    return CmCString(a).compare(b) == 0;
}

bool FFileArchiveNode::isSafeName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr;
}

bool FFileArchiveNode::isEqual(const CmObject* other) const
{
    if (!other || !other->isKindOf<FFileArchiveNode>())
        return false;
    const auto* node = static_cast<const FFileArchiveNode*>(other);
    CmCString own;
    CmCString theirs;
    getName(own);
    node->getName(theirs);
    return isFolder() == node->isFolder() && sameName(own.getText(), theirs.getText());
}

int32_t FFileArchiveNode::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FFileArchiveNode>())
        return CmILink::compare(other);
    const auto* node = static_cast<const FFileArchiveNode*>(other);
    if (isFolder() != node->isFolder())
        return isFolder() ? -1 : 1;
    CmCString own;
    CmCString theirs;
    getName(own);
    node->getName(theirs);
    IgnoreCase scope;
    const int32_t result = own.compare(theirs);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void FFileArchiveNode::addChild(FFileArchiveNode* child)
{
    if (!child)
        return;
    child->parent_ = this;
    children_.append(child);
}

FFileArchiveNode* FFileArchiveNode::findChild(const char* name) const
{
    CmCString own;
    for (CmILink* link = static_cast<CmILink*>(children_.at(0)); link; link = link->getNext()) {
        auto* node = static_cast<FFileArchiveNode*>(link);
        node->getName(own);
        if (sameName(own.getText(), name))
            return node;
    }
    return nullptr;
}

FFileArchiveNode* FFileArchiveNode::findFolder(const char* name) const
{
    CmCString own;
    for (CmILink* link = static_cast<CmILink*>(children_.at(0)); link; link = link->getNext()) {
        auto* node = static_cast<FFileArchiveNode*>(link);
        node->getName(own);
        if (node->isFolder() && sameName(own.getText(), name))
            return node;
    }
    return nullptr;
}

bool FFileArchiveNode::removeChild(FFileArchiveNode* node)
{
    CmILink* found = children_.findEqual(node);
    return found && children_.remove(found);
}

void FFileArchiveNode::getPath(FPath& path) const
{
    std::vector<std::string> names;
    for (const FFileArchiveNode* up = parent_; up && up->parent_; up = up->parent_) {
        CmCString name;
        up->getName(name);
        names.emplace_back(name.getText());
    }
    std::string folder = "/";
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        folder += *it + "/";
    CmCString name;
    if (parent_)
        getName(name);
    path.setName(name.getText());
    path.setFolder(folder.c_str());
    path.setKind(isFolder() ? FPath::kFolder : FPath::kFile);
    if (!parent_) {
        // The root: "/" as a folder without name.
        path.setName(nullptr);
        path.setFolder("/");
    }
}

int32_t FFileArchiveNode::countEntries(bool countFolders, bool recursive) const
{
    int32_t count = 0;
    for (CmILink* link = static_cast<CmILink*>(children_.at(0)); link; link = link->getNext()) {
        auto* node = static_cast<FFileArchiveNode*>(link);
        if (!node->isFolder()) {
            ++count;
            continue;
        }
        if (countFolders)
            ++count;
        if (recursive)
            count += node->countEntries(countFolders, recursive);
    }
    return count;
}

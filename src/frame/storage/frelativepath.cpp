// Relative paths: computing the steps from a base, replaying them, and their stored and shown texts.
#include "frame/storage/frelativepath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "collect/cmarray.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fhexdigit.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fpath.h"
#include "frame/storage/fpathpieces.h"
#include "frame/storage/ppathfiltertable.h"

OX_REGISTER_CLASS(FRelativePath, 0)

namespace {

// Characters that stand in a stored text as they are; every other byte is written as %xx.
bool isPlainCharacter(unsigned char c)
{
    return c == '-' || c == '.' || c == '/' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// Each "%" and the two characters after it become one byte; a text that ends early counts the
// missing digits as 0 instead of reading past its end.
std::string relativePathUnescape(const std::string& piece)
{
    std::string out;
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] != '%') {
            out += piece[i];
            continue;
        }
        const int high = i + 1 < piece.size() ? std::max(0, fHexDigitValue(piece[i + 1])) : 0; // not a digit: 0
        const int low = i + 2 < piece.size() ? std::max(0, fHexDigitValue(piece[i + 2])) : 0;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// A decoded name must be one plain component of a path.
bool isPlainComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Releases a path clone when the walk ends.
struct ReleasePath {
    void operator()(FPath* path) const { path->release(); }
};
using HeldPath = std::unique_ptr<FPath, ReleasePath>;

} // namespace

FRelativePath::FRelativePath() { components_.ownership = CmOwnership::kOwns; }

FRelativePath::FRelativePath(FPath* base, FPath* target) : FRelativePath() { compute(base, target); }

FRelativePath::FRelativePath(const FRelativePath& other) : CmObject(other), isFolder_(other.isFolder_)
{
    components_.ownership = CmOwnership::kOwns;
    setBase(other.base_.get());
    for (int32_t i = 0; i < other.countComponents(); ++i)
        append(other.getComponent(i));
}

FRelativePath::~FRelativePath() = default;

void FRelativePath::setBase(FPath* folder)
{
    base_ = FRef<FPath>::retain(folder);
}

void FRelativePath::prepend(const char* text) { components_.prepend(new CmString(text)); }
void FRelativePath::append(const char* text) { components_.append(new CmString(text)); }

const char* FRelativePath::getComponent(int32_t index) const
{
    const CmObject* step = components_.at(index);
    return step ? static_cast<const CmString*>(step)->getText() : "";
}

bool FRelativePath::isParentStep(int32_t index) const
{
    return std::strcmp(getComponent(index), kParentMarker) == 0;
}

bool FRelativePath::compute(FPath* base, FPath* target)
{
    setBase(nullptr);
    components_.removeAll();
    if (!base || !target || !base->isFolder())
        return false;
    isFolder_ = target->isFolder();
    setBase(base);

    // The base and each folder above it, up to its root. A path that ascending no longer changes
    // (a relative one that has run out of folders) ends the walk as a root would.
    std::vector<HeldPath> ancestors;
    ancestors.emplace_back(static_cast<FPath*>(base->clone()));
    while (!ancestors.back()->isRoot()) {
        FPath* above = static_cast<FPath*>(ancestors.back()->clone());
        above->ascend();
        const bool moved = !above->equalsPath(*ancestors.back());
        ancestors.emplace_back(above);
        if (!moved)
            break;
    }

    FRef<FPath> walk = FRef<FPath>::adopt(static_cast<FPath*>(target->clone()));
    for (;;) {
        if (!walk->getName().isEmpty())
            prepend(walk->getName().getText());
        CmCString before = walk->fullPath();
        walk->ascend();
        for (size_t i = 0; i < ancestors.size(); ++i) {
            if (walk->equalsPath(*ancestors[i])) {
                for (size_t up = 0; up < i; ++up)
                    prepend(kParentMarker);
                return true;
            }
        }
        if (walk->isRoot() || walk->fullPath().compare(before) == 0)
            break;
    }

    // No common folder: the steps start at the target's root.
    CmCString root = walk->folder();
    while (root.getLength() > 0 && root.getText()[root.getLength() - 1] == FPath::kSeparator)
        root.remove(root.getLength() - 1, 1);
    if (!root.isEmpty())
        prepend(root.getText());
    prepend(kNoCommonBaseMarker);
    setBase(nullptr);
    return false;
}

FPath* FRelativePath::resolve() const
{
    if (!base_)
        return nullptr;
    FPath* path = static_cast<FPath*>(base_->clone());
    const int32_t count = countComponents();
    if (count == 0)
        return path;
    if (std::strcmp(getComponent(0), kNoCommonBaseMarker) == 0) {
        // A file that lay outside the old base is looked for by its name in the new base.
        if (count > 1)
            path->descend(getComponent(count - 1), isFolder_ ? FPath::kFolder : FPath::kFile);
        return path;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (isParentStep(i))
            path->ascend();
        else
            path->descend(getComponent(i), (i < count - 1 || isFolder_) ? FPath::kFolder : FPath::kFile);
    }
    return path;
}

void FRelativePath::getText(CmCString& out) const
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int32_t i = 0; i < countComponents(); ++i) {
        if (i > 0)
            text += '/';
        const char* step = getComponent(i);
        if (std::strcmp(step, kNoCommonBaseMarker) == 0)
            continue;
        if (std::strcmp(step, kParentMarker) == 0) {
            text += "..";
            continue;
        }
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(step); *c; ++c) {
            if (isPlainCharacter(*c)) {
                text += static_cast<char>(*c);
            } else {
                text += '%';
                text += kHex[*c >> 4];
                text += kHex[*c & 15];
            }
        }
    }
    out.assign(text.c_str());
}

void FRelativePath::getDisplayText(CmCString& out) const
{
    out.assign(nullptr);
    for (int32_t i = 0; i < countComponents(); ++i) {
        if (i > 0)
            out.append(FPath::kSeparator, 1);
        const char* step = getComponent(i);
        if (std::strcmp(step, kParentMarker) == 0)
            out.append("..");
        else if (std::strcmp(step, kNoCommonBaseMarker) != 0)
            out.append(step);
    }
}

bool FRelativePath::setText(const char* text)
{
    components_.removeAll();
    if (!text)
        return false;
    if (text[0] == '/')
        append(kNoCommonBaseMarker);
    for (const std::string& piece : fSplitAtSlashes(text)) {
        if (piece == "..") {
            append(kParentMarker);
            continue;
        }
        const std::string name = relativePathUnescape(piece);
        if (!isPlainComponent(name)) {
            components_.removeAll();
            return false;
        }
        append(name.c_str());
    }
    return true;
}

bool FRelativePath::hasCommonBase() const
{
    return countComponents() > 0 && std::strcmp(getComponent(0), kNoCommonBaseMarker) != 0;
}

bool FRelativePath::startsInsideBase() const { return countComponents() > 0 && !isParentStep(0); }

PPathFilterTable* FRelativePath::findFilter() const
{
    const CmArray& filters = PPathFilterTable::getFilters();
    for (int32_t i = 0; i < filters.getCount(); ++i) {
        auto* entry = static_cast<PPathFilterTable*>(filters.at(i));
        if (entry->isActive() && entry->matches(*this))
            return entry;
    }
    return nullptr;
}

int32_t FRelativePath::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FRelativePath>())
        return -1;
    CmCString own;
    CmCString theirs;
    getDisplayText(own);
    static_cast<const FRelativePath*>(other)->getDisplayText(theirs);
    return own.compare(theirs);
}

bool FRelativePath::store(FAttributes& attributes)
{
    CmCString text;
    getText(text);
    attributes.setString("RelPath", text);
    attributes.setInt64("IsFolder", isFolder_ ? 1 : 0);
    return true;
}

bool FRelativePath::restore(FAttributes& attributes)
{
    bool folder = false;
    if (attributes.getBool("IsFolder", &folder))
        isFolder_ = folder;
    CmCString text;
    if (!attributes.getString("RelPath", text) || text.isEmpty())
        return false;
    return setText(text.getText());
}

bool FRelativePath::readFrom(FArchive&) { return false; }
bool FRelativePath::writeTo(FArchive&) { return true; }

// The path value: splitting and joining folder and name, extensions, moving up and down a level.
#include "frame/storage/fpath.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FPath, 0)

namespace {

// At most this many characters follow the dot of an extension.
constexpr int32_t kMaxExtensionLength = 5;

bool pathEndsWithSeparator(const CmCString& text)
{
    const int32_t length = text.getLength();
    return length > 0 && text.getText()[length - 1] == FPath::kSeparator;
}

void removeTrailingSeparator(CmCString& text)
{
    if (pathEndsWithSeparator(text))
        text.remove(text.getLength() - 1, 1);
}

// Splits `text` after its last separator: the rest goes to `name` (leading separators removed), the
// text up to and including the separator stays. False when it holds no separator.
bool splitAtLastSeparator(CmCString& text, CmCString& name)
{
    const int32_t last = text.findLast(FPath::kSeparator);
    if (last < 0)
        return false;
    const char* rest = text.getText() + last + 1;
    while (*rest == FPath::kSeparator)
        ++rest;
    name.assign(rest);
    text.remove(last + 1);
    return true;
}

} // namespace

FPath::FPath(const char* name, const char* folder, int16_t kind) : name_(name), kind_(kind), folder_(folder) {}

FPath::FPath(const char* fullPath, int16_t kind) : kind_(kind), folder_(fullPath)
{
    if (folder_.compare("/") != 0)
        removeTrailingSeparator(folder_);
    splitAtLastSeparator(folder_, name_);
}

FPath::FPath(const char* name, const FPath& parent, int16_t kind) : name_(name), kind_(kind), folder_(parent.folder_)
{
    // A root parent ("/" with an empty name) adds no empty component.
    if (parent.isFolder() && !parent.name_.isEmpty()) {
        if (!folder_.isEmpty() && !pathEndsWithSeparator(folder_))
            folder_.append(kSeparator, 1);
        folder_.append(parent.name_).append(kSeparator, 1);
    }
}

FPath::FPath(const FPath& other)
    : FShared(other), name_(other.name_), fileType_(other.fileType_), kind_(other.kind_), folder_(other.folder_)
{
}

void FPath::assign(const FPath& other)
{
    if (&other == this)
        return;
    name_ = other.name_;
    fileType_ = other.fileType_;
    kind_ = other.kind_;
    folder_ = other.folder_;
}

bool FPath::equalsPath(const FPath& other) const
{
    return name_.compare(other.name_) == 0 && folder_.compare(other.folder_) == 0;
}

CmCString FPath::fullPath() const
{
    CmCString text;
    getFullPath(text);
    return text;
}

bool FPath::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<FPath>() && equalsPath(*static_cast<const FPath*>(other));
}

bool FPath::readFrom(FArchive&) { return false; }
bool FPath::writeTo(FArchive&) { return false; }

void FPath::setName(const char* text) { name_.assign(text); }
const CmCString& FPath::getName() const { return name_; }

bool FPath::getExtension(CmCString& out) const
{
    const int32_t dot = name_.findLast('.');
    if (dot < 0 || name_.getLength() - dot - 1 > kMaxExtensionLength)
        return false;
    out = name_.substring(dot + 1);
    return true;
}

bool FPath::getNameWithoutExtension(CmCString& out) const
{
    out = name_;
    const int32_t dot = name_.findLast('.');
    if (dot >= 0 && name_.getLength() - dot - 1 <= kMaxExtensionLength)
        out.remove(dot);
    return true;
}

bool FPath::makeUnique() { return false; }
const FFileType& FPath::getFileType() { return fileType_; }
void FPath::setFileType(const FFileType& type) { fileType_ = type; }
void FPath::addExtension(bool) {}
bool FPath::isFile() const { return kind_ == kFile; }
bool FPath::isFolder() const { return kind_ == kFolder; }
bool FPath::isKind2() const { return kind_ == kShortcut; }

void FPath::descend(const char* name, int16_t kind)
{
    if (!folder_.isEmpty() && !pathEndsWithSeparator(folder_))
        folder_.append(kSeparator, 1);
    if (!name_.isEmpty())
        folder_.append(name_).append(kSeparator, 1);
    name_.assign(name);
    kind_ = kind;
}

void FPath::ascend()
{
    kind_ = kFolder;
    if (isRoot())
        return;
    if (isRootString(folder_.getText())) {
        name_.assign(nullptr);
        if (!folder_.isEmpty() && pathEndsWithSeparator(folder_) && folder_.getText()[0] != kSeparator)
            removeTrailingSeparator(folder_);
        return;
    }
    if (folder_.isEmpty())
        return;
    removeTrailingSeparator(folder_);
    if (!splitAtLastSeparator(folder_, name_)) {
        // A relative folder of one component ("Audio/"): that component becomes the name.
        name_ = folder_;
        folder_.assign(nullptr);
    }
}

bool FPath::isRoot() const
{
    CmCString text;
    getFullPath(text);
    return isRootString(text.getText());
}

bool FPath::isAbsolute() const { return folder_.isEmpty() || folder_.getText()[0] == kSeparator; }

// The other path's full text must be a leading part of this one that ends at a component boundary:
// "/a/Audio" holds "/a/Audio/x.wav" but not "/a/Audio2/x.wav".
bool FPath::isInside(const FPath& folderPath) const
{
    if (!folderPath.isFolder())
        return false;
    CmCString own;
    CmCString outer;
    getFullPath(own);
    folderPath.getFullPath(outer);
    const int32_t outerLength = outer.getLength();
    const int32_t ownLength = own.getLength();
    if (outerLength == 0 || outerLength > ownLength)
        return false;
    if (isCaseSensitive() != folderPath.isCaseSensitive())
        return false;
    const char* a = own.getText();
    const char* b = outer.getText();
    for (int32_t i = 0; i < outerLength; ++i) {
        char x = a[i];
        char y = b[i];
        if (!isCaseSensitive()) {
            if (x >= 'a' && x <= 'z')
                x = static_cast<char>(x - 'a' + 'A');
            if (y >= 'a' && y <= 'z')
                y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y)
            return false;
    }
    return outerLength == ownLength || b[outerLength - 1] == kSeparator || a[outerLength] == kSeparator;
}

bool FPath::getFolder(CmCString& out) const
{
    out = folder_;
    return true;
}

const CmCString& FPath::folder() const { return folder_; }

void FPath::setFolder(const char* text)
{
    folder_.assign(text);
    if (!folder_.isEmpty() && !pathEndsWithSeparator(folder_))
        folder_.append(kSeparator, 1);
}

bool FPath::getFullPath(CmCString& out) const
{
    CmCString folderText;
    const bool answer = getFolder(folderText);
    out = folderText;
    out.append(name_);
    return answer;
}

bool FPath::isCaseSensitive() const { return true; }
bool FPath::isRootString(const char* text) const { return text && text[0] == kSeparator && text[1] == 0; }

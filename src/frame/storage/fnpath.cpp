// Native paths: splitting full paths, roots, special folders, valid and unique names, typing files,
// the folder relative to the relative base, and the binary stored form.
#include "frame/storage/fnpath.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fnativefiles.h"
#include "frame/storage/frelativepath.h"
#include "frame/storage/fspecialfolders.h"
#include "frame/storage/fstream.h"
#include "frame/storage/ppathfiltertable.h"

OX_REGISTER_CLASS(FNPath, 0)

FNPath* FNPath::relativeBase = nullptr;

namespace {

UTranslatableString gDirectoryText("Directory");
UTranslatableString gUntitledText("Untitled");

// Bytes read from a file to recognise its content.
constexpr int32_t kDetectBytes = 1024;
// Path types of the stored forms: 0 the old volume form, 1 the folder text, 2 a '/'-separated text.
constexpr int32_t kPathTypeVolume = 0;
constexpr int32_t kPathTypeFolder = 1;
constexpr int32_t kPathTypeSlashes = 2;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The largest count of bytes, at most `limit`, that does not end inside a UTF-8 sequence.
int32_t utf8Cut(const CmCString& text, int32_t limit)
{
    const int32_t length = text.getLength();
    if (length <= limit)
        return length;
    int32_t cut = limit < 0 ? 0 : limit;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.getText());
    while (cut > 0 && (bytes[cut] & 0xC0) == 0x80)
        --cut;
    return cut;
}

void cutTo(CmCString& text, int32_t limit)
{
    const int32_t cut = utf8Cut(text, limit);
    if (cut < text.getLength())
        text.remove(cut);
}

bool endsWithSeparator(const CmCString& text)
{
    const int32_t length = text.getLength();
    return length > 0 && text.getText()[length - 1] == FPath::kSeparator;
}

// Compares the first `length` characters ignoring ASCII case.
bool equalIgnoringCase(const char* a, const char* b, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// The number formed by the digits at the end of a text; -1 when there are none or too many to be a
// counter (so that adding one never overflows).
int32_t trailingNumber(const CmCString& text, int32_t* digitStart = nullptr)
{
    const char* chars = text.getText();
    int32_t start = text.getLength();
    while (start > 0 && isDigit(chars[start - 1]))
        --start;
    const int32_t digits = text.getLength() - start;
    if (digits == 0 || digits > 9)
        return -1;
    if (digitStart)
        *digitStart = start;
    int32_t value = 0;
    for (int32_t i = start; i < text.getLength(); ++i)
        value = value * 10 + (chars[i] - '0');
    return value;
}

// The non-empty pieces of a text between separators.
int32_t countPieces(const char* text)
{
    int32_t count = 0;
    bool inPiece = false;
    for (; *text; ++text) {
        const bool separator = *text == FPath::kSeparator;
        if (!separator && !inPiece)
            ++count;
        inPiece = !separator;
    }
    return count;
}

} // namespace

FNPath::FNPath(int16_t kind) : FPath(nullptr, static_cast<const char*>(nullptr), kind) {}

FNPath::FNPath(const char* fullPath, int16_t kind) : FPath(nullptr, static_cast<const char*>(nullptr), kind)
{
    setFullPath(fullPath);
}

FNPath::FNPath(const char* name, int32_t specialFolder, int16_t kind, const char* subFolder, bool create)
    : FPath(name, static_cast<const char*>(nullptr), kind)
{
    setSpecialFolder(specialFolder, subFolder, create);
}

FNPath::FNPath(const char* name, const FPath& parent, int16_t kind) : FPath(name, parent, kind) {}

FNPath::FNPath(const FNPath& other)
    : FPath(other), volRef_(other.volRef_), parentID_(other.parentID_), flags_(other.flags_),
      cachedSize_(other.cachedSize_)
{
}

bool FNPath::operator==(const FNPath& other) const
{
    return std::strcmp(name_.getText(), other.name_.getText()) == 0 &&
           std::strcmp(folder_.getText(), other.folder_.getText()) == 0;
}

bool FNPath::setSpecialFolder(int32_t number, const char* subFolder, bool create)
{
    const CmCString special = getSpecialFolder(number);
    if (special.isEmpty())
        return false;
    folder_ = special;
    // The settings folder holds the user's private settings: made for the user alone.
    const unsigned mode = number == kWorkFolder ? 0700 : 0777;
    if (!fnativefiles::folderExists(folder_.getText()) &&
        (!create || !fnativefiles::createFolders(folder_.getText(), mode)))
        return false;
    if (subFolder && *subFolder) {
        folder_.append(subFolder);
        if (create && !fnativefiles::folderExists(folder_.getText()) &&
            !fnativefiles::createFolders(folder_.getText(), mode))
            return false;
        if (!endsWithSeparator(folder_))
            folder_.append(kSeparator, 1);
    }
    return true;
}

CmCString FNPath::nativePath() const
{
    CmCString text;
    getFullPath(text);
    if (text.getLength() > kMaxPathLength)
        text.assign(nullptr);
    return text;
}

CmCString FNPath::toPosixText(const char* text)
{
    CmCString result;
    if (!text)
        return result;
    const bool drive = isAsciiLetter(text[0]) && text[1] == ':';
    const bool server = text[0] == '\\' && text[1] == '\\';
    const bool backslashesOnly = std::strchr(text, '\\') && !std::strchr(text, '/');
    if (!drive && !server && !backslashesOnly)
        return CmCString(text);
    if (drive) {
        // "C:\Audio\" keeps its drive as the first component: "/C:/Audio/".
        result.assign("/").append(text, 2);
        text += 2;
        if (*text && *text != '\\' && *text != '/')
            result.append(kSeparator, 1);
    } else if (server) {
        // "\\server\share\" becomes "/server/share/".
        while (*text == '\\')
            ++text;
        result.assign("/");
    }
    result.append(text);
    result.replaceChar('\\', kSeparator);
    return result;
}

bool FNPath::isEqual(const CmObject* other) const
{
    return other && other->isKindOf<FNPath>() && *this == *static_cast<const FNPath*>(other);
}

int32_t FNPath::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<FNPath>())
        return -1;
    CmCString own;
    CmCString theirs;
    getFullPath(own);
    static_cast<const FNPath*>(other)->getFullPath(theirs);
    const int result = std::strcmp(own.getText(), theirs.getText());
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void FNPath::dump(std::ostream& out) const
{
    fullPath().print(out);
    out << '\n';
    out.flush();
}

bool FNPath::writeTo(FArchive& archive)
{
    if (!archive.writeString(name_) || !fileType_.writeTo(archive))
        return false;
    return archive.stream->writeLong(kPathTypeFolder) && archive.stream->writeInt16(kind_) &&
           archive.writeString(folder_) && archive.error == 0;
}

// A record that ends right after the file type is an old short form: the folder stays empty. A
// record cut anywhere else fails.
bool FNPath::readFrom(FArchive& archive)
{
    if (!archive.readString(name_) || !fileType_.readFrom(archive))
        return false;
    CmCString stored;
    int32_t pathType = -1;
    if (archive.stream->readLong(&pathType)) {
        if (!archive.stream->readInt16(&kind_))
            return false;
        if (pathType == kPathTypeVolume) {
            int16_t volume = 0;
            int32_t parent = 0;
            int16_t scriptCode = 0;
            char volumeName[32];
            if (!archive.stream->readInt16(&volume) || !archive.stream->readLong(&parent) ||
                !archive.stream->readInt16(&scriptCode) || !archive.stream->readBytes(volumeName, sizeof volumeName))
                return false;
        } else if (pathType == kPathTypeFolder || pathType == kPathTypeSlashes) {
            if (!archive.readString(stored))
                return false;
            stored = toPosixText(stored.getText());
        }
    }
    folder_ = stored;
    if (!folder_.isEmpty() && !endsWithSeparator(folder_) && !name_.isEmpty())
        folder_.append(kSeparator, 1);
    return archive.error == 0;
}

bool FNPath::store(FAttributes& attributes)
{
    attributes.setString("Name", name_);
    attributes.setObjectState("FileType", fileType_);
    attributes.setInt64("PathType", kPathTypeFolder);
    attributes.setInt64("Type", kind_);
    attributes.setString("Path", folder_);
    if (relativeBase) {
        FRelativePath relative(relativeBase, this);
        attributes.setObjectState("UnixPath", relative);
    }
    return true;
}

bool FNPath::restore(FAttributes& attributes)
{
    CmCString name;
    const bool named = attributes.getString("Name", name);
    CmCString stored;
    if (named) {
        name_ = name;
        attributes.getObjectState("FileType", fileType_);

        // A path filter that knows where files of the old base lie now places this one.
        FRelativePath relative;
        if (attributes.contains("UnixPath") && attributes.getObjectState("UnixPath", relative)) {
            const PPathFilterTable* filter = relative.findFilter();
            if (filter && filter->getTarget()) {
                relative.setBase(filter->getTarget());
                if (FRef<FPath> resolved = FRef<FPath>::adopt(relative.resolve())) {
                    int16_t kind = 0;
                    kind_ = attributes.getInt16("Type", &kind) ? kind
                                                                : (relative.isFolderTarget() ? kFolder : kFile);
                    folder_ = resolved->folder();
                    return true;
                }
            }
        }

        attributes.getInt16("Type", &kind_);
        int32_t pathType = -1;
        attributes.getLong("PathType", &pathType);
        if (pathType == kPathTypeFolder || pathType == kPathTypeSlashes) {
            attributes.getString("Path", stored);
            stored = toPosixText(stored.getText());
        }
    }
    folder_ = stored;
    if (!folder_.isEmpty() && !endsWithSeparator(folder_) && !name_.isEmpty())
        folder_.append(kSeparator, 1);
    return true;
}

bool FNPath::makeUnique()
{
    if (name_.isEmpty())
        name_.assign(gUntitledText.getText());
    const bool folderPath = isFolder();
    auto taken = [this, folderPath] {
        const CmCString path = nativePath();
        return folderPath ? fnativefiles::folderExists(path.getText()) : fnativefiles::exists(path.getText());
    };
    if (!taken())
        return true;

    CmCString extension;
    const bool hasExtension = getExtension(extension);
    CmCString base;
    getNameWithoutExtension(base);
    int32_t number = 1;
    int32_t digitStart = 0;
    const int32_t trailing = trailingNumber(base, &digitStart);
    if (trailing >= 0 && digitStart > 0 && base.getText()[digitStart - 1] == '-') {
        number = trailing + 1;
        base.remove(digitStart - 1);
    }

    bool scanned = folderPath; // folders simply count up
    while (number < INT32_MAX) {
        // The suffix is measured for each number, so the name never exceeds the limit.
        CmCString suffix;
        suffix.format("-%02d", number);
        if (hasExtension)
            suffix.append('.', 1).append(extension);
        CmCString candidate(base, utf8Cut(base, kMaxNameLength - suffix.getLength()));
        name_ = candidate + suffix;
        ++number;
        if (!taken())
            return true;
        if (scanned)
            continue;
        scanned = true;
        // Continue after the highest number that names of this base already carry in the folder.
        std::vector<std::string> names;
        fnativefiles::listNames(folder_.isEmpty() ? "." : folder_.getText(), names);
        const int32_t baseLength = base.getLength();
        int32_t highest = 0;
        for (const std::string& entry : names) {
            const int32_t entryLength = static_cast<int32_t>(entry.size());
            int32_t compared = entryLength < baseLength ? entryLength : baseLength;
            if (compared > baseLength - 3)
                compared = baseLength - 3 > 0 ? baseLength - 3 : 0;
            if (entry.empty() || !equalIgnoringCase(entry.c_str(), base.getText(), compared))
                continue;
            FPath probe(entry.c_str(), static_cast<const char*>(nullptr), kFile);
            CmCString stem;
            probe.getNameWithoutExtension(stem);
            const int32_t value = trailingNumber(stem);
            if (value >= 0 && value + 1 > highest)
                highest = value + 1;
        }
        if (highest > 0)
            number = highest;
    }
    return true;
}

const FFileType& FNPath::getFileType()
{
    if (isFolder()) {
        if (fileType_.getDescription().isEmpty())
            fileType_.setDescription(gDirectoryText.getText());
        return fileType_;
    }
    if (fileType_.isDefined())
        return fileType_;
    CmCString extension;
    const bool hasExtension = getExtension(extension);
    const FFileType* found = hasExtension ? FFileType::findByExtension(extension.getText()) : nullptr;
    if (!found) {
        char head[kDetectBytes];
        const int32_t count = fnativefiles::readHead(nativePath().getText(), head, kDetectBytes);
        if (count > 0)
            found = FFileType::detect(head, count);
    }
    if (found) {
        fileType_ = *found;
    } else if (hasExtension) {
        fileType_.setExtension(extension.getText());
        fileType_.setUnixExtension(extension.getText());
    }
    return fileType_;
}

void FNPath::addExtension(bool replace)
{
    if (replace) {
        const int32_t dot = name_.findLast('.');
        if (dot > 0)
            name_.remove(dot);
    }
    const CmCString& extension = fileType_.getExtension();
    cutTo(name_, kMaxNameLength - 1 - extension.getLength());
    name_.append('.', 1).append(extension);
}

bool FNPath::isAbsolute() const { return folder_.getText()[0] == kSeparator; }
bool FNPath::isCaseSensitive() const { return true; }

// The empty text (a path not placed anywhere yet) and "/" are roots.
bool FNPath::isRootString(const char* text) const
{
    return text && (text[0] == 0 || (text[0] == kSeparator && text[1] == 0));
}

bool FNPath::isKind3() const { return kind_ == kKind3; }

// Names lose the characters that a name cannot hold here ('/') and those that other systems forbid,
// so that files can be copied anywhere. The folder names existing folders and stays as it is.
bool FNPath::makeValidName(char replacement)
{
    static constexpr char kForbidden[] = "?*/\"<>|:\\";
    static constexpr char kStandIns[] = "Sx_______";
    char* text = name_.getBuffer();
    for (; text && *text; ++text)
        if (const char* hit = std::strchr(kForbidden, *text))
            *text = replacement ? replacement : kStandIns[hit - kForbidden];
    return true;
}

bool FNPath::isVolRefClear() const { return (volRef_ & 1) == 0; }
int32_t FNPath::getParentID() const { return parentID_ == -1 ? 0 : parentID_; }

bool FNPath::getNativePath(char* buffer, int32_t size) const
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    const CmCString text = nativePath();
    const int32_t length = text.getLength();
    if (length == 0 || length >= size)
        return false;
    std::memcpy(buffer, text.getText(), static_cast<size_t>(length) + 1);
    return true;
}

void FNPath::setFullPath(const char* text)
{
    if (!text)
        return;
    CmCString copy(text);
    if (copy.getLength() > 1 && endsWithSeparator(copy))
        copy.remove(copy.getLength() - 1, 1);
    if (isRootString(copy.getText())) {
        folder_ = copy;
        name_.assign(nullptr);
        return;
    }
    const int32_t last = copy.findLast(kSeparator);
    if (last >= 0) {
        name_.assign(copy.getText() + last + 1);
        folder_.assign(copy, last + 1);
    } else {
        name_ = copy;
    }
}

bool FNPath::getRelativeFolder(CmCString& out) const
{
    const FNPath* base = relativeBase;
    if (!base || !base->isFolder() || !fnativefiles::folderExists(base->nativePath().getText()))
        return false;
    CmCString baseText;
    base->getFullPath(baseText);
    if (!endsWithSeparator(baseText))
        baseText.append(kSeparator, 1);
    const char* b = baseText.getText();
    const char* f = folder_.getText();
    const int32_t baseLength = baseText.getLength();
    const int32_t folderLength = folder_.getLength();
    const int32_t shorter = baseLength < folderLength ? baseLength : folderLength;

    int32_t agreed = 0;
    int32_t lastSeparator = -1;
    while (agreed < shorter && b[agreed] == f[agreed]) {
        if (b[agreed] == kSeparator)
            lastSeparator = agreed;
        ++agreed;
    }
    if (agreed == 0)
        return false;
    out.assign(nullptr);
    if (agreed == shorter && folderLength >= baseLength) {
        out.assign("~").append(f + lastSeparator);
        return true;
    }
    for (int32_t pieces = countPieces(b + lastSeparator + 1); pieces > 0; --pieces)
        out.append("../");
    if (agreed < shorter)
        out.append(f + lastSeparator + 1);
    return true;
}

bool FNPath::loadDefault(const char* key)
{
    if (!key || !*key)
        return false;
    FDefaults* section = FDefaultPool::get()->getSection(kDefaultPathsSection, 0, true);
    const char* stored = section ? section->getString(key) : nullptr;
    if (!stored)
        return false;
    name_.assign(nullptr);
    folder_.assign(nullptr);
    setFullPath(toPosixText(stored).getText());
    fileType_ = FFileType();
    return true;
}

void FNPath::storeDefault(const char* key) const
{
    if (!key || !*key)
        return;
    if (FDefaults* section = FDefaultPool::get()->getSection(kDefaultPathsSection, 0, true))
        section->setString(key, fullPath().getText());
}

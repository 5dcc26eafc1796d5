// Mixer sets and their folders: the shown channels, the counting across folders, and both saved
// forms. Counts read from outside are checked against what can follow before anything is made.
#include "devices/pmixerset.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(PMixerSetFolder, 0)
OX_REGISTER_CLASS(PMixerSet, 0)

namespace {

constexpr const char* kChannelFlags = "ChannelFlags";
constexpr const char* kFolders = "Folders";
// A stored folder is at least its two numbers and an empty title's length.
constexpr int64_t kSmallestFolder = 12;

struct IntField {
    const char* key;
    int32_t PMixerSet::*field;
};

constexpr IntField kIntFields[] = {
    {"X", &PMixerSet::x},
    {"Y", &PMixerSet::y},
    {"Width", &PMixerSet::width},
    {"Height", &PMixerSet::height},
    {"Horizontal Scroll", &PMixerSet::horizontalScroll},
    {"Vertical Scroll", &PMixerSet::verticalScroll},
    {"Horizontal Zoom", &PMixerSet::horizontalZoom},
    {"Vertical Zoom", &PMixerSet::verticalZoom},
    {"Flags", &PMixerSet::flags},
};

// The number of entries of an integer list; its cursor is back at the start afterwards.
int64_t countInts(FAttributes& attributes, const char* name)
{
    int64_t count = 0;
    for (int64_t ignored = 0; attributes.getNextInt(name, &ignored);)
        ++count;
    (void)attributes.rewindList(name);
    return count;
}

} // namespace

// ---- Folders ----

PMixerSetFolder::PMixerSetFolder(int32_t numChannels, const char* title)
    : title_(title ? title : ""), numChannels_(numChannels > 0 ? numChannels : 0)
{
    channelFlags_.assign(size_t(numChannels_), kShown);
}

void PMixerSetFolder::setNumChannels(int32_t n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > channelFlags_.size())
        channelFlags_.resize(size_t(n), kShown);
    numChannels_ = n;
}

bool PMixerSetFolder::hasChannelFlag(int32_t index, int32_t mask) const
{
    return inRange(index) && (channelFlags_[size_t(index)] & mask) != 0;
}

void PMixerSetFolder::setChannelFlag(int32_t index, int32_t mask, bool on)
{
    if (!inRange(index))
        return;
    int32_t& word = channelFlags_[size_t(index)];
    word = on ? (word | mask) : (word & ~mask);
}

bool PMixerSetFolder::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    if (!out.writeInt32(numChannels_) || !out.writeInt32(flags_))
        return false;
    for (int32_t i = 0; i < numChannels_; ++i)
        if (!out.writeInt32(savedWord(i)))
            return false;
    return archive.writeString(title_);
}

bool PMixerSetFolder::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t count = 0;
    int32_t folderFlags = 0;
    if (!in.readInt32(&count) || !in.readInt32(&folderFlags))
        return false;
    // One word a channel must follow: a count the data cannot hold is damaged.
    if (count < 0 || int64_t(count) * 4 > fBytesLeft(in)) {
        archive.error = FArchive::kBadData;
        return false;
    }
    flags_ = folderFlags;
    setNumChannels(count);
    for (int32_t i = 0; i < count; ++i)
        if (!in.readInt32(&channelFlags_[size_t(i)]))
            return false;
    return archive.readString(title_);
}

bool PMixerSetFolder::store(FAttributes& attributes)
{
    (void)attributes.setInt64("Flags", flags_);
    (void)attributes.setInt64("NumChannels", numChannels_);
    for (int32_t i = 0; i < numChannels_; ++i)
        (void)attributes.appendInt(kChannelFlags, savedWord(i));
    return attributes.setString("Title", title_);
}

bool PMixerSetFolder::restore(FAttributes& attributes)
{
    int64_t value = flags_;
    if (attributes.getInt64("Flags", &value))
        flags_ = int32_t(value);
    value = numChannels_;
    (void)attributes.getInt64("NumChannels", &value);
    // More channels than flag words stored is damaged: the folder keeps its size.
    if (value < 0 || value > countInts(attributes, kChannelFlags))
        return false;
    setNumChannels(int32_t(value));
    for (int32_t i = 0; i < numChannels_; ++i) {
        int64_t word = 0;
        if (!attributes.getNextInt(kChannelFlags, &word))
            return false;
        channelFlags_[size_t(i)] = int32_t(word);
    }
    (void)attributes.getString("Title", title_);
    return true;
}

// ---- Sets ----

PMixerSet::PMixerSet(const char* title) : title_(title ? title : "") {}

PMixerSet::PMixerSet(const PMixerSet& other)
    : FShared(other), x(other.x), y(other.y), width(other.width), height(other.height),
      horizontalScroll(other.horizontalScroll), verticalScroll(other.verticalScroll),
      horizontalZoom(other.horizontalZoom), verticalZoom(other.verticalZoom), flags(other.flags), title_(other.title_)
{
    for (const PMixerSetFolder* folder : other.folders_)
        folders_.push_back(new PMixerSetFolder(*folder));
}

PMixerSet::~PMixerSet()
{
    changed(2);
    clearFolders();
}

void PMixerSet::clearFolders()
{
    for (PMixerSetFolder* folder : folders_)
        delete folder;
    folders_.clear();
}

bool PMixerSet::addFolder(int32_t numChannels, const char* title)
{
    folders_.push_back(new PMixerSetFolder(numChannels, title));
    changed(1);
    return true;
}

void PMixerSet::setFolderNumChannels(int32_t folder, int32_t n)
{
    if (folders_[size_t(folder)]->getNumChannels() == n)
        return;
    folders_[size_t(folder)]->setNumChannels(n);
    changed(1);
}

void PMixerSet::setTitle(const char* text)
{
    title_ = text ? text : "";
    changed(1);
}

bool PMixerSet::hasChannelFlags(int32_t folder, int32_t index, int32_t mask) const
{
    return folders_[size_t(folder)]->hasChannelFlag(index, mask);
}

void PMixerSet::setChannelFlags(int32_t folder, int32_t index, int32_t mask, bool on)
{
    if (hasChannelFlags(folder, index, mask) == on)
        return;
    folders_[size_t(folder)]->setChannelFlag(index, mask, on);
    changed(1);
}

int32_t PMixerSet::countShownInFolder(int32_t folder) const
{
    int32_t shown = 0;
    for (int32_t i = 0; i < getFolderNumChannels(folder); ++i)
        if (isChannelShown(folder, i))
            ++shown;
    return shown;
}

int32_t PMixerSet::countHiddenInFolder(int32_t folder) const
{
    return getFolderNumChannels(folder) - countShownInFolder(folder);
}

int32_t PMixerSet::countShownChannels() const
{
    int32_t shown = 0;
    for (int32_t folder = 0; folder < getFolderCount(); ++folder)
        shown += countShownInFolder(folder);
    return shown;
}

int32_t PMixerSet::getChannelOfVisible(int32_t n) const
{
    if (n < 0)
        return -1;
    int32_t total = 0;
    for (int32_t folder = 0; folder < getFolderCount(); ++folder) {
        const int32_t shown = countShownInFolder(folder);
        if (n >= shown) {
            n -= shown;
            total += getFolderNumChannels(folder);
            continue;
        }
        for (int32_t i = 0; i < getFolderNumChannels(folder); ++i, ++total)
            if (isChannelShown(folder, i) && n-- == 0)
                return total;
    }
    return -1;
}

bool PMixerSet::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    if (!out.writeInt32(getFolderCount()))
        return false;
    for (const IntField& field : kIntFields)
        if (!out.writeInt32(this->*field.field))
            return false;
    if (!archive.writeString(title_))
        return false;
    for (PMixerSetFolder* folder : folders_)
        if (!folder->writeTo(archive))
            return false;
    return true;
}

bool PMixerSet::readFrom(FArchive& archive)
{
    clearFolders();
    FStream& in = *archive.stream;
    int32_t count = 0;
    if (!in.readInt32(&count))
        return false;
    for (const IntField& field : kIntFields)
        if (!in.readInt32(&(this->*field.field)))
            return false;
    if (!archive.readString(title_))
        return false;
    if (count < 0 || int64_t(count) * kSmallestFolder > fBytesLeft(in)) {
        archive.error = FArchive::kBadData;
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* folder = new PMixerSetFolder;
        if (!folder->readFrom(archive)) {
            delete folder;
            return false;
        }
        folders_.push_back(folder);
    }
    return true;
}

bool PMixerSet::store(FAttributes& attributes)
{
    for (const IntField& field : kIntFields)
        (void)attributes.setInt64(field.key, this->*field.field);
    (void)attributes.setString("Title", title_);
    for (PMixerSetFolder* folder : folders_) {
        auto* stored = new FAttributes;
        (void)folder->store(*stored);
        (void)attributes.appendAttributes(kFolders, stored);
    }
    return true;
}

bool PMixerSet::restore(FAttributes& attributes)
{
    clearFolders();
    for (const IntField& field : kIntFields) {
        int64_t value = this->*field.field;
        if (attributes.getInt64(field.key, &value))
            this->*field.field = int32_t(value);
    }
    (void)attributes.getString("Title", title_);
    while (FAttributes* stored = attributes.getNextAttributes(kFolders)) {
        auto* folder = new PMixerSetFolder;
        (void)folder->restore(*stored);
        stored->release();
        folders_.push_back(folder);
    }
    return true;
}

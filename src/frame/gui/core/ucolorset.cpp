// The colour set: entries, saved entries, batched announcements, archive form and settings file.
#include "frame/gui/core/ucolorset.h"

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fbinarysettings.h"
#include "frame/storage/fstream.h"
#include "frame/values/ucolor.h"

OX_REGISTER_CLASS(UColorSet, 0)

namespace {

// Shared by all sets, made on first use and gone at exit.
UColor& sharedColor()
{
    static UColor color(0);
    return color;
}

const CmCString& outOfRangeText()
{
    static const CmCString text("Index out of range!");
    return text;
}

bool readEntry(FArchive& archive, CmCString& name, uint32_t& color)
{
    return archive.readString(name) && archive.stream->readUInt32(&color);
}

} // namespace

UColorSet::UColorSet(const char* name) : name_(name) {}

UColor& UColorSet::getColor(int32_t index) const
{
    UColor& color = sharedColor();
    if (index >= 0 && index < countColors())
        color = UColor(static_cast<unsigned>(colors_[static_cast<size_t>(index)]));
    return color;
}

UColor& UColorSet::getColorByName(const char* name) const
{
    int32_t index = -1;
    findColor(name, index);
    return getColor(index);
}

const CmCString& UColorSet::getColorName(int32_t index) const
{
    if (index < 0 || index >= countColors())
        return outOfRangeText();
    return colorNames_[static_cast<size_t>(index)];
}

uint32_t UColorSet::getPacked(int32_t index) const
{
    return index >= 0 && index < countColors() ? colors_[static_cast<size_t>(index)] : 0;
}

bool UColorSet::findColor(const char* name, int32_t& index) const
{
    index = -1;
    for (int32_t i = 0; i < countColors(); ++i)
        if (colorNames_[static_cast<size_t>(i)].compare(name) == 0)
            index = i; // the last equal entry wins
    return index >= 0;
}

void UColorSet::setFixed(bool fixed) { state_ = fixed ? (state_ | kFixed) : (state_ & ~kFixed); }

void UColorSet::setColor(const char* name, const UColor& color, int32_t index)
{
    const auto at = index < 0 || index >= countColors() ? colors_.size() : static_cast<size_t>(index);
    colors_.insert(colors_.begin() + static_cast<std::ptrdiff_t>(at), color.getRGB());
    colorNames_.insert(colorNames_.begin() + static_cast<std::ptrdiff_t>(at), CmCString(name));
    state_ |= kEntriesAdded;
    notifyChanges();
}

void UColorSet::replaceColor(int32_t index, const UColor& color)
{
    if (index < 0 || index >= countColors())
        return;
    colors_[static_cast<size_t>(index)] = color.getRGB();
    state_ |= kEntryChanged;
    notifyChanges();
}

int32_t UColorSet::replaceColorByName(const char* name, const UColor& color)
{
    int32_t index = -1;
    if (findColor(name, index))
        replaceColor(index, color);
    return 0;
}

void UColorSet::setColorName(int32_t index, const char* name)
{
    if (index >= 0 && index < countColors())
        colorNames_[static_cast<size_t>(index)].assign(name);
    state_ |= kEntryChanged;
    notifyChanges();
}

void UColorSet::removeColor(int32_t index)
{
    if (index >= 0 && index < countColors()) {
        colors_.erase(colors_.begin() + index);
        colorNames_.erase(colorNames_.begin() + index);
    }
    state_ |= kEntriesAdded;
    notifyChanges();
}

void UColorSet::removeAll()
{
    const bool wasOpen = (state_ & kBatchOpen) != 0;
    suspendNotify(true);
    while (countColors() > 0)
        removeColor(0);
    suspendNotify(wasOpen);
}

void UColorSet::setName(const char* name)
{
    name_.assign(name);
    state_ |= kNameChanged;
    notifyChanges();
}

int32_t UColorSet::commit()
{
    savedColors_ = colors_;
    savedNames_ = colorNames_;
    return countColors();
}

void UColorSet::revert()
{
    const bool countDiffers = colors_.size() != savedColors_.size();
    const bool wasOpen = (state_ & kBatchOpen) != 0;
    suspendNotify(true);
    // Copies: the saved lists stay as they are while the entries are rebuilt from them.
    const std::vector<uint32_t> colors = savedColors_;
    const std::vector<CmCString> names = savedNames_;
    if (countDiffers) {
        removeAll();
        for (size_t i = 0; i < colors.size(); ++i)
            setColor(names[i].getText(), UColor(static_cast<unsigned>(colors[i])), -1);
        state_ |= kEntriesAdded;
    } else {
        for (size_t i = 0; i < colors.size(); ++i) {
            replaceColor(static_cast<int32_t>(i), UColor(static_cast<unsigned>(colors[i])));
            setColorName(static_cast<int32_t>(i), names[i].getText());
        }
        state_ &= ~kEntriesAdded;
    }
    suspendNotify(wasOpen);
}

void UColorSet::suspendNotify(bool suspend)
{
    const bool open = (state_ & kBatchOpen) != 0;
    if (open && !suspend) {
        state_ &= ~kBatchOpen;
        notifyChanges();
    } else if (!open && suspend) {
        state_ |= kBatchOpen;
    }
}

void UColorSet::notifyChanges()
{
    if (state_ & kBatchOpen)
        return;
    if (state_ & (kEntriesAdded | kEntryChanged | kNameChanged))
        changed(1); // dependents read the bits while they are still set
    state_ &= ~(kEntriesAdded | kEntryChanged | kNameChanged);
}

bool UColorSet::writeTo(FArchive& archive)
{
    if (!archive.stream || !archive.writeString(name_) || !archive.stream->writeUInt32(static_cast<uint32_t>(colors_.size())))
        return false;
    for (size_t i = 0; i < colors_.size(); ++i)
        if (!archive.writeString(colorNames_[i]) || !archive.stream->writeUInt32(colors_[i]))
            return false;
    if (!archive.stream->writeUInt32(static_cast<uint32_t>(savedColors_.size())))
        return false;
    for (size_t i = 0; i < savedColors_.size(); ++i)
        if (!archive.writeString(savedNames_[i]) || !archive.stream->writeUInt32(savedColors_[i]))
            return false;
    return archive.stream->writeInt16(isFixed() ? 1 : 0) && archive.error == 0;
}

bool UColorSet::readFrom(FArchive& archive)
{
    if (!archive.stream)
        return false;
    CmCString name;
    uint32_t count = 0;
    if (!archive.readString(name) || !archive.stream->readUInt32(&count))
        return false;
    // A count from the data is trusted only as far as entries actually arrive: reading stops at the
    // first one that is cut short, so a damaged count cannot make the set grow without end.
    name_ = std::move(name);
    removeAll();
    bool complete = true;
    for (uint32_t i = 0; i < count; ++i) {
        CmCString entryName;
        uint32_t color = 0;
        if (!readEntry(archive, entryName, color)) {
            complete = false;
            break;
        }
        setColor(entryName.getText(), UColor(static_cast<unsigned>(color & 0xFFFFFF)), -1);
    }
    savedColors_.clear();
    savedNames_.clear();
    uint32_t savedCount = 0;
    if (complete && !archive.stream->readUInt32(&savedCount))
        complete = false;
    for (uint32_t i = 0; complete && i < savedCount; ++i) {
        CmCString entryName;
        uint32_t color = 0;
        if (!readEntry(archive, entryName, color)) {
            complete = false;
            break;
        }
        savedNames_.push_back(std::move(entryName));
        savedColors_.push_back(color & 0xFFFFFF);
    }
    int16_t fixed = 0;
    if (complete && !archive.stream->readInt16(&fixed))
        complete = false;
    setFixed(fixed != 0);
    if (!complete)
        if (archive.error == 0)
            archive.error = FArchive::kBadData;
    return complete && archive.error == 0;
}

void UColorSet::takeContent(const UColorSet& other)
{
    const bool wasOpen = (state_ & kBatchOpen) != 0;
    suspendNotify(true);
    removeAll();
    for (int32_t i = 0; i < other.countColors(); ++i)
        setColor(other.colorNames_[static_cast<size_t>(i)].getText(), UColor(static_cast<unsigned>(other.colors_[static_cast<size_t>(i)])), -1);
    savedColors_ = other.savedColors_;
    savedNames_ = other.savedNames_;
    setFixed(other.isFixed());
    if (name_.compare(other.name_) != 0)
        setName(other.name_.getText());
    suspendNotify(wasOpen);
}

bool UColorSet::save(const char* fileName) { return saveBinarySettings(fileName, *this); }

bool UColorSet::load(const char* fileName)
{
    UColorSet scratch;
    if (!loadBinarySettings(fileName, scratch))
        return false;
    takeContent(scratch);
    return true;
}

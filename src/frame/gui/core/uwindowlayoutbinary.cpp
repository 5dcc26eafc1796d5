// The binary form of window layouts (project files and the manager's list, versions 0 to 5) and
// the old binary form of window states.
#include <algorithm>
#include <climits>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/uwindowlayout.h"
#include "frame/gui/core/uwindowmanager.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

namespace {

constexpr int16_t kValidFlag = 2;
// The least a stored state takes: an attribute set's count, or an old state's ID length and size.
constexpr int64_t kMinStateSize = 4;

// Bytes left after the stream's position (0 when the stream cannot tell).
int64_t remaining(FStream& stream)
{
    const int64_t at = stream.getPosition();
    const int64_t end = stream.seek(0, FSeekMode::kEnd);
    stream.seek(at, FSeekMode::kSet);
    return end > at ? end - at : 0;
}

// A count read from the stream: not negative, at most `limit`, and each entry fits in what remains.
bool readCount(FStream& in, int32_t limit, int64_t entrySize, int32_t& out)
{
    int32_t count = 0;
    if (!in.readInt32(&count) || count < 0 || count > limit)
        return false;
    if (static_cast<int64_t>(count) * entrySize > remaining(in))
        return false;
    out = count;
    return true;
}

} // namespace

bool ULayoutWindowState::readOldForm(FArchive& archive, int16_t dataFormat)
{
    FStream& in = *archive.stream;
    CmCString id;
    int32_t size = 0;
    if (!archive.readString(id) || !in.readInt32(&size) || size < 0 || size >= kMaxStateData ||
        size > remaining(in))
        return false;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (size > 0 && !in.readBytes(data.data(), size))
        return false;
    factoryID_ = id.getText() ? id.getText() : "";
    state_->removeAll();
    stateData_ = std::move(data);
    dataFormat_ = dataFormat;
    oldForm_ = true;
    return true;
}

bool UWindowLayout::writeBinary(FArchive& archive) const
{
    FStream& out = *archive.stream;
    bool ok = out.writeInt32(kBinaryVersion) && archive.writeString(CmCString(name_.c_str()));
    ok = ok && out.writeInt32(countStates());
    for (const auto& state : states_) {
        if (!ok)
            break;
        FAttributes set;
        set.setCString("Factory ID", state->getFactoryID().c_str());
        set.setAttributes("State", new FAttributes(state->getState()), true);
        ok = archive.writeEmbedded(set);
    }
    ok = ok && out.writeInt32(static_cast<int32_t>(zOrder_.size()));
    for (int32_t index : zOrder_)
        ok = ok && out.writeInt32(index);
    ok = ok && out.writeInt16(valid_ ? kValidFlag : 0);
    return ok && out.writeInt32(screenWidth_) && out.writeInt32(screenHeight_);
}

bool UWindowLayout::readBinary(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t version = 0;
    if (!in.readInt32(&version) || version < 0 || version > kBinaryVersion)
        return false;
    int16_t dataFormat = 0;
    if (version == 3 && !in.readInt16(&dataFormat))
        return false;
    CmCString name;
    int32_t count = 0;
    if (!archive.readString(name) || !readCount(in, kMaxStates, kMinStateSize, count))
        return false;

    // Everything is read aside first: a layout that fails to read stays as it was.
    std::vector<std::unique_ptr<ULayoutWindowState>> states;
    for (int32_t i = 0; i < count; ++i) {
        auto state = std::make_unique<ULayoutWindowState>();
        if (version < 4) {
            if (!state->readOldForm(archive, dataFormat))
                return false;
        } else {
            FAttributes set;
            if (!archive.readEmbedded(set))
                return false;
            if (const char* id = set.getCString("Factory ID"))
                state->setFactoryID(id);
            if (FAttributes* saved = set.getAttributes("State")) {
                FAttributes copy(*saved);
                state->getState().restore(copy);
            }
        }
        states.push_back(std::move(state));
    }

    std::vector<int32_t> zOrder;
    int16_t flags = 0;
    if (version >= 1) {
        int32_t entries = 0;
        if (!readCount(in, count, 4, entries))
            return false; // more entries than states is damage
        zOrder.resize(static_cast<size_t>(entries));
        for (int32_t& index : zOrder)
            if (!in.readInt32(&index) || index < 0 || index >= count)
                return false;
        if (version == 1)
            flags = kValidFlag;
        else if (!in.readInt16(&flags))
            return false;
    }
    int32_t width = 0, height = 0;
    if (version >= 5 && (!in.readInt32(&width) || !in.readInt32(&height)))
        return false;

    name_ = name.getText() ? name.getText() : "";
    states_ = std::move(states);
    zOrder_ = std::move(zOrder);
    valid_ = (flags & kValidFlag) != 0;
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
    return true;
}

// ---- The manager's binary form ------------------------------------------------------------------

bool UWindowManager::readLayoutList(FArchive& archive, std::vector<std::unique_ptr<UWindowLayout>>& out)
{
    FStream& in = *archive.stream;
    int32_t marker = 0;
    if (!in.readInt32(&marker))
        return false;
    std::vector<std::unique_ptr<UWindowLayout>> layouts;
    if (marker != -1) {
        // The least a layout takes: its version, the name's length and the count of states.
        int32_t count = 0;
        if (!readCount(in, INT32_MAX, 12, count))
            return false;
        for (int32_t i = 0; i < count; ++i) {
            auto layout = std::make_unique<UWindowLayout>();
            if (!layout->readBinary(archive))
                return false;
            layouts.push_back(std::move(layout));
        }
    }
    out = std::move(layouts);
    return true;
}

bool UWindowManager::writeTo(FArchive& archive)
{
    FStream& out = *archive.stream;
    bool ok = out.writeInt32(kBinaryVersion) && out.writeInt16(0) && out.writeInt32(0) &&
              out.writeInt32(getLayoutCount());
    for (const auto& layout : layouts_)
        ok = ok && layout->writeBinary(archive);
    return ok && out.writeInt16(storedValue_);
}

bool UWindowManager::readFrom(FArchive& archive)
{
    FStream& in = *archive.stream;
    int32_t version = 0;
    if (!in.readInt32(&version))
        return false;
    if (version != kBinaryVersion)
        return true; // a form we do not know: the manager stays as it is
    int16_t reserved = 0, stored = 0;
    std::vector<std::unique_ptr<UWindowLayout>> layouts;
    if (!in.readInt16(&reserved) || !readLayoutList(archive, layouts) || !in.readInt16(&stored))
        return false;
    active_ = nullptr;
    layouts_ = std::move(layouts);
    storedValue_ = stored;
    announceChange();
    return true;
}

std::unique_ptr<UWindowLayout> UWindowManager::readStoredLayout(FArchive& archive)
{
    std::vector<std::unique_ptr<UWindowLayout>> layouts;
    int32_t position = 0;
    if (!readLayoutList(archive, layouts) || !archive.stream->readInt32(&position))
        return nullptr;
    if (position < 0 || position >= static_cast<int32_t>(layouts.size()))
        return nullptr;
    return std::move(layouts[static_cast<size_t>(position)]);
}

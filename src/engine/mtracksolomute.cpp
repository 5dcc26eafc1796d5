// The solo and mute state of tracks: the hooks and the saved word.
#include "engine/mtracksolomute.h"

#include "devices/pstudio.h"
#include "engine/mtrackevent.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fattributetable.h"

namespace {

constexpr uint32_t kSoloId = mFourCC("Solo");
constexpr const char* kSoloKey = "Solo";

} // namespace

MTrackSoloMute::~MTrackSoloMute()
{
    owner_ = nullptr;
    PStudio::getInstance().removeSoloMuteClient(this);
}

bool MTrackSoloMute::applyMute(bool mute)
{
    if (owner_) {
        owner_->setMuted(mute);
        owner_->deferChanged(1);
    }
    return mute;
}

bool MTrackSoloMute::applySolo(bool solo)
{
    if (owner_)
        owner_->deferChanged(1);
    return solo;
}

void MTrackSoloMute::takeWord(uint32_t word)
{
    word &= ~uint32_t(kMute);
    if (word & kUserMute)
        word |= kMute;
    setFlags(word);
}

void MTrackSoloMute::putInto(FIntIDAttributeTable& table) const { table.setInt64(kSoloId, int64_t(getFlags() & ~kMute)); }

void MTrackSoloMute::removeFrom(FIntIDAttributeTable& table) const
{
    const int32_t index = table.indexOf(kSoloId);
    if (index >= 0)
        table.items->removeAt(index);
}

void MTrackSoloMute::takeFrom(FIntIDAttributeTable& table)
{
    if (FIntIDAttribute* solo = table.find(kSoloId)) {
        takeWord(uint32_t(uint64_t(solo->getInt64()) & 0xFFFFFFFFu));
        removeFrom(table);
    }
}

void MTrackSoloMute::store(FAttributes& attributes) const { (void)attributes.setInt64(kSoloKey, int64_t(getFlags() & ~kMute)); }

void MTrackSoloMute::restore(FAttributes& attributes)
{
    int32_t word = 0;
    if (attributes.getInt32(kSoloKey, &word))
        takeWord(uint32_t(word));
}

// AudioFile: loops as pairs of frame positions; with a mirrored loop, loop 0 fills pairs 0 and 1.
#include "audiofile/audiofile.h"

int32_t AudioFile::loopPair(int32_t index) const
{
    return (fileFlags_ & kMirroredLoop) && index >= 1 ? index + 1 : index;
}

int32_t AudioFile::getLoopCount()
{
    ensureHeader();
    return static_cast<int32_t>(loops_.size() / 2);
}

bool AudioFile::getLoop(int32_t index, int64_t& start, int64_t& end)
{
    ensureHeader();
    const int32_t pair = loopPair(index);
    if (maxLoops_ == 0 || index < 0 || pair >= static_cast<int32_t>(loops_.size() / 2))
        return false;
    start = loops_[2 * pair];
    end = loops_[2 * pair + 1];
    return true;
}

bool AudioFile::setLoop(int32_t index, int64_t start, int64_t end)
{
    const int32_t pair = loopPair(index);
    if (index < 0 || pair >= static_cast<int32_t>(loops_.size() / 2))
        return false;
    bool changed = false;
    auto store = [&](size_t at, int64_t value) {
        if (at < loops_.size() && loops_[at] != value) {
            loops_[at] = value;
            changed = true;
        }
    };
    store(2 * pair, start);
    store(2 * pair + 1, end);
    if (index == 0 && (fileFlags_ & kMirroredLoop)) {
        store(2, start);
        store(3, end);
    }
    if (changed)
        markDirty();
    return true;
}

bool AudioFile::addLoop(int64_t start, int64_t end)
{
    if (getLoopCount() >= maxLoops_)
        return false;
    const bool wasEmpty = loops_.empty();
    loops_.push_back(start);
    loops_.push_back(end);
    if ((fileFlags_ & kMirroredLoop) && wasEmpty) {
        loops_.push_back(start);
        loops_.push_back(end);
    }
    markDirty();
    return true;
}

bool AudioFile::removeLoop(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(loops_.size() / 2))
        return false;
    loops_.erase(loops_.begin() + 2 * index, loops_.begin() + 2 * index + 2);
    return true;
}

bool AudioFile::removeLoopByValue(int64_t start, int64_t end)
{
    for (size_t pair = 0; pair + 1 < loops_.size(); pair += 2)
        if (loops_[pair] == start && loops_[pair + 1] == end)
            return removeLoop(static_cast<int32_t>(pair / 2));
    return false;
}

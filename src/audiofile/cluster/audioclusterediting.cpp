// AudioCluster: the non-destructive edits (insert, remove, replace, copy and silence a range) and
// the sibling file that takes the next edit's audio.
#include "audiofile/cluster/audiocluster.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audiofile/audiofile.h"
#include "frame/base/cmcstring.h"
#include "frame/storage/fnpath.h"

namespace {

// A name split into its base and the number of its trailing digits (-1 without any).
struct NumberedName {
    std::string base;
    int64_t number = -1;
};

NumberedName splitNumber(const FPath& path)
{
    CmCString name;
    path.getNameWithoutExtension(name);
    std::string text = name.getText() ? name.getText() : "";
    size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1])))
        --digits;
    // Runs too long for a number count as part of the base.
    if (text.size() - digits > 15)
        digits = text.size();
    NumberedName result{text.substr(0, digits), -1};
    if (digits < text.size())
        result.number = std::strtoll(text.c_str() + digits, nullptr, 10);
    return result;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void AudioCluster::splitAt(size_t index, int64_t frame)
{
    const AClusterSegment whole = segments_[index];
    const int64_t headLength = frame - whole.start;
    segments_[index].length = headLength;
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                     AClusterSegment(whole.stream, whole.stream ? whole.offset + headLength : 0, frame,
                                     whole.length - headLength));
}

void AudioCluster::merge()
{
    Segments merged;
    merged.reserve(segments_.size());
    for (const AClusterSegment& segment : segments_) {
        if (segment.length <= 0)
            continue;
        if (!merged.empty()) {
            AClusterSegment& previous = merged.back();
            const bool continues = previous.stream == segment.stream &&
                                   (!segment.stream || previous.offset + previous.length == segment.offset);
            if (continues) {
                previous.length += segment.length;
                continue;
            }
        }
        merged.push_back(segment);
    }
    segments_.swap(merged);
}

bool AudioCluster::insertRange(int64_t position, int64_t length, AudioCluster* source)
{
    if (position < 0 || length < 0 || (source && source->getLength() < length))
        return false;
    Segments inserted;
    if (source) {
        int64_t covered = 0;
        for (const AClusterSegment& segment : source->segments_) {
            if (covered >= length)
                break;
            AClusterSegment copy = segment;
            copy.start += position;
            copy.length = std::min(copy.length, length - covered);
            covered += copy.length;
            inserted.push_back(copy);
        }
    } else {
        inserted.emplace_back(nullptr, 0, position, length);
    }
    for (const AClusterSegment& segment : inserted) {
        if (!segment.stream || hasSubstream(segment.stream))
            continue;
        addSubstream(segment.stream);
        // A file joins the open state of an open cluster.
        if (openCount_ > 0 && segment.stream->isKindOf<AudioFile>())
            for (int32_t i = 0; i < openCount_; ++i)
                segment.stream->open(kOpenRead);
    }
    const int64_t lastEnd = segments_.empty() ? -1 : segments_.back().getEnd();
    if (position <= lastEnd) {
        size_t index = segments_.size();
        if (position == 0) {
            index = 0;
        } else {
            for (size_t i = 0; i < segments_.size(); ++i) {
                const AClusterSegment& s = segments_[i];
                if (s.start < position && position <= s.getEnd()) {
                    splitAt(i, position);
                    index = i + 1;
                    break;
                }
                if (s.getEnd() == position - 1) {
                    index = i + 1;
                    break;
                }
            }
            if (index == segments_.size())
                return false;
        }
        for (size_t i = index; i < segments_.size(); ++i)
            segments_[i].start += length;
        segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), inserted.begin(), inserted.end());
    } else {
        if (position > lastEnd + 1)
            segments_.emplace_back(nullptr, 0, lastEnd + 1, position - lastEnd - 1);
        segments_.insert(segments_.end(), inserted.begin(), inserted.end());
    }
    merge();
    return true;
}

bool AudioCluster::removeRange(int64_t position, int64_t length)
{
    if (position == 0 && length >= getLength()) {
        segments_.clear();
        segments_.emplace_back(nullptr, 0, 0, 0);
        return true;
    }
    const int64_t end = position + length; // first frame behind the range
    Segments kept;
    for (const AClusterSegment& s : segments_) {
        if (s.start < position && s.getEnd() >= end) {
            // The range lies inside this segment: a head before it and a tail behind it.
            kept.emplace_back(s.stream, s.offset, s.start, position - s.start);
            kept.emplace_back(s.stream, s.stream ? s.offset + (end - s.start) : 0, end, s.getEnd() - end + 1);
            continue;
        }
        if (s.start >= position && s.getEnd() < end)
            continue; // wholly inside
        AClusterSegment cut = s;
        if (s.start < position && s.getEnd() >= position) {
            cut.length = position - s.start;
        } else if (s.start >= position && s.start < end) {
            const int64_t front = end - s.start;
            cut.start = end;
            cut.offset += s.stream ? front : 0;
            cut.length -= front;
        }
        kept.push_back(cut);
    }
    for (AClusterSegment& s : kept)
        if (s.start >= end)
            s.start -= length;
    segments_.swap(kept);
    merge();
    return true;
}

bool AudioCluster::replaceRange(int64_t position, int64_t length, AudioCluster* source)
{
    return removeRange(position, length) && insertRange(position, length, source);
}

AudioCluster* AudioCluster::copyRange(int64_t position, int64_t length)
{
    auto* copy = new AudioCluster(getMainStream());
    copy->AudioStream::setPath(getPath());
    copy->segments_.clear();
    int64_t taken = 0;
    for (const AClusterSegment& s : segments_) {
        if (taken >= length)
            break;
        if (position > 0 && s.getEnd() < position)
            continue;
        const int64_t o = position + taken - s.start;
        const int64_t k = std::min(s.length - o, length - taken);
        if (k <= 0)
            continue;
        copy->segments_.emplace_back(s.stream, s.stream ? s.offset + o : 0, taken, k);
        copy->addSubstream(s.stream);
        taken += k;
    }
    if (copy->segments_.empty()) {
        copy->release();
        return nullptr;
    }
    return copy;
}

AudioCluster* AudioCluster::silenceRange(int64_t position, int64_t length)
{
    AudioCluster* former = copyRange(position, length);
    if (!former)
        return nullptr;
    auto silence = FRef<AudioCluster>::adopt(new AudioCluster(getMainStream()));
    silence->segments_.assign(1, AClusterSegment(nullptr, 0, 0, length));
    if (!replaceRange(position, length, silence.get())) {
        former->release();
        return nullptr;
    }
    return former;
}

AudioCluster* AudioCluster::createSibling(FNPath* folder)
{
    FNPath* own = getPath();
    if (!own || (folder && !folder->isFolder()))
        return nullptr;
    FRef<FNPath> path = folder ? FRef<FNPath>::adopt(new FNPath(own->getName().getText(), *folder, FPath::kFile))
                               : FRef<FNPath>::adopt(new FNPath(*own));
    const NumberedName wanted = splitNumber(*path);
    int64_t next = wanted.number >= 0 ? wanted.number + 1 : 1;
    for (int32_t i = 0; AudioFile* file = fileAt(i); ++i) {
        FNPath* filePath = file->getPath();
        if (!filePath)
            continue;
        if (folder && !equalsIgnoringCase(filePath->folder().getText() ? filePath->folder().getText() : "",
                                          path->folder().getText() ? path->folder().getText() : ""))
            continue;
        const NumberedName other = splitNumber(*filePath);
        if (equalsIgnoringCase(other.base, wanted.base))
            next = std::max(next, other.number + 1);
    }
    const std::string name = wanted.base + std::to_string(next);
    path->setName(name.c_str());
    path->setFileType(own->getFileType());
    path->addExtension(true);
    path->makeUnique();
    auto sibling = FRef<AudioCluster>::adopt(new AudioCluster(path.get()));
    AudioFile* file = sibling->getMainAudioFile();
    if (AudioStream* main = getMainStream())
        file->copyFormat(*main);
    sibling->segments_.front().length = 0;
    // Created through the cluster, so that its close matches this open.
    if (!sibling->create())
        return nullptr;
    AudioCluster* made = sibling.get();
    made->retain();
    return made;
}

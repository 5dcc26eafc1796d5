// AudioImage: peak files on disk: their names, the header that ties them to their audio file, the
// date test, loading, writing (whole files put in place at once) and following renamed audio.
#include "audiofile/peaks/audioimage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/storage/ffilestream.h"
#include "frame/storage/fnfilesystem.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fsafesave.h"

namespace {

// The longest file name the file system takes, in bytes.
constexpr size_t kMaxNameBytes = 255;

const FFileType gPeakFileType("Pelora Audio Image File", "PEAK", "peak", "peak",
                              "application/x-vnd.Quillmark-Pelora-Peak");

std::string text(const CmCString& value) { return value.getText() ? value.getText() : ""; }

std::string withoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == FPath::kSeparator)
        folder.pop_back();
    return folder;
}

// The folder that holds the path's file, without its closing separator.
std::string folderOf(const FPath& path) { return withoutTrailingSeparator(text(path.folder())); }

// The full text of a folder path.
std::string folderText(const FPath& folder) { return withoutTrailingSeparator(text(folder.fullPath())); }

std::string parentOf(const std::string& folder)
{
    const size_t at = folder.rfind(FPath::kSeparator);
    return at == std::string::npos ? std::string() : folder.substr(0, at == 0 ? 1 : at);
}

std::string lastComponent(const std::string& folder)
{
    const size_t at = folder.rfind(FPath::kSeparator);
    return at == std::string::npos ? folder : folder.substr(at + 1);
}

// Cuts a text to at most that many bytes without splitting a UTF-8 sequence.
std::string cutUtf8(const std::string& value, size_t bytes)
{
    if (value.size() <= bytes)
        return value;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
        --end;
    return value.substr(0, end);
}

FNPath* audioPathOf(AudioStream* stream, FNPath* audioPath)
{
    if (audioPath)
        return audioPath;
    return stream ? stream->getPath() : nullptr;
}

bool readWholeFile(FNPath* path, std::vector<uint8_t>& bytes)
{
    if (!gNativeFileSystem)
        return false;
    const int64_t size = gNativeFileSystem->getFileSize(path);
    if (size < 0 || size > 0x7FFFFFFF)
        return false;
    FStream* stream = gNativeFileSystem->openStream(path, FFileStream::kRead | FFileStream::kShareRead);
    if (!stream)
        return false;
    bytes.resize(static_cast<size_t>(size));
    const bool read = size == 0 || stream->readBytes(bytes.data(), static_cast<int32_t>(size));
    gNativeFileSystem->closeStream(stream);
    return read;
}

} // namespace

const FFileType& AudioImage::getFileType() { return gPeakFileType; }

int32_t AudioImage::hashPath(const char* value)
{
    uint32_t total = 0, part = 0;
    for (const char* at = value; at && *at; ++at) {
        const auto c = static_cast<int8_t>(*at);
        if (c == FPath::kSeparator) {
            total += part;
            part = 0;
            continue;
        }
        const int32_t lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        part = static_cast<uint32_t>(lower) + 2 * part;
    }
    return static_cast<int32_t>(total + part);
}

bool AudioImage::isForeignAudio(FNPath* imagesFolder, FNPath* audioPath)
{
    if (!imagesFolder || !audioPath)
        return true;
    const std::string audioFolder = folderOf(*audioPath);
    const std::string images = folderText(*imagesFolder);
    if (audioFolder == images)
        return false;
    if (lastComponent(audioFolder) != "Audio")
        return true;
    return parentOf(audioFolder) != parentOf(images);
}

FNPath* AudioImage::makePeakPath(AudioStream* stream, FNPath* imagesFolder, FNPath* audioPath)
{
    FNPath* audio = audioPathOf(stream, audioPath);
    if (!audio || !imagesFolder)
        return nullptr;
    CmCString base;
    audio->getNameWithoutExtension(base);
    std::string name = text(base);
    if (!(stream && stream->isRecording()) && isForeignAudio(imagesFolder, audio)) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02lld",
                      static_cast<long long>(std::llabs(hashPath(text(audio->fullPath()).c_str()))));
        name += digits;
    }
    name = cutUtf8(name, kMaxNameBytes - 5) + ".peak";
    auto* path = new FNPath(name.c_str(), *imagesFolder, FPath::kFile);
    path->setFileType(gPeakFileType);
    return path;
}

void AudioImage::fillHeader(AudioStream* stream, PeakFileHeader& header, FNPath* audioPath)
{
    header = PeakFileHeader();
    header.channels = stream ? stream->getChannels() : 0;
    header.length = static_cast<int32_t>(stream ? stream->getLength() : 0);
    header.blockSize = kDefaultBlockSize;
    FNPath* audio = audioPathOf(stream, audioPath);
    if (!audio)
        return;
    const std::string full = text(audio->fullPath());
    const std::string name = text(audio->getName());
    if (full.size() < PeakFileHeader::kNameSize) {
        header.setName(full.c_str());
        header.hash = 0;
    } else if (name.size() < PeakFileHeader::kNameSize) {
        header.setName(name.c_str());
        header.hash = hashPath(text(audio->folder()).c_str());
    } else {
        header.hash = hashPath(full.c_str());
    }
}

bool AudioImage::readHeader(FNPath* peakPath, PeakFileHeader& header)
{
    if (!gNativeFileSystem || !peakPath)
        return false;
    FStream* stream = gNativeFileSystem->openStream(peakPath, FFileStream::kRead | FFileStream::kShareRead);
    if (!stream)
        return false;
    uint8_t bytes[PeakFileHeader::kSize] = {};
    const bool read = stream->readBytes(bytes, PeakFileHeader::kSize);
    gNativeFileSystem->closeStream(stream);
    header = read ? PeakFileHeader::fromBytes(bytes) : PeakFileHeader();
    return header.isValid();
}

bool AudioImage::checkPeakFile(FNPath* peakPath, AudioStream* stream, FNPath* altAudioPath)
{
    PeakFileHeader stored;
    if (!stream || !readHeader(peakPath, stored))
        return false;
    auto peakFolder = FRef<FNPath>::adopt(new FNPath(folderOf(*peakPath).c_str(), FPath::kFolder));
    for (FNPath* audio : {stream->getPath(), altAudioPath}) {
        if (!audio)
            continue;
        PeakFileHeader expected;
        fillHeader(stream, expected, audio);
        if (stored.matches(expected, isForeignAudio(peakFolder.get(), audio)))
            return true;
    }
    return false;
}

AudioImage* AudioImage::findImage(AudioStream* stream, FNPath* imagesFolder, FNPath* altAudioPath)
{
    if (!stream)
        return nullptr;
    auto own = FRef<FNPath>::adopt(makePeakPath(stream, imagesFolder, nullptr));
    if (own && checkPeakFile(own.get(), stream, altAudioPath))
        return new AudioImage(stream, own.get(), true);
    if (!altAudioPath)
        return nullptr;
    auto alternative = FRef<FNPath>::adopt(makePeakPath(stream, imagesFolder, altAudioPath));
    if (!alternative || !checkPeakFile(alternative.get(), stream, altAudioPath))
        return nullptr;
    auto* image = new AudioImage(stream, alternative.get(), true);
    if (own)
        image->adoptPeakFile(own.get());
    return image;
}

bool AudioImage::isPeakFileCurrent()
{
    if (!peakPath_ || !gNativeFileSystem || !gNativeFileSystem->exists(peakPath_.get())) {
        flags_ &= ~kHasFile;
        return false;
    }
    flags_ |= kTestingDate;
    int64_t peakTime = 0, audioTime = 0;
    FNPath* audio = stream_ ? stream_->getPath() : nullptr;
    if (!audio || !gNativeFileSystem->getFileTimes(peakPath_.get(), nullptr, &peakTime) ||
        !gNativeFileSystem->getFileTimes(audio, nullptr, &audioTime))
        return false;
    if (peakTime < audioTime)
        return false;
    flags_ &= ~kTestingDate;
    return true;
}

bool AudioImage::load()
{
    if (!(flags_ & kHasFile))
        return false;
    if (!peakPath_ || !stream_) {
        flags_ &= ~kHasFile;
        return false;
    }
    if (!isPeakFileCurrent())
        return false;
    flags_ &= ~kHasFile;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(peakPath_.get(), bytes) || bytes.size() < PeakFileHeader::kSize)
        return false;
    const PeakFileHeader header = PeakFileHeader::fromBytes(bytes.data());
    if (!header.isSane(static_cast<int64_t>(bytes.size())))
        return false;
    blockSize_ = header.blockSize;
    const int32_t need = allocate(-1);
    if (static_cast<int64_t>(bytes.size()) - header.headerSize < need)
        return false;
    size_t at = static_cast<size_t>(header.headerSize);
    int32_t left = need;
    for (auto& block : blocks_) {
        const auto n = std::min<size_t>(block.size(), static_cast<size_t>(left));
        if (n == 0)
            break;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, block.begin());
        at += n;
        left -= static_cast<int32_t>(n);
    }
    count_ = need / 2;
    flags_ |= kHasFile;
    return true;
}

bool AudioImage::write(bool withData)
{
    if (!peakPath_ || !stream_ || !gNativeFileSystem || (withData && isIncomplete()))
        return false;
    std::vector<uint8_t> old;
    if (flags_ & kHasFile) {
        if (!gNativeFileSystem->exists(peakPath_.get())) {
            flags_ &= ~kHasFile;
            return false;
        }
        if (!withData && !readWholeFile(peakPath_.get(), old))
            return false;
    }
    flags_ &= ~kFromArchive;
    PeakFileHeader header;
    fillHeader(stream_.get(), header, nullptr);
    std::vector<uint8_t> bytes(PeakFileHeader::kSize);
    header.toBytes(bytes.data());
    if (withData) {
        size_t left = static_cast<size_t>(count_) * 2;
        for (const auto& block : blocks_) {
            const size_t n = std::min(left, block.size());
            bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
            left -= n;
        }
    } else if (old.size() > PeakFileHeader::kSize) {
        // A header alone leaves the stored pairs as they are.
        bytes.insert(bytes.end(), old.begin() + PeakFileHeader::kSize, old.end());
    }
    const CmCString target = peakPath_->nativePath();
    if (!target.getText() ||
        !FSafeSave::write(target.getText(), bytes.data(), static_cast<int64_t>(bytes.size())))
        return false;
    if (withData)
        flags_ &= ~kChanged;
    flags_ |= kHasFile;
    return true;
}

bool AudioImage::renamePeakFile(FNPath* newPath)
{
    return gNativeFileSystem && gNativeFileSystem->rename(peakPath_.get(), text(newPath->getName()).c_str());
}

void AudioImage::followAudioPath()
{
    if (!peakPath_ || !stream_)
        return;
    auto folder = FRef<FNPath>::adopt(new FNPath(folderOf(*peakPath_).c_str(), FPath::kFolder));
    auto expected = FRef<FNPath>::adopt(makePeakPath(stream_.get(), folder.get(), nullptr));
    if (!expected || text(expected->getName()) == text(peakPath_->getName()))
        return;
    if ((flags_ & kHasFile) && !isIncomplete() && gNativeFileSystem && gNativeFileSystem->exists(peakPath_.get())) {
        if (renamePeakFile(expected.get()))
            saveHeader();
        return;
    }
    peakPath_->setName(text(expected->getName()).c_str());
}

void AudioImage::adoptPeakFile(FNPath* newPath)
{
    if (!peakPath_ || !stream_ || !newPath)
        return;
    if (renamePeakFile(newPath))
        saveHeader();
}

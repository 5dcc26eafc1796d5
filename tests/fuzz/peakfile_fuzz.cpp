// Fuzz target: peak files from the project's "Images" folder (made by anyone), checked against an
// audio stream, loaded, rewritten header-only, and read as pair data inside an archive.
#include "fuzzsupport.h"

#include <filesystem>
#include <string>
#include <vector>

#include "audiofile/audiofile.h"
#include "audiofile/peaks/audioimage.h"
#include "frame/base/fref.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fnpath.h"
#include "frame/storage/fobjectarchive.h"

namespace {

FRef<FNPath> native(const std::string& path) { return FRef<FNPath>::adopt(new FNPath(path.c_str(), FPath::kFile)); }

// The audio file a peak file describes: 700 frames of mono or stereo, written once per run, so that
// the peak files written later are not older than it and load.
AudioFile* audio(int32_t channels)
{
    static FRef<AudioFile> files[2];
    FRef<AudioFile>& file = files[channels - 1];
    if (!file) {
        file = FRef<AudioFile>::adopt(new AudioFile(native(fuzz::home() + "/audio" + std::to_string(channels) + ".wav").get()));
        file->setChannels(channels);
        file->create();
        std::vector<int16_t> samples(static_cast<size_t>(channels * 700));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
        file->write(700, samples.data());
        file->close();
    }
    return file.get();
}

} // namespace

void fuzz::makeSeeds()
{
    for (int32_t channels : {1, 2}) {
        const std::string path = fuzz::home() + "/seed" + std::to_string(channels) + ".peak";
        auto image = FRef<AudioImage>::adopt(new AudioImage(audio(channels), native(path).get(), false));
        image->compute(0, 0);
        image->save();
        std::vector<uint8_t> bytes(std::filesystem::file_size(path));
        FILE* in = std::fopen(path.c_str(), "rb");
        if (in) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
            std::fclose(in);
        }
        addSeed("peakfile-" + std::to_string(channels), bytes.data(), bytes.size());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeFile("input.peak", data, size);
    AudioFile* described = audio(1 + static_cast<int32_t>(size % 2));
    PeakFileHeader header;
    AudioImage::readHeader(native(path).get(), header);
    AudioImage::checkPeakFile(native(path).get(), described, nullptr);
    {
        auto image = FRef<AudioImage>::adopt(new AudioImage(described, native(path).get(), true));
        if (image->getCount() > 0)
            image->getPair(image->getCount() - 1);
        image->saveHeader();
    }
    {
        // The same bytes as pair data inside an archive.
        FMemoryStream bytes(data, static_cast<int64_t>(size));
        FObjectArchive reader(&bytes, false);
        auto image = FRef<AudioImage>::adopt(new AudioImage(described, nullptr, false));
        image->readData(reader);
    }
    return 0;
}
